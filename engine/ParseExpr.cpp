// Compilation after tree building (argument check, folding, linking), execution, and the
// replacement of words in compiled chains.
#include "engine/ParseExpr.h"

#include <algorithm>
#include <memory_resource>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/CheckedChain.h"
#include "engine/ScratchArena.h"
#include "engine/SpareBlocks.h"
#include "engine/StandardRoutines.h"
#include "platform/LocaleSeparators.h"

namespace {

// Room for the pending records of most walks of a tree, within the walk's arena.
constexpr std::size_t UsualPendingRecords = 32;
using TPendingArena = engine::TScratchArena<UsualPendingRecords * sizeof(void*)>;

// Whether a tree record keeps child records in its slots: all but constant leaves do.
bool HoldsChildren(const TExprRecord* record)
{
    return record->Word && !IsConstantWord(record->Word);
}

// Arguments beyond the word's argument count are built but never run.
void ReleaseSurplusChildren(TExprRecord* record) noexcept
{
    if (!HoldsChildren(record))
        return;
    for (int slot = std::max(record->Word->ArgumentCount(), 0); slot < MaxArgs; ++slot) {
        TCustomExpressionParser::ReleaseTree(record->Child(slot));
        record->SetChild(slot, nullptr);
    }
}

// The slot that holds the child; the slots before it may already hold linked addresses.
int SlotOf(const TExprRecord* parent, const TExprRecord* child)
{
    int slot = 0;
    while (parent->Child(slot) != child)
        ++slot;
    return slot;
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
bool IsStoredInto(const TExprRecord* leaf, const TExprRecord* parent, int slot)
{
    if (!parent || slot != 0)
        return false;
    const TExprWord& word = *leaf->Word;
    if (typeid(word) != typeid(TDoubleConstant) && typeid(word) != typeid(TBooleanConstant))
        return false;
    const auto* operation = dynamic_cast<const TFunction*>(parent->Word);
    return operation && operation->Storing == TStoring::IntoFirstOperand;
}

}  // namespace

TCustomExpressionParser::TCustomExpressionParser(TConstruction)
    : DecimalMark(platform::DecimalSeparator()), ArgumentSeparator(platform::ListSeparator())
{
    engine::KeepSpareBlocksOnThisThread();
}

TCustomExpressionParser::~TCustomExpressionParser() { ReleaseChain(CurrentExpression); }

bool TCustomExpressionParser::Compile(std::string_view text)
{
    std::unique_ptr<TExprCollection> words = Tokenize(text);
    CheckAndResolve(*words);
    TTreePtr root = BuildTree(std::move(words), text);
    if (!ArgumentsComplete(root.get()))
        RaiseMathError("Syntax error: function or operand has too few arguments");
    CheckOperands(root.get());
    if (FoldConstants)
        root = FoldTree(std::move(root));
    const TChainLinks chain = LinkRecords(root.release());
    CurrentExpression = chain.First;
    ChainTail = chain.Last;
    return true;
}

bool TCustomExpressionParser::ArgumentsComplete(const TExprRecord* root)
{
    TPendingArena arena;
    std::pmr::vector<const TExprRecord*> pending(&arena);
    pending.reserve(UsualPendingRecords);
    pending.push_back(root);
    while (!pending.empty()) {
        const TExprRecord* record = pending.back();
        pending.pop_back();
        const int count = record->Word->ArgumentCount();
        for (int slot = 0; slot < count; ++slot) {
            if (!record->Child(slot))
                return false;
            pending.push_back(record->Child(slot));
        }
    }
    return true;
}

// Rejects, before anything runs, the records that have nothing to compute: a separator or
// bracket left alone, and a string literal where a number is needed.
void TCustomExpressionParser::CheckOperands(const TExprRecord* root)
{
    TPendingArena arena;
    std::pmr::vector<const TExprRecord*> pending(&arena);
    pending.reserve(UsualPendingRecords);
    pending.push_back(root);
    while (!pending.empty()) {
        const TExprRecord* record = pending.back();
        pending.pop_back();
        const TExprWord& word = *record->Word;
        if (!record->Eval)
            RaiseMathError(word.Name + " is not an operand");
        if (IsConstantWord(&word) && !record->Args[0])
            RaiseMathError(word.Name + " is a string, not a number");
        for (int slot = word.ArgumentCount() - 1; slot >= 0; --slot)
            pending.push_back(record->Child(slot));
    }
}

// Evaluates every subtree that holds no varying word into one constant record. The
// subtrees are taken in the order of a walk from the root, children left to right, so that
// the first failing one raises its error; the tree is listed first with each subtree's size
// and whether it contains a varying word, which keeps folding linear.
TCustomExpressionParser::TTreePtr TCustomExpressionParser::FoldTree(TTreePtr root)
{
    struct TNode {
        TExprRecord* Record;
        int Parent;  // index in the listing, -1 for the root
        int Slot;
        int Size;
        bool ContainsVarying;
    };
    std::vector<TNode> nodes;
    std::vector<TNode> pending{{root.get(), -1, 0, 1, false}};
    while (!pending.empty()) {
        TNode node = pending.back();
        pending.pop_back();
        node.ContainsVarying = node.Record->Word->IsVarying();
        nodes.push_back(node);
        const int self = static_cast<int>(nodes.size()) - 1;
        for (int slot = node.Record->Word->ArgumentCount() - 1; slot >= 0; --slot)
            pending.push_back({node.Record->Child(slot), self, slot, 1, false});
    }
    for (std::size_t k = nodes.size() - 1; k > 0; --k) {
        TNode& parent = nodes[nodes[k].Parent];
        parent.Size += nodes[k].Size;
        parent.ContainsVarying = parent.ContainsVarying || nodes[k].ContainsVarying;
    }

    for (std::size_t k = 0; k < nodes.size();) {
        const TNode& node = nodes[k];
        if (node.ContainsVarying) {
            ++k;
            continue;
        }
        if (!IsConstantWord(node.Record->Word)) {
            TExprRecord* parent = node.Parent < 0 ? nullptr : nodes[node.Parent].Record;
            TTreePtr subtree(parent ? parent->Child(node.Slot) : root.release());
            if (parent)
                parent->SetChild(node.Slot, nullptr);
            TExprRecord* folded = FoldedRecord(std::move(subtree));
            if (parent)
                parent->SetChild(node.Slot, folded);
            else
                root.reset(folded);
        }
        k += node.Size;
    }
    return root;
}

TExprRecord* TCustomExpressionParser::FoldedRecord(TTreePtr subtree)
{
    bool isBoolean = false;
    const double value = EvaluateSubtree(std::move(subtree), isBoolean);
    std::unique_ptr<TDoubleConstant> word = isBoolean
                                                ? std::make_unique<TBooleanConstant>("", value)
                                                : std::make_unique<TDoubleConstant>("", value);
    TExprRecord* record = NewRecord();
    record->Word = word.get();
    record->Eval = word->EvalRoutine;
    record->Args[0] = word->ValuePtr();
    Constants.Add(word.release());
    return record;
}

double TCustomExpressionParser::EvaluateSubtree(TTreePtr record, bool& isBoolean)
{
    const TChainPtr chain(LinkRecords(record.release()).First);
    isBoolean = EndsInBoolean(chain.get());
    return ExecuteChain(chain.get());
}

// A walk in post-order, children left to right. The records' Next fields, unused in a tree,
// lead back up to each record's parent until the record joins the chain, so linking
// allocates nothing.
TChainLinks TCustomExpressionParser::LinkRecords(TExprRecord* root) noexcept
{
    root->Next = nullptr;
    if (IsConstantWord(root->Word))
        return {root, root};
    TChainLinks chain;
    TExprRecord* record = root;
    for (;;) {
        while (record->Word->ArgumentCount() > 0) {
            TExprRecord* child = record->Child(0);
            child->Next = record;
            record = child;
        }
        for (;;) {
            TExprRecord* parent = record->Next;
            const int slot = parent ? SlotOf(parent, record) : 0;
            double* address;
            ReleaseSurplusChildren(record);
            if (IsConstantWord(record->Word) && !IsStoredInto(record, parent, slot)) {
                address = record->Args[0];
                engine::GiveBackRecord(record);
            } else {
                AppendToChain(chain, record);
                address = &record->Result;
                if (parent && !Propagates(parent->Eval, slot))
                    parent->FaultsShowInResult = false;
            }
            if (!parent)
                return chain;
            parent->Args[slot] = address;
            if (slot + 1 < parent->Word->ArgumentCount()) {
                record = parent->Child(slot + 1);
                record->Next = parent;
                break;
            }
            record = parent;
        }
    }
}

void TCustomExpressionParser::AppendToChain(TChainLinks& chain, TExprRecord* record) noexcept
{
    record->Next = nullptr;
    record->Checkpoint = record->Word->HasSideEffects();
    if (!engine::routines::FaultTraceOf(record->Eval).FaultsShow)
        record->FaultsShowInResult = false;
    if (chain.First)
        chain.Last->Next = record;
    else
        chain.First = record;
    chain.Last = record;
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
    CurrentExpression = ChainTail = nullptr;
}

TExprRecord* TCustomExpressionParser::NewRecord() { return engine::TakeRecord(); }

// The tree's Next fields, unused until linking, hold the records still to be freed.
void TCustomExpressionParser::ReleaseTree(TExprRecord* root) noexcept
{
    if (!root)
        return;
    root->Next = nullptr;
    for (TExprRecord* pending = root; pending;) {
        TExprRecord* record = pending;
        pending = record->Next;
        const int slots = HoldsChildren(record) ? MaxArgs : 0;
        for (int slot = 0; slot < slots; ++slot) {
            if (TExprRecord* child = record->Child(slot)) {
                child->Next = pending;
                pending = child;
            }
        }
        engine::GiveBackRecord(record);
    }
}

void TCustomExpressionParser::ReleaseChain(TExprRecord* first) noexcept
{
    while (first)
        engine::GiveBackRecord(std::exchange(first, first->Next));
}
