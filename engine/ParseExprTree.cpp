// Tree building by operator priority. Ranges of the one word list stand for the sub-lists
// of words; bracket pairs, bracket depths and the positions of words that take arguments
// are found once, so that stripping brackets and finding the next operator cost no
// rescanning and compiling stays about linear in the length of the text.
#include <algorithm>
#include <array>
#include <climits>
#include <memory_resource>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ParseExpr.h"
#include "platform/StackSpace.h"

namespace {

// Bracket nesting (and operator levels) a text may have: tree building recurses once per
// level, and this keeps the stack small on every thread, sanitizers included.
constexpr int MaxNesting = 1000;
// A small stack ends the nesting earlier, keeping this much of it for raising the error and
// for what runs below one level of building: 64 KB, or a quarter of a smaller stack.
std::size_t StackReserve()
{
    return std::min<std::size_t>(std::size_t{64} << 10, platform::StackBytes() / 4);
}

// For a list of values, the first position in a range whose value is at most a bound: a
// tree of minima over the values, searched from the range's start upward and rightward, so
// that a near answer is found in a few steps and a far one in logarithmic time.
class TFirstAtMost {
public:
    // Every value starts as INT_MAX; Build makes the tree once the values are set.
    TFirstAtMost(std::size_t count, std::pmr::memory_resource* memory) : FMinimum(memory)
    {
        while (FLeaves < count)
            FLeaves *= 2;
        FMinimum.assign(2 * FLeaves, INT_MAX);
    }

    void Set(std::size_t position, int value) { FMinimum[FLeaves + position] = value; }

    void Build()
    {
        for (std::size_t node = FLeaves - 1; node > 0; --node)
            FMinimum[node] = std::min(FMinimum[2 * node], FMinimum[2 * node + 1]);
    }

    // The first position in [from, to) with a value at most bound, or to.
    int Find(int from, int to, int bound) const
    {
        if (from >= to)
            return to;
        std::size_t node = FLeaves + from;
        // Up and right over the subtrees that follow `from`, to the first holding an answer.
        while (FMinimum[node] > bound) {
            while (node & 1)
                node /= 2;
            if (node == 0)
                return to;
            ++node;
        }
        // Down to that subtree's first answer.
        while (node < FLeaves)
            node = FMinimum[2 * node] <= bound ? 2 * node : 2 * node + 1;
        return std::min(static_cast<int>(node - FLeaves), to);
    }

private:
    std::size_t FLeaves = 1;
    std::pmr::vector<int> FMinimum;  // node n covers 2n and 2n + 1; the leaves start at FLeaves
};

class TTreeBuilder {
public:
    TTreeBuilder(TExprTree& tree, std::span<TExprWord* const> words, std::string_view sourceText)
        : FWords(words), FSourceText(sourceText), FNodeRoom(tree.RoomForNodes(words.size())),
          FFacts(words.size() + 1, &tree.Memory()), FFunctions(words.size(), &tree.Memory()),
          FMemory(tree.Memory())
    {
        ScanWords();
    }

    TExprNode* Build() { return BuildRange(0, static_cast<int>(FWords.size()), 0); }

    // Why a word of the text has no part in the tree built, when one has none: the first such
    // place found. The tree is then not to be run, as its value would not be the text's.
    const std::string& LostInput() const { return FLostInput; }

private:
    // Fills the bracket pairs, depths and priorities, and for each word that takes arguments
    // its depth among the functions.
    void ScanWords()
    {
        std::pmr::vector<int> open(&FMemory);
        for (std::size_t at = 0; at < FWords.size(); ++at) {
            const TExprWord* word = FWords[at];
            const TWordKind kind = word->ResultKind();
            FFacts[at + 1].Depth = FFacts[at].Depth + (kind == wkLeftBracket    ? 1
                                                       : kind == wkRightBracket ? -1
                                                                                : 0);
            if (kind == wkLeftBracket) {
                open.push_back(static_cast<int>(at));
            } else if (kind == wkRightBracket && !open.empty()) {
                FFacts[open.back()].Match = static_cast<int>(at);
                open.pop_back();
            }
            if (word->ArgumentCount() > 0) {
                FFunctions.Set(at, FFacts[at].Depth);
                const auto* function = dynamic_cast<const TFunction*>(word);
                FFacts[at].Priority = function ? function->Priority : 0;
            }
        }
        FFunctions.Build();
    }

    bool IsLeftBracket(int at) const { return FWords[at]->ResultKind() == wkLeftBracket; }

    // The node of the word at `at`. The ranges that building takes apart never overlap, so
    // each word stands in the tree once at most.
    TExprNode* NodeAt(int at) { return new (&FNodeRoom[at]) TExprNode{FWords[at]}; }

    // While the range is one bracketed whole, drops the outer pair.
    void StripOuterBrackets(int& first, int& last) const
    {
        while (last - first >= 2 && IsLeftBracket(first) && FFacts[first].Match == last - 1) {
            ++first;
            --last;
        }
    }

    // The first position from `from` on, at bracket depth 0 or below counted from there,
    // whose word takes arguments; `last` when there is none.
    int FindNextFunction(int from, int last) const
    {
        return FFunctions.Find(from, last, FFacts[from].Depth);
    }

    // range: '(' range ')' | operand | [range] step {step}
    // step: (operator | function arguments) [range]
    // A step's right range ends at the next operator of equal or larger priority; each later
    // step takes the tree built so far as its left operand.
    TExprNode* BuildRange(int first, int last, int nesting)
    {
        if (nesting > MaxNesting || platform::FreeStackBytes() < StackReserve())
            RaiseMathError("Expression nested too deeply");
        StripOuterBrackets(first, last);
        if (last - first == 1)
            return NodeAt(first);

        TExprNode* previous = nullptr;
        for (int start = first;;) {
            int at = FindNextFunction(start, last);
            if (at == last)
                RaiseMathError("Syntax error in expression " + std::string(FSourceText));
            TExprWord* op = FWords[at];
            const int priority = FFacts[at].Priority;
            TExprNode* node = NodeAt(at);
            int slot = 0;
            if (!op->IsOperator()) {
                RequireOpeningBracket(at, last);
                // A call takes no left operand: what stands before it is dropped.
                if (previous || at > start)
                    NoteMissingOperator(at - 1);
                slot = BuildArguments(*node, at, last, nesting);
            } else if (previous) {
                node->Children[slot++] = previous;
            } else if (at > start) {
                node->Children[slot++] = BuildRange(start, at, nesting + 1);
            }

            const int next = RightOperandEnd(at, last, priority);
            if (next > at + 1) {
                // After a call, or an operator whose operands are all taken, a further operand
                // replaces the last argument or lands beyond the count.
                if (!op->IsOperator() || slot >= op->ArgumentCount())
                    NoteMissingOperator(at);
                node->Children[slot] = BuildRange(at + 1, next, nesting + 1);
            }

            if (next == last)
                return node;
            previous = node;
            start = next;
        }
    }

    // The end of a right operand that starts after `at`: the next operator or function of
    // equal or larger priority, or `last`.
    int RightOperandEnd(int at, int last, int priority) const
    {
        int next = at;
        do
            next = FindNextFunction(next + 1, last);
        while (next != last && FFacts[next].Priority < priority);
        return next;
    }

    void NoteLostInput(std::string reason)
    {
        if (FLostInput.empty())
            FLostInput = std::move(reason);
    }

    // The words at `at` and after it stand side by side with no operator to join them.
    void NoteMissingOperator(int at)
    {
        NoteLostInput("Missing operator between " + FWords[at]->Name + " and " +
                      FWords[at + 1]->Name);
    }

    void RequireOpeningBracket(int at, int last) const
    {
        if (at + 1 == last || !IsLeftBracket(at + 1))
            RaiseMathError(FWords[at]->Name + " must be followed by (");
    }

    // arguments: '(' argument {separator argument} ')'
    // The arguments of the function at `at`, which moves to the call's closing bracket.
    // Returns the slot of the last argument.
    int BuildArguments(TExprNode& node, int& at, int last, int nesting)
    {
        const TExprWord& function = *FWords[at];
        // The opening bracket, the separators between arguments and the closing bracket.
        std::array<int, MaxArgs + 1> bounds{at + 1};
        int arguments = 1;
        int i = at + 1;
        for (int depth = 1; i < last - 1 && depth != 0;) {
            ++i;
            const TWordKind kind = FWords[i]->ResultKind();
            if (kind == wkLeftBracket) {
                // A nested group holds no separator of this call: pass over it at once.
                const int close = FFacts[i].Match;
                i = close >= 0 && close < last ? close : last - 1;
            } else if (kind == wkRightBracket) {
                --depth;
            } else if (kind == wkComma && depth == 1) {
                if (arguments == MaxArgs)
                    RaiseMathError(function.Name + " has more than " + std::to_string(MaxArgs) +
                                   " arguments");
                bounds[arguments++] = i;
            }
        }
        NoteSurplusArguments(function, arguments);
        bounds[arguments] = i;
        for (int slot = 0; slot < arguments; ++slot)
            node.Children[slot] =
                BuildArgument(function.Name, bounds[slot] + 1, bounds[slot + 1], nesting);
        at = i;
        return arguments - 1;
    }

    // Arguments beyond the function's count are built but never used.
    void NoteSurplusArguments(const TExprWord& function, int given)
    {
        const int takes = function.ArgumentCount();
        if (given > takes)
            NoteLostInput(function.Name + " takes " + std::to_string(takes) +
                          (takes == 1 ? " argument, not " : " arguments, not ") +
                          std::to_string(given));
    }

    // argument: range
    TExprNode* BuildArgument(const std::string& function, int first, int last, int nesting)
    {
        if (first >= last)
            RaiseMathError("Empty argument of " + function);
        return BuildRange(first, last, nesting + 1);
    }

    // What scanning finds at a position of the words; the position after the last word has
    // only its depth.
    struct TPositionFacts {
        int Match = -1;    // for an opening bracket, its closing bracket
        int Depth = 0;     // opening minus closing brackets before the position
        int Priority = 0;  // of a word that takes arguments
    };

    const std::span<TExprWord* const> FWords;
    const std::string_view FSourceText;
    TExprNode* const FNodeRoom;  // room for the node of each word
    std::pmr::vector<TPositionFacts> FFacts;
    TFirstAtMost FFunctions;  // the depth of each word that takes arguments
    std::pmr::memory_resource& FMemory;
    std::string FLostInput;
};

}  // namespace

TExprNode* TExprTree::RoomForNodes(std::size_t count)
{
    static_assert(std::is_trivially_destructible_v<TExprNode>, "nodes go with their arena");
    return static_cast<TExprNode*>(FArena.allocate(count * sizeof(TExprNode), alignof(TExprNode)));
}

// expression: range
TExprNode* TCustomExpressionParser::BuildTree(TExprTree& tree,
                                              std::unique_ptr<TExprCollection> words,
                                              std::string_view sourceText)
{
    if (words->Count() == 0)
        RaiseMathError("Empty expression");
    TTreeBuilder builder(tree, words->List(), sourceText);
    TExprNode* root = builder.Build();
    // A tree that lacks an operand fails for that; only a whole one is refused for what it left
    // out, so that a text that was already an error keeps its message.
    if (!builder.LostInput().empty() && ArgumentsComplete(root))
        RaiseMathError(builder.LostInput());
    return root;
}
