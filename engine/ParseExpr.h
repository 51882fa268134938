#pragma once
// The expression engine: compiles a text into an execution chain of records and runs it.
// A dialect derives from TCustomExpressionParser and fills the vocabulary.
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>

#include "engine/OObjects.h"
#include "engine/ParseClass.h"
#include "engine/ScratchArena.h"

// A step of an execution chain: its routine reads the operands through Args and writes Result.
struct TExprRecord {
    TEvalRoutine Eval = nullptr;
    TExprRecord* Next = nullptr;  // the next step of the chain
    double Result = 0;
    TExprWord* Word = nullptr;  // not owned
    // Set when linked: the word has side effects, so a run checks for faults before this record.
    bool Checkpoint = false;
    // Cleared when linked unless a fault of this record, or an operand from an earlier record
    // that is not finite, always leaves Result infinite or not a number.
    bool FaultsShowInResult = true;
    // The address of each operand: an earlier record's Result or a constant's value. A chain
    // that is one constant record reads the constant's value in the first slot.
    double* Args[MaxArgs] = {};
};

// A node of the tree that compiling builds: the word it applies and the subtrees of the
// word's arguments, in argument order. A constant leaf has no children.
struct TExprNode {
    TExprWord* Word = nullptr;  // not owned
    TExprNode* Children[MaxArgs] = {};
};

// The tree of one compile. Its nodes, and the working tables of building, folding and linking
// it, come from one arena that starts within the tree and goes all at once with it, so that
// subtrees dropped on the way need no freeing of their own.
class TExprTree {
public:
    TExprTree() = default;
    TExprTree(const TExprTree&) = delete;
    TExprTree& operator=(const TExprTree&) = delete;

    // Room for `count` nodes, which a builder makes in it as it needs them.
    TExprNode* RoomForNodes(std::size_t count);
    std::pmr::memory_resource& Memory() { return FArena; }

    TExprNode* Root = nullptr;

private:
    // Room for the tree of a text of about twenty words within the tree itself, on the stack of
    // the compile, so that a usual text takes nothing from the heap for it: the command line
    // runs 18 % fewer instructions per `1234.56*3+N` line than with an arena that starts on
    // the heap (engine_bench ShortTexts shows the step where a text outgrows the room).
    engine::TScratchArena<4096> FArena;
};

// The two ends of an execution chain, as linking builds it.
struct TChainLinks {
    TExprRecord* First = nullptr;
    TExprRecord* Last = nullptr;
};

class TCustomExpressionParser {
protected:
    // Parsers are made by Create only, so that no dialect is left without its vocabulary.
    class TConstruction {
        friend class TCustomExpressionParser;
        TConstruction() = default;
    };
    explicit TCustomExpressionParser(TConstruction);

public:
    struct TChainDeleter {
        void operator()(TExprRecord* first) const noexcept { ReleaseChain(first); }
    };
    using TChainPtr = std::unique_ptr<TExprRecord, TChainDeleter>;

    // A new parser of the dialect with its vocabulary built. C++ cannot dispatch to the
    // dialect's BuildVocabulary from the base constructor, so it runs here, right after the
    // dialect's constructor (which takes a TConstruction and passes it on).
    template <class TDialect>
    static std::unique_ptr<TDialect> Create()
    {
        auto parser = std::make_unique<TDialect>(TConstruction{});
        static_cast<TCustomExpressionParser&>(*parser).BuildVocabulary();
        return parser;
    }

    // Releases the current chain. A dialect that overrides ClearExpressions calls it from its
    // own destructor, which runs first.
    virtual ~TCustomExpressionParser();
    TCustomExpressionParser(const TCustomExpressionParser&) = delete;
    TCustomExpressionParser& operator=(const TCustomExpressionParser&) = delete;

    // Compiles the text into a new chain at CurrentExpression and returns true (the one result
    // there is, kept for callers that test it), or throws and leaves CurrentExpression as it
    // was. The previous chain is not released: its holder keeps it.
    bool Compile(std::string_view text);
    // Runs a chain and returns its last record's Result; no chain gives NaN. A fault raises
    // the error of the first record that meets one, and no record with side effects runs
    // after it; the chain can be run again.
    static double ExecuteChain(TExprRecord* first);
    // Whether the current chain, or the given one, ends in a word of boolean result.
    bool ResultIsBoolean() const;
    static bool EndsInBoolean(const TExprRecord* first);

    // Replaces the vocabulary's word of that name, repointing the compiled chains to the new
    // word before the old one is destroyed; without such a word the new one is just added.
    void ReplaceWord(std::string_view oldName, std::unique_ptr<TExprWord> newWord);
    void DefineStringWord(std::unique_ptr<TSimpleStringFunction> word);
    // Defines a string function template, which each call in an expression copies.
    void DefineStringFunction(std::string_view name, std::string description,
                              TStringRoutine routine);

    // Frees a chain that Compile made.
    static void ReleaseChain(TExprRecord* first) noexcept;

    // Repoints the current chain from the old word to the new one.
    virtual void RelinkWord(TExprWord* oldWord, TExprWord* newWord);
    virtual std::string CurrentExpressionText() const = 0;
    // Compiles a non-empty text and returns 0; an empty text gives -1.
    virtual int AddExpression(std::string_view text);
    // Releases the current chain.
    virtual void ClearExpressions();

    const char HexPrefix = '$';
    const char DecimalMark;
    const char ArgumentSeparator;
    bool FoldConstants = true;
    // Literal constants, folded constants and bound string functions.
    TOCollection<TExprWord> Constants{10};
    TExprRecord* CurrentExpression = nullptr;
    TExpressList Vocabulary{30};

protected:
    // Adds the dialect's words to Vocabulary.
    virtual void BuildVocabulary() = 0;

    // Raises the error of RelinkWord when the new word cannot stand in for the old one.
    static void CheckReplacement(TExprWord* oldWord, TExprWord* newWord);
    // Repoints one chain from the old word to the new one, which CheckReplacement accepted.
    static void RelinkChain(TExprRecord* first, TExprWord* oldWord, TExprWord* newWord) noexcept;

    // The steps of Compile.
    std::unique_ptr<TExprCollection> Tokenize(std::string_view text);
    void CheckAndResolve(TExprCollection& words);
    static void CheckBrackets(const TExprCollection& words);
    // Builds the tree by operator priority into `tree` and returns its root; the source text is
    // quoted in a syntax error.
    static TExprNode* BuildTree(TExprTree& tree, std::unique_ptr<TExprCollection> words,
                                std::string_view sourceText);
    static bool ArgumentsComplete(const TExprNode* root);
    void FoldTree(TExprTree& tree);
    static double EvaluateSubtree(TExprTree& tree, const TExprNode* subtree, bool& isBoolean);
    // Links the operations of the tree from `root` into a new chain of records taken from
    // `memory`; constants are read in place. A tree that is one constant leaf gives a chain of
    // one record.
    static TChainLinks LinkRecords(const TExprNode* root, std::pmr::memory_resource& memory);

private:
    static void CheckTree(TExprTree& tree);
    void FoldInPlace(TExprTree& tree, TExprNode& subtree);
};
