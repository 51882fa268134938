// Compilation after tree building (argument check, folding, linking), execution, and the
// replacement of words in compiled chains.
#include "engine/ParseExpr.h"

#include <algorithm>
#include <memory_resource>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/CheckedChain.h"
#include "engine/ScratchArena.h"
#include "engine/StandardRoutines.h"
#include "platform/LocaleSeparators.h"

namespace {

// Room for the pending nodes of most walks of a tree, within the walk's arena.
constexpr std::size_t UsualPendingNodes = 32;
using TPendingArena = engine::TScratchArena<UsualPendingNodes * sizeof(void*)>;
// The same for linking, which keeps more of each pending node.
constexpr std::size_t UsualLinkingDepth = 8;

// Where the records of the chains that outlive their compile come from and go back to.
std::pmr::memory_resource& ChainMemory() { return *std::pmr::new_delete_resource(); }

TExprRecord* NewRecordIn(std::pmr::memory_resource& memory)
{
    return new (memory.allocate(sizeof(TExprRecord), alignof(TExprRecord))) TExprRecord{};
}

void ReleaseRecords(TExprRecord* first, std::pmr::memory_resource& memory) noexcept
{
    static_assert(std::is_trivially_destructible_v<TExprRecord>);
    while (first)
        memory.deallocate(std::exchange(first, first->Next), sizeof(TExprRecord),
                          alignof(TExprRecord));
}

// Whether a value that is not finite in the slot always reaches the routine's Result.
bool Propagates(TEvalRoutine routine, int slot)
{
    return (engine::routines::FaultTraceOf(routine).PropagatingSlots >> slot & 1u) != 0;
}

// Whether the constant leaf is a literal (or a folded value) in the first slot of an operation
// that stores into that operand, as ++5 or 5 := 3. Such a leaf joins the chain as a step that
// copies the value at every run, and the operation stores into the copy: a text gives the same
// result every time it runs. Variables and named constants are stored into, as they should be.
bool IsStoredInto(const TExprNode* leaf, const TExprNode* parent, int slot)
{
    // A word that stores into its operand has side effects: most operations are ruled out here,
    // before the costlier tests below.
    if (slot != 0 || !parent->Word->HasSideEffects())
        return false;
    const TExprWord& word = *leaf->Word;
    if (typeid(word) != typeid(TDoubleConstant) && typeid(word) != typeid(TBooleanConstant))
        return false;
    const auto* operation = dynamic_cast<const TFunction*>(parent->Word);
    return operation && operation->Storing == TStoring::IntoFirstOperand;
}

// Whether the operation reads the child's value where it lies, with no step of its own.
bool IsReadInPlace(const TExprNode* child, const TExprNode* parent, int slot)
{
    return IsConstantWord(child->Word) && !IsStoredInto(child, parent, slot);
}

// A node on its way into the chain: the operand addresses its record will read, gathered as
// its children are linked.
struct TLinking {
    explicit TLinking(const TExprNode* node) : Node(node)
    {
        if (IsConstantWord(node->Word))
            Args[0] = node->Word->ValuePtr();
    }

    const TExprNode* Node;
    int Slot = 0;  // the next child to link
    bool FaultsShow = true;
    double* Args[MaxArgs] = {};
};

TExprRecord* RecordOf(const TLinking& linking, std::pmr::memory_resource& memory)
{
    TExprRecord* record = NewRecordIn(memory);
    record->Word = linking.Node->Word;
    record->Eval = record->Word->EvalRoutine;
    record->FaultsShowInResult = linking.FaultsShow;
    std::ranges::copy(linking.Args, record->Args);
    return record;
}

void AppendToChain(TChainLinks& chain, TExprRecord* record) noexcept
{
    record->Checkpoint = record->Word->HasSideEffects();
    if (!engine::routines::FaultTraceOf(record->Eval).FaultsShow)
        record->FaultsShowInResult = false;
    if (chain.First)
        chain.Last->Next = record;
    else
        chain.First = record;
    chain.Last = record;
}

// A walk in post-order, children left to right: each operation joins the chain once its
// operands have.
void LinkOperations(TChainLinks& chain, const TExprNode* root, std::pmr::memory_resource& memory)
{
    engine::TScratchArena<UsualLinkingDepth * sizeof(TLinking)> arena;
    std::pmr::vector<TLinking> pending(&arena);
    pending.reserve(UsualLinkingDepth);
    pending.emplace_back(root);
    for (;;) {
        TLinking& top = pending.back();
        if (top.Slot < top.Node->Word->ArgumentCount()) {
            const TExprNode* child = top.Node->Children[top.Slot];
            if (IsReadInPlace(child, top.Node, top.Slot))
                top.Args[top.Slot++] = child->Word->ValuePtr();
            else
                pending.emplace_back(child);
            continue;
        }
        TExprRecord* record = RecordOf(top, memory);
        AppendToChain(chain, record);
        pending.pop_back();
        if (pending.empty())
            return;
        TLinking& parent = pending.back();
        if (!Propagates(parent.Node->Word->EvalRoutine, parent.Slot))
            parent.FaultsShow = false;
        parent.Args[parent.Slot++] = &record->Result;
    }
}

// A word without a routine, or a constant word without a value.
bool HasNothingToCompute(TExprWord& word)
{
    return !word.EvalRoutine || (IsConstantWord(&word) && !word.ValuePtr());
}

// A subtree's position in the listing that folding walks.
struct TListedNode {
    TExprNode* Node;
    int Parent;  // index in the listing, -1 for the root
    int Size = 1;
    bool ContainsVarying = false;
};

// The tree in the order of a walk from the root, children left to right, with each subtree's
// size and whether it contains a varying word.
std::pmr::vector<TListedNode> ListForFolding(TExprTree& tree)
{
    std::pmr::vector<TListedNode> nodes(&tree.Memory());
    std::pmr::vector<TListedNode> pending(&tree.Memory());
    pending.push_back({tree.Root, -1});
    while (!pending.empty()) {
        TListedNode node = pending.back();
        pending.pop_back();
        node.ContainsVarying = node.Node->Word->IsVarying();
        nodes.push_back(node);
        const int self = static_cast<int>(nodes.size()) - 1;
        for (int slot = node.Node->Word->ArgumentCount() - 1; slot >= 0; --slot)
            pending.push_back({node.Node->Children[slot], self});
    }
    for (std::size_t k = nodes.size() - 1; k > 0; --k) {
        TListedNode& parent = nodes[nodes[k].Parent];
        parent.Size += nodes[k].Size;
        parent.ContainsVarying = parent.ContainsVarying || nodes[k].ContainsVarying;
    }
    return nodes;
}

}  // namespace

TCustomExpressionParser::TCustomExpressionParser(TConstruction)
    : DecimalMark(platform::DecimalSeparator()), ArgumentSeparator(platform::ListSeparator())
{
}

TCustomExpressionParser::~TCustomExpressionParser() { ReleaseChain(CurrentExpression); }

bool TCustomExpressionParser::Compile(std::string_view text)
{
    std::unique_ptr<TExprCollection> words = Tokenize(text);
    CheckAndResolve(*words);
    TExprTree tree;
    tree.Root = BuildTree(tree, std::move(words), text);
    CheckTree(tree);
    if (FoldConstants)
        FoldTree(tree);
    CurrentExpression = LinkRecords(tree.Root, ChainMemory()).First;
    return true;
}

bool TCustomExpressionParser::ArgumentsComplete(const TExprNode* root)
{
    TPendingArena arena;
    std::pmr::vector<const TExprNode*> pending(&arena);
    pending.reserve(UsualPendingNodes);
    pending.push_back(root);
    while (!pending.empty()) {
        const TExprNode* node = pending.back();
        pending.pop_back();
        const int count = node->Word->ArgumentCount();
        for (int slot = 0; slot < count; ++slot) {
            if (!node->Children[slot])
                return false;
            pending.push_back(node->Children[slot]);
        }
    }
    return true;
}

// Rejects, before anything runs, a tree that lacks an operand, and then the first node in the
// order of a walk from the root that has nothing to compute: a separator or bracket left alone,
// or a string literal where a number is needed.
void TCustomExpressionParser::CheckTree(TExprTree& tree)
{
    std::pmr::vector<const TExprNode*> pending(&tree.Memory());
    pending.reserve(UsualPendingNodes);
    pending.push_back(tree.Root);
    const TExprNode* idle = nullptr;
    while (!pending.empty()) {
        const TExprNode* node = pending.back();
        pending.pop_back();
        if (!idle && HasNothingToCompute(*node->Word))
            idle = node;
        for (int slot = node->Word->ArgumentCount() - 1; slot >= 0; --slot) {
            if (!node->Children[slot])
                RaiseMathError("Syntax error: function or operand has too few arguments");
            pending.push_back(node->Children[slot]);
        }
    }
    if (!idle)
        return;
    const std::string& name = idle->Word->Name;
    RaiseMathError(name +
                   (idle->Word->EvalRoutine ? " is a string, not a number" : " is not an operand"));
}

// Evaluates every subtree that holds no varying word into one constant leaf. The subtrees are
// taken in the order of a walk from the root, children left to right, so that the first
// failing one raises its error; the listing gives each subtree's size and whether it contains
// a varying word, which keeps folding linear.
void TCustomExpressionParser::FoldTree(TExprTree& tree)
{
    const std::pmr::vector<TListedNode> nodes = ListForFolding(tree);
    for (std::size_t k = 0; k < nodes.size();) {
        const TListedNode& listed = nodes[k];
        if (listed.ContainsVarying) {
            ++k;
            continue;
        }
        if (!IsConstantWord(listed.Node->Word))
            FoldInPlace(tree, *listed.Node);
        k += listed.Size;
    }
}

// The subtree's root becomes a leaf of a new constant that holds its value.
void TCustomExpressionParser::FoldInPlace(TExprTree& tree, TExprNode& subtree)
{
    bool isBoolean = false;
    const double value = EvaluateSubtree(tree, &subtree, isBoolean);
    std::unique_ptr<TDoubleConstant> word = isBoolean
                                                ? std::make_unique<TBooleanConstant>("", value)
                                                : std::make_unique<TDoubleConstant>("", value);
    subtree = TExprNode{word.get()};
    Constants.Add(word.release());
}

// The chain lives in the tree's arena and goes with it.
double TCustomExpressionParser::EvaluateSubtree(TExprTree& tree, const TExprNode* subtree,
                                                bool& isBoolean)
{
    const TChainLinks chain = LinkRecords(subtree, tree.Memory());
    isBoolean = chain.Last->Word->ResultKind() == wkBoolean;
    return ExecuteChain(chain.First);
}

TChainLinks TCustomExpressionParser::LinkRecords(const TExprNode* root,
                                                 std::pmr::memory_resource& memory)
{
    if (IsConstantWord(root->Word)) {
        TExprRecord* record = RecordOf(TLinking(root), memory);
        return {record, record};
    }
    TChainLinks chain;
    try {
        LinkOperations(chain, root, memory);
    } catch (...) {
        ReleaseRecords(chain.First, memory);
        throw;
    }
    return chain;
}

double TCustomExpressionParser::ExecuteChain(TExprRecord* first)
{
    if (!first)
        return NegativeNaN;
    // A chain of one constant record copies the constant's value (as CopyValueRoutine does),
    // which cannot fault: nothing to test.
    if (!first->Next && first->Eval == CopyValueRoutine)
        return first->Result = *first->Args[0];
    const auto run = [](TExprRecord& record) { record.Eval(&record); };
    const auto isCheckpoint = [](const TExprRecord& record) { return record.Checkpoint; };
    const auto faultsShow = [](const TExprRecord& record) { return record.FaultsShowInResult; };
    return engine::ExecuteCheckedChain(first, run, isCheckpoint, faultsShow)->Result;
}

bool TCustomExpressionParser::ResultIsBoolean() const { return EndsInBoolean(CurrentExpression); }

bool TCustomExpressionParser::EndsInBoolean(const TExprRecord* first)
{
    if (!first)
        return false;
    while (first->Next)
        first = first->Next;
    return first->Word->ResultKind() == wkBoolean;
}

void TCustomExpressionParser::CheckReplacement(TExprWord* oldWord, TExprWord* newWord)
{
    if (oldWord->ArgumentCount() != newWord->ArgumentCount())
        throw platform::Exception(
            "Error in math expression: Cannot replace variable/function NFuntionArg doesn't match");
    double* const oldValue = oldWord->ValuePtr();
    double* const newValue = newWord->ValuePtr();
    // Records that read the old word's value, or run its routine, need the same of the new one.
    if ((oldValue && !newValue) || (oldWord->EvalRoutine && !newWord->EvalRoutine))
        throw platform::Exception("Error in math expression: Cannot replace variable/function " +
                                  oldWord->Name + " by " + newWord->Name);
}

void TCustomExpressionParser::RelinkWord(TExprWord* oldWord, TExprWord* newWord)
{
    CheckReplacement(oldWord, newWord);
    RelinkChain(CurrentExpression, oldWord, newWord);
}

void TCustomExpressionParser::RelinkChain(TExprRecord* first, TExprWord* oldWord,
                                          TExprWord* newWord) noexcept
{
    double* const oldValue = oldWord->ValuePtr();
    double* const newValue = newWord->ValuePtr();
    for (TExprRecord* record = first; record; record = record->Next) {
        if (record->Word == oldWord) {
            record->Word = newWord;
            record->Eval = newWord->EvalRoutine;
            record->Checkpoint = newWord->HasSideEffects();
            // Which slots read earlier records is no longer known here: assume all do.
            for (int slot = 0; slot < newWord->ArgumentCount(); ++slot)
                if (!Propagates(record->Eval, slot))
                    record->FaultsShowInResult = false;
            if (!engine::routines::FaultTraceOf(record->Eval).FaultsShow)
                record->FaultsShowInResult = false;
        }
        if (!oldValue)
            continue;
        // A chain that is one constant record reads the value in its first slot.
        const int slots = IsConstantWord(record->Word) ? 1 : record->Word->ArgumentCount();
        for (int slot = 0; slot < slots; ++slot)
            if (record->Args[slot] == oldValue)
                record->Args[slot] = newValue;
    }
}

void TCustomExpressionParser::ReplaceWord(std::string_view oldName,
                                          std::unique_ptr<TExprWord> newWord)
{
    if (const auto [found, index] = Vocabulary.FindKey(oldName); found) {
        if (!newWord)
            throw platform::Exception("Error in math expression: Cannot remove variable/function " +
                                      std::string(oldName));
        RelinkWord(Vocabulary.Items(index), newWord.get());
        Vocabulary.DisposeAt(index);
    }
    if (!newWord)
        return;
    // With its name already taken, the new word stays out of the vocabulary; chains may have
    // been repointed to it, so the parser keeps it alive.
    if (Vocabulary.FindKey(newWord->Name).Found) {
        Constants.Add(newWord.get());
    } else {
        Vocabulary.InsertItem(newWord.get());
    }
    static_cast<void>(newWord.release());  // the parser's now
}

void TCustomExpressionParser::DefineStringWord(std::unique_ptr<TSimpleStringFunction> word)
{
    const std::string name = word->Name;
    ReplaceWord(name, std::move(word));
}

void TCustomExpressionParser::DefineStringFunction(std::string_view name, std::string description,
                                                   TStringRoutine routine)
{
    DefineStringWord(
        std::make_unique<TSimpleStringFunction>(name, std::move(description), routine, nullptr));
}

int TCustomExpressionParser::AddExpression(std::string_view text)
{
    if (text.empty())
        return -1;
    Compile(text);
    return 0;
}

void TCustomExpressionParser::ClearExpressions()
{
    ReleaseChain(CurrentExpression);
    CurrentExpression = nullptr;
}

void TCustomExpressionParser::ReleaseChain(TExprRecord* first) noexcept
{
    ReleaseRecords(first, ChainMemory());
}
