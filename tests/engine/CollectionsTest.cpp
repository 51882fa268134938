/*
 * Checks the engine's name-keyed collections and the indexed tree beneath them. CompareNames sets
 * the order, with letters compared as upper case and other bytes as unsigned values. TExpressList
 * keeps words sorted that way, and FindKey returns both a found flag and the index where the name
 * is or would go. The tests cover duplicates, replacement, deletion and ownership, and use the
 * Searches and Descents counters to show when remembered answers are reused and when a change of
 * the list or tree discards them. TIndexedTree is matched against a std::vector under random edits
 * and its height is bounded, and TOCollection is checked for ownership and bounds errors.
 */
#include "engine/OObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// A word that reports its destruction.
class TTrackedWord : public TExprWord {
public:
    // Holds a reference to the caller's counter, so the counter must outlive the word; a rise in
    // the counter shows that someone deleted the word.
    TTrackedWord(std::string_view name, int& destroyed) : TExprWord(name), FDestroyed(destroyed) {}
    ~TTrackedWord() override { ++FDestroyed; }

private:
    int& FDestroyed;
};

TEST(CompareNames, LettersCompareAsUpperCaseAndOtherBytesAsUnsigned)
{
    // Names that differ only in case compare equal, which is what lets FindKey ignore
    // capitalisation.
    EXPECT_EQ(CompareNames("logn", "LogN"), 0);
    EXPECT_LT(CompareNames("a", "^"), 0);  // a compares as 0x41, ^ is 0x5E
    EXPECT_GT(CompareNames("_", "a"), 0);  // _ is 0x5F, a is 0x41
    // A byte above 0x7F is compared unsigned, so it sorts after z (0x5A) rather than before every
    // letter as a signed char would.
    EXPECT_GT(CompareNames("\xE2\x82\xAC", "z"), 0);
    // A proper prefix sorts first in either argument order, which places n123a directly after n123
    // in the growth test.
    EXPECT_LT(CompareNames("ab", "abc"), 0);
    EXPECT_GT(CompareNames("abc", "ab"), 0);
}

TEST(TExpressList, KeepsNameOrderAndFindsAnyCapitalisation)
{
    TExpressList list(4);
    for (const char* name : {"^", "pi", "a", "LogN", "+"})
        list.InsertItem(new TExprWord(name));
    std::string order;
    for (const TExprWord* word : list.List())
        order += word->Name + " ";
    // The upper-case values are + 0x2B, A 0x41, L 0x4C, P 0x50 and ^ 0x5E, which gives this order;
    // LogN comes back as logn, so the stored name is in lower case.
    EXPECT_EQ(order, "+ a logn pi ^ ");

    const auto found = list.FindKey("LOGN");
    EXPECT_TRUE(found.Found);
    EXPECT_EQ(found.Index, 2);
    // A miss still yields an insertion index: B (0x42) falls between a at 1 and logn at 2.
    const auto missing = list.FindKey("b");
    EXPECT_FALSE(missing.Found);
    EXPECT_EQ(missing.Index, 2);  // where b would go
    // IndexOfItem maps an item back to its position, so it must agree with Items.
    EXPECT_EQ(list.IndexOfItem(list.Items(3)), 3);
}

TEST(TExpressList, InsertingATakenNameChangesNothingAndLeavesTheWordWithTheCaller)
{
    int destroyed = 0;
    TExpressList list(4);
    list.InsertItem(new TTrackedWord("pi", destroyed));
    auto second = std::make_unique<TTrackedWord>("PI", destroyed);
    // PI collides with pi because case is ignored, so the insert is dropped and the pointer stays
    // with the unique_ptr.
    list.InsertItem(second.get());
    EXPECT_EQ(list.Count(), 1);
    EXPECT_NE(list.Items(0), second.get());
    second.reset();
    // The one destruction is the caller's reset of the rejected word, so the list neither kept it
    // nor deleted it.
    EXPECT_EQ(destroyed, 1);
}

TEST(TExpressList, ReplaceItemSwapsTheEntryWithoutReleasingIt)
{
    int destroyed = 0;
    TExpressList list(4);
    auto old = std::make_unique<TTrackedWord>("x", destroyed);
    list.InsertItem(old.get());
    auto* replacement = new TTrackedWord("X", destroyed);
    // The slot of x (matched by X) now holds the new word, and the old word is not deleted; it
    // still belongs to `old`.
    list.ReplaceItem(replacement);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0), replacement);
    EXPECT_EQ(destroyed, 0);
}

TEST(TExpressList, WithDuplicatesFindsTheFirstOfEqualKeysAndEachItem)
{
    TExpressList list(4);
    list.AllowDuplicates = true;
    auto* first = new TExprWord("x");
    auto* second = new TExprWord("x");
    list.InsertItem(new TExprWord("a"));
    list.InsertItem(first);
    list.InsertItem(second);
    list.InsertItem(new TExprWord("z"));
    // The two x words sit at 1 and 2 after a, and FindKey returns 1, the first of the equal keys;
    // IndexOfItem must still tell the equal-keyed items apart.
    EXPECT_EQ(list.FindKey("x").Index, 1);
    EXPECT_EQ(list.IndexOfItem(list.Items(1)), 1);
    EXPECT_EQ(list.IndexOfItem(list.Items(2)), 2);
}

// One-character names are answered from what earlier searches found, which every change of
// the list must renew.
TEST(TExpressList, FindsOneCharacterNamesAfterEveryChangeOfTheList)
{
    TExpressList list(4);
    list.InsertItem(new TExprWord("+"));
    list.InsertItem(new TExprWord("^"));
    EXPECT_EQ(list.FindKey("^").Index, 1);
    EXPECT_FALSE(list.FindKey("*").Found);

    list.InsertItem(new TExprWord("*"));  // sorts first
    EXPECT_EQ(list.FindKey("*").Index, 0);
    EXPECT_TRUE(list.FindKey("*").Found);
    // The * at 0 pushes ^ from 1 to 2, so a place kept from before the insert would now be wrong.
    EXPECT_EQ(list.FindKey("^").Index, 2);

    list.DisposeAt(0);
    EXPECT_FALSE(list.FindKey("*").Found);
    // DisposeAt(0) removes *, so * is missing again and ^ is back at 1.
    EXPECT_EQ(list.FindKey("^").Index, 1);

    // ReplaceItem does not release the word it displaces, so the unique_ptr takes the old + before
    // the swap.
    const std::unique_ptr<TExprWord> old(list.Items(0));
    auto* replacement = new TExprWord("+");
    list.ReplaceItem(replacement);
    EXPECT_EQ(list.Items(list.FindKey("+").Index), replacement);

    // A duplicate goes before its equal, where the search finds it.
    list.AllowDuplicates = true;
    auto* duplicate = new TExprWord("+");
    list.InsertItem(duplicate);
    EXPECT_EQ(list.Items(list.FindKey("+").Index), duplicate);

    list.DisposeAll();
    EXPECT_FALSE(list.FindKey("+").Found);
    // DisposeAll empties the list, so ^ would be inserted at 0.
    EXPECT_EQ(list.FindKey("^").Index, 0);
}

// Names of one length, n000 upward, so that their order is that of their numbers.
std::vector<std::string> NumberedNames(int count)
{
    std::vector<std::string> names;
    for (int number = 0; number < count; ++number) {
        char name[8];
        // Every name is n plus three digits while count is at most 1000, so byte order equals
        // numeric order, for example n009 before n010.
        std::snprintf(name, sizeof name, "n%03d", number);
        names.emplace_back(name);
    }
    return names;
}

enum class TArrival { Ascending, Descending, Shuffled };

class TExpressListGrowth : public ::testing::TestWithParam<TArrival> {};

std::vector<std::string> NamesInOrder(const TExpressList& list)
{
    std::vector<std::string> names;
    for (const TExprWord* word : list.List())
        names.push_back(word->Name);
    return names;
}

using TPositions = std::vector<std::pair<bool, int>>;

// Turns each FindKey result into a pair so that a whole run of lookups can be compared with one
// EXPECT_EQ.
TPositions Positions(const TExpressList& list, const std::vector<std::string>& keys)
{
    TPositions positions;
    for (const std::string& key : keys) {
        const auto [found, index] = list.FindKey(key);
        positions.emplace_back(found, index);
    }
    return positions;
}

TEST_P(TExpressListGrowth, GivesTheSameOrderSearchAndIndicesWhateverOrderNamesArriveIn)
{
    const std::vector<std::string> sorted = NumberedNames(500);
    std::vector<std::string> arriving = sorted;
    if (GetParam() == TArrival::Descending)
        std::ranges::reverse(arriving);
    if (GetParam() == TArrival::Shuffled)
        std::ranges::shuffle(arriving, std::mt19937(11));
    TExpressList list(4);
    for (const std::string& name : arriving)
        list.InsertItem(new TExprWord(name));
    EXPECT_EQ(NamesInOrder(list), sorted);

    // Each name found at its index in upper case; each name with a letter added missing,
    // to be inserted after it.
    std::vector<std::string> upper;
    std::vector<std::string> longer;
    TPositions atTheirIndices;
    TPositions afterThem;
    for (int index = 0; index < 500; ++index) {
        // Capital N with the same digits checks case folding at every index.
        upper.push_back("N" + sorted[index].substr(1));
        longer.push_back(sorted[index] + "a");
        atTheirIndices.emplace_back(true, index);
        // n123a sorts after n123 and before n124, so it would be inserted at index + 1.
        afterThem.emplace_back(false, index + 1);
    }
    EXPECT_EQ(Positions(list, upper), atTheirIndices);
    EXPECT_EQ(Positions(list, longer), afterThem);

    // Deleting from the middle closes the gap.
    list.DisposeAt(250);
    // n251 slides down into index 250, n250 now reports its insertion point 250, and n499 moves
    // from 499 to 498.
    EXPECT_EQ(list.Items(250)->Name, "n251");
    EXPECT_EQ(Positions(list, {"n250", "n499"}), (TPositions{{false, 250}, {true, 498}}));
}

INSTANTIATE_TEST_SUITE_P(Arrivals, TExpressListGrowth,
                         ::testing::Values(TArrival::Ascending, TArrival::Descending,
                                           TArrival::Shuffled));

// A step of the same edit on the tree and on the vector: an insert, a delete or a put, at an
// index and of an item drawn from `random`.
void EditBoth(TIndexedTree<int>& tree, std::vector<int*>& model, std::span<int> values,
              std::mt19937& random)
{
    // item points at one element of values, and the same pointer may be inserted many times.
    int* const item = &values[random() % values.size()];
    // anywhere covers 0 to size so that an insert can append; at is reduced modulo size because
    // delete and put need an existing index.
    const std::size_t anywhere = random() % (model.size() + 1);
    const unsigned operation = random() % 4;
    const std::size_t at = model.empty() ? 0 : anywhere % model.size();
    // An empty model can only grow, so the edit is forced to be an insert; otherwise operations 0
    // and 1 insert, which keeps the list growing on average.
    if (model.empty() || operation < 2) {
        tree.Insert(anywhere, item);
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(anywhere), item);
    } else if (operation == 2) {
        tree.Erase(at);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        tree[at] = item;
        model[at] = item;
    }
}

// The tree against a vector doing the same edits, drawn from a fixed sequence.
TEST(TIndexedTree, AgreesWithAVectorUnderInsertsDeletesAndPuts)
{
    std::array<int, 4096> values{};
    TIndexedTree<int> tree;
    std::vector<int*> model;
    std::mt19937 random(5);
    // Seed 5 fixes the edit sequence, and every 100 steps the full list is compared, with the step
    // number in any failure.
    for (int step = 1; step <= 4000; ++step) {
        EditBoth(tree, model, values, random);
        if (step % 100 == 0) {
            ASSERT_EQ(tree.List(), model) << step;
        }
    }
    std::vector<int*> read;
    // Reads each index through operator[] as well, so indexed reads are checked as well as List.
    for (std::size_t at = 0; at < model.size(); ++at)
        read.push_back(tree[at]);
    EXPECT_EQ(read, model);
    tree.Clear();
    EXPECT_EQ(tree.Size(), 0U);
    EXPECT_TRUE(tree.List().empty());
}

// A tree that lost its balance would be as deep as long, and every step through it linear.
TEST(TIndexedTree, StaysShallowWhereverTheItemsGo)
{
    constexpr std::size_t Count = 20000;
    int item = 0;
    for (const auto place :
         {+[](std::size_t) { return std::size_t{0}; }, +[](std::size_t size) { return size; },
          +[](std::size_t size) { return size / 2; }}) {
        TIndexedTree<int> tree;
        for (std::size_t size = 0; size < Count; ++size)
            tree.Insert(place(size), &item);
        EXPECT_LE(tree.Height(), 60U);  // a balanced tree of 20 000 has 15 levels
        for (std::size_t size = Count; size > Count / 2; --size)
            tree.Erase(place(size - 1));
        EXPECT_LE(tree.Height(), 60U);
    }
}

// A tree of the addresses of `values`, in their order.
TIndexedTree<int> TreeOf(std::span<int> values)
{
    TIndexedTree<int> tree;
    for (int& value : values)
        tree.Insert(tree.Size(), &value);
    return tree;
}

// The nodes of indices read or found are remembered until the tree changes its shape.
TEST(TIndexedTree, RemembersTheNodesOfIndicesReadOrFound)
{
    std::array<int, 100> values{};
    TIndexedTree<int> tree = TreeOf(values);
    std::vector<int*> read;
    for (int again = 0; again < 10; ++again)
        for (const std::size_t index : {3U, 40U, 98U})
            read.push_back(tree[index]);
    EXPECT_EQ(std::ranges::count(read, &values[40]), 10);
    int* const sought = &values[70];
    const auto [found, index] =
        tree.Find([&](int* item) { return item < sought   ? -1
                                          : item > sought ? 1
                                                          : 0; }, false);
    EXPECT_EQ(tree[index], sought);
    tree[40] = &values[0];  // a new item in the same shape
    EXPECT_EQ(tree[40], &values[0]);
    // A total of 3 after thirty reads, a Find, a read of the found index and a put shows that none
    // of the repeats started a new descent.
    EXPECT_EQ(tree.Descents(), 3U);
}

TEST(TIndexedTree, ForgetsTheNodesItRememberedWhenItChangesShape)
{
    std::array<int, 100> values{};
    TIndexedTree<int> tree = TreeOf(values);
    static_cast<void>(tree[3]);
    tree.Erase(0);
    // Erase(0) shifts every item left, so index 3 now holds values[4] and a node remembered for
    // index 3 must not be reused.
    EXPECT_EQ(tree[3], &values[4]);
    tree.Insert(0, &values[1]);
    EXPECT_EQ(tree[3], &values[3]);
    tree.Clear();
    tree.Insert(0, &values[9]);
    EXPECT_EQ(tree[0], &values[9]);
    // Four descents: the read before the erase, then one after each of the three changes of shape.
    EXPECT_EQ(tree.Descents(), 4U);
}

// The vocabulary keeps the places of one-character names until it changes.
TEST(TExpressList, AnswersOneCharacterNamesFromThePlacesItKeeps)
{
    TExpressList list(4);
    list.InsertItem(new TExprWord("+"));
    list.InsertItem(new TExprWord("ab"));
    // The baseline leaves out whatever searching the two inserts did.
    const std::size_t before = list.Searches();
    const std::vector<std::string> names = {"+", "-", "+", "-", "ab", "ab"};
    EXPECT_EQ(Positions(list, names),
              (TPositions{{true, 0}, {false, 1}, {true, 0}, {false, 1}, {true, 1}, {true, 1}}));
    EXPECT_EQ(list.Searches(), before + 4);  // once each of + and -, twice ab

    // Inserting - changes the list, so the kept places are dropped: + and - are searched once more
    // each and ab twice, for four more searches.
    list.InsertItem(new TExprWord("-"));
    EXPECT_EQ(Positions(list, names),
              (TPositions{{true, 0}, {true, 1}, {true, 0}, {true, 1}, {true, 2}, {true, 2}}));
    EXPECT_EQ(list.Searches(), before + 8);
}

TEST(TOCollection, OwnsItsItemsAndANoOwnerCollectionDoesNot)
{
    int destroyed = 0;
    auto shared = std::make_unique<TTrackedWord>("shared", destroyed);
    {
        TOCollection<TExprWord> owner(2);
        // The viewer does not own its items, so disposing its only entry empties it but leaves
        // shared alive.
        TExprCollection viewer(2);
        owner.Add(new TTrackedWord("a", destroyed));
        owner.Add(new TTrackedWord("b", destroyed));
        // Insert at 0 puts c first, giving c, a, b.
        owner.Insert(0, new TTrackedWord("c", destroyed));
        viewer.Add(shared.get());
        viewer.DisposeAt(0);
        EXPECT_EQ(viewer.Count(), 0);
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(owner.Items(0)->Name, "c");
        // DisposeAt(1) destroys a and closes the gap, so b moves to 1.
        owner.DisposeAt(1);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(owner.Items(1)->Name, "b");
    }
    // Leaving scope destroys c and b, which with a makes 3; shared lives until its own unique_ptr
    // ends.
    EXPECT_EQ(destroyed, 3);
}

TEST(TOCollection, AnIndexOutsideTheListIsAListError)
{
    TOCollection<TExprWord> list(2);
    list.Add(new TExprWord("a"));
    // -1, the count itself and anything beyond it are out of range, and the message carries the
    // index.
    for (int index : {-1, 1, 5}) {
        try {
            list.Items(index);
            ADD_FAILURE() << index;
        } catch (const platform::EListError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
    EXPECT_THROW(list.Insert(2, nullptr), platform::EListError);
    EXPECT_THROW(list.Delete(1), platform::EListError);
}

// A list whose release of its first item fails.
class TFailingRelease : public TNoOwnerCollection<TExprWord> {
public:
    using TNoOwnerCollection::TNoOwnerCollection;
    // Releases nothing, as a no-owner list does, but throws for the word named bad.
    void DisposeItem(TExprWord* item) override
    {
        if (item->Name == "bad")
            throw std::runtime_error("release failed");
    }
};

TEST(TOCollection, DisposeAllEmptiesTheListEvenWhenAReleaseFails)
{
    TExprWord bad("bad");
    TExprWord good("good");
    TFailingRelease list(2);
    list.Add(&bad);
    list.Add(&good);
    // DisposeAll lets the exception out but still leaves Count at 0, so good is removed even
    // though its turn came after the failure.
    EXPECT_THROW(list.DisposeAll(), std::runtime_error);
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
