// The first steps of compiling: cutting the text into words, and the syntax checks and
// rewrites that prepare the words for tree building.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/NeighbourRules.h"
#include "engine/ParseExpr.h"
#include "engine/ScratchArena.h"
#include "platform/NumberText.h"

namespace {

// Room for the words of most texts, so that the list does not grow while it is filled.
constexpr int UsualWordCount = 64;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }
bool IsIdentifierChar(char c) { return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z'); }
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The scan state that ScanToken and ScanNumber share: the text, the scan position, the
// token start and whether the token is a literal.
class TTokenScanner {
public:
    TTokenScanner(std::string_view text, char hexPrefix, char decimalMark,
                  const TExpressList& vocabulary)
        : FText(text), FHexPrefix(hexPrefix), FDecimalMark(decimalMark), FVocabulary(vocabulary)
    {
    }

    bool AtEnd() const { return FPos >= FText.size(); }
    std::string_view Token() const
    {
        return Trimmed(FText.substr(FTokenStart, FPos - FTokenStart));
    }
    bool IsLiteral() const { return FConstant; }

    void ScanToken()
    {
        while (FPos + 1 < FText.size() && FText[FPos] == ' ')
            ++FPos;
        FTokenStart = FPos;
        FConstant = false;
        if (AtEnd())
            return;
        const char c = FText[FPos];
        if (c == FHexPrefix) {
            const std::size_t digits = ++FPos;
            ScanNumber(true);
            if (FPos == digits) {
                FConstant = false;
                SkipWhile(IsIdentifierChar);
            }
        } else if (c == FDecimalMark || IsDigit(c)) {
            ScanNumber(false);
        } else if (c == '\'') {
            FConstant = true;
            FPos = std::min(FText.find('\'', FPos + 1), FText.size() - 1) + 1;
        } else if (IsIdentifierChar(c)) {
            SkipWhile(IsIdentifierChar);
        } else if (c == '<' || c == '>' || c == '=') {
            ++FPos;
            TakeIf(Next() == '<' || Next() == '=' || Next() == '>');
        } else if (c == '&' || c == '|') {
            ++FPos;
            TakeIf(Next() == c);
        } else if (c == ':' || c == '!') {
            ++FPos;
            TakeIf(Next() == '=');
        } else if (c == '+' || c == '-') {
            ++FPos;
            TakeIf(Next() == c && FVocabulary.FindKey(std::string(2, c)).Found);
        } else {
            TakeCharacter();
        }
    }

private:
    void ScanNumber(bool hexDigits)
    {
        FConstant = true;
        SkipWhile(hexDigits ? IsHexDigit : IsDigit);
        if (TakeIf(Next() == FDecimalMark))
            SkipWhile(IsDigit);
        if (TakeIf(Next() == 'e')) {
            TakeIf(Next() == '+' || Next() == '-');
            SkipWhile(IsDigit);
        }
    }

    // One character: a byte, or a whole UTF-8 sequence, so that no token holds half of one.
    void TakeCharacter()
    {
        const bool sequence = static_cast<unsigned char>(FText[FPos++]) >= 0xC0;
        for (int more = 0;
             sequence && more < 3 && (static_cast<unsigned char>(Next()) & 0xC0) == 0x80; ++more)
            ++FPos;
    }

    char Next() const { return AtEnd() ? '\0' : FText[FPos]; }

    // Takes the character at the position when the condition (on that character) holds.
    bool TakeIf(bool condition)
    {
        if (condition)
            ++FPos;
        return condition;
    }

    template <class TPredicate>
    void SkipWhile(TPredicate predicate)
    {
        while (!AtEnd() && predicate(FText[FPos]))
            ++FPos;
    }

    const std::string_view FText;
    const char FHexPrefix;
    const char FDecimalMark;
    const TExpressList& FVocabulary;
    std::size_t FPos = 0;
    std::size_t FTokenStart = 0;
    bool FConstant = false;
};

// A hexadecimal literal's word, named by the decimal text of its value.
std::unique_ptr<TExprWord> HexLiteralWord(std::string_view token)
{
    const std::int32_t value = platform::HexLiteralToInt(token);
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::make_unique<TDoubleConstant>(std::string_view(digits, written.ptr), value);
}

// A literal's word, kept in the constant store; numbers are read with the parser's own
// decimal mark.
TExprWord* LiteralWord(std::string_view token, char hexPrefix, char decimalMark,
                       TOCollection<TExprWord>& constants)
{
    std::unique_ptr<TExprWord> word;
    if (token.front() == hexPrefix)
        word = HexLiteralWord(token);
    else if (token.front() == '\'')
        word = std::make_unique<TStringConstant>(token);
    else
        word = std::make_unique<TDoubleConstant>(token, platform::TextToFloat(token, decimalMark));
    constants.Add(word.get());
    return word.release();
}

// The vocabulary's word of that name; an unknown name becomes a new variable of the parser.
TExprWord* NamedWord(std::string_view token, TExpressList& vocabulary)
{
    if (const auto [found, index] = vocabulary.FindKey(token); found)
        return vocabulary.Items(index);
    auto variable = std::make_unique<TGeneratedVariable>(token);
    vocabulary.InsertItem(variable.get());
    return variable.release();
}

TWordKind KindOf(const TExprWord* word) { return word ? word->ResultKind() : wkNumber; }
bool IsLeftBracket(const TExprWord* word) { return KindOf(word) == wkLeftBracket; }
bool IsRightBracket(const TExprWord* word) { return KindOf(word) == wkRightBracket; }
bool IsSign(const TExprWord* word) { return word->Name == "+" || word->Name == "-"; }

// Where a sign is a prefix: at the start, or after a separator, an opening bracket or a
// two-operand operator.
bool IsUnaryPosition(const TExprWord* before)
{
    return !before || KindOf(before) == wkComma || IsLeftBracket(before) ||
           (before->IsOperator() && before->ArgumentCount() == 2);
}

// Where "not" applies to what follows: at the start, or after an opening bracket or an
// operator.
bool IsNotPosition(const TExprWord* before)
{
    return !before || IsLeftBracket(before) || before->IsOperator();
}

const TSimpleStringFunction* StringFunction(const TExprWord* word)
{
    return word->EvalRoutine == StringFunctionRoutine
               ? dynamic_cast<const TSimpleStringFunction*>(word)
               : nullptr;
}

[[noreturn]] void RaiseStringArguments(const TExprWord* function)
{
    RaiseMathError(function->Name + " takes one or two string arguments");
}

// A string function is always called with one or two string literals.
void RejectUnbound(const TExprWord* word)
{
    if (const TSimpleStringFunction* function = StringFunction(word);
        function && !function->FirstArg)
        RaiseStringArguments(function);
}

// The string function whose call's brackets enclose the word at `at`, if any.
const TSimpleStringFunction* EnclosingStringFunction(std::span<TExprWord* const> words,
                                                     std::ptrdiff_t at)
{
    int depth = 0;
    for (std::ptrdiff_t j = at - 1; j >= 1; --j) {
        if (IsRightBracket(words[j]))
            ++depth;
        else if (IsLeftBracket(words[j]) && depth-- == 0)
            return StringFunction(words[j - 1]);
    }
    return nullptr;
}

std::unique_ptr<TSimpleStringFunction> MakeStringFunction(const TSimpleStringFunction& model,
                                                          const TExprWord* first,
                                                          const TExprWord* second)
{
    std::string description(model.Description);
    if (model.IsVarying())
        return std::make_unique<TVaryingStringFunction>(model.Name, std::move(description),
                                                        model.StringRoutine, first, second);
    return std::make_unique<TSimpleStringFunction>(model.Name, std::move(description),
                                                   model.StringRoutine, first, second);
}

// Binds string literals in one pass from the right: a string function's call becomes one
// bound word, and two literals around an operator become one comparison word. The words
// are passed from the right; every other word is taken over as it is.
class TStringBinder {
public:
    TStringBinder(std::span<TExprWord* const> words, TOCollection<TExprWord>& constants)
        : FWords(words), FConstants(constants)
    {
        FPassed.reserve(words.size());
    }

    // The words with their strings bound, in text order.
    std::vector<TExprWord*> Run()
    {
        if (FWords.empty())
            return {};
        Pass(FWords.back());
        for (std::ptrdiff_t i = std::ssize(FWords) - 2; i >= 0; --i) {
            const bool isString = KindOf(FWords[i]) == wkString;
            if (const TSimpleStringFunction* function = isString ? CallingFunction(i) : nullptr) {
                BindCall(i, *function);
                i -= 2;  // over the function's own word, which the bound word replaces
            } else if (isString && KindOf(Ahead(2)) == wkString) {
                BindComparison(i);
            } else {
                Pass(FWords[i]);
            }
        }
        std::reverse(FPassed.begin(), FPassed.end());
        return std::move(FPassed);
    }

private:
    // The string function whose call the literal at i would be the first argument of.
    const TSimpleStringFunction* CallingFunction(std::ptrdiff_t i) const
    {
        return i >= 2 ? StringFunction(FWords[i - 2]) : nullptr;
    }

    // The word already passed at i + k, for the literal at i.
    TExprWord* Ahead(std::size_t k) const
    {
        return k <= FPassed.size() ? FPassed[FPassed.size() - k] : nullptr;
    }

    void Pass(TExprWord* word)
    {
        RejectUnbound(word);
        FPassed.push_back(word);
    }

    // Replaces the last `count` words passed by the new word, which the constant store keeps.
    void Replace(std::size_t count, std::unique_ptr<TSimpleStringFunction> word)
    {
        FPassed.resize(FPassed.size() - count);
        FConstants.Add(word.get());
        FPassed.push_back(word.release());
    }

    // The call around the literal at i, from the function two words before it: the function,
    // its brackets and one or two literals become one bound word.
    void BindCall(std::ptrdiff_t i, const TSimpleStringFunction& function)
    {
        const bool twoStrings = KindOf(Ahead(2)) == wkString;
        const bool shaped = IsLeftBracket(FWords[i - 1]) &&
                            (twoStrings ? KindOf(Ahead(1)) == wkComma && IsRightBracket(Ahead(3))
                                        : IsRightBracket(Ahead(1)));
        if (!shaped)
            RaiseStringArguments(&function);
        TExprWord* second = twoStrings ? Ahead(2) : nullptr;
        Replace(twoStrings ? 3 : 1, MakeStringFunction(function, FWords[i], second));
    }

    // The literal at i, the operator after it and the literal after that become one word.
    void BindComparison(std::ptrdiff_t i)
    {
        // Literals around a separator inside a string function's call are surplus arguments
        // of that call, not a comparison.
        if (KindOf(Ahead(1)) == wkComma)
            if (const TSimpleStringFunction* enclosing = EnclosingStringFunction(FWords, i))
                RaiseStringArguments(enclosing);
        TExprWord* right = Ahead(2);
        const std::string operatorName = Ahead(1)->Name;
        Replace(2, std::make_unique<TLogicalStringOper>(operatorName, FWords[i], right));
    }

    const std::span<TExprWord* const> FWords;
    TOCollection<TExprWord>& FConstants;
    // The words already passed, the nearest last.
    std::vector<TExprWord*> FPassed;
};

}  // namespace

std::unique_ptr<TExprCollection> TCustomExpressionParser::Tokenize(std::string_view text)
{
    // The words are cut from the lowered text, which a usual text keeps on the stack.
    engine::TScratchArena<256> arena;
    std::pmr::string lowered(text.size(), '\0', &arena);
    std::ranges::transform(text, lowered.begin(), LowerAZ);
    auto words = std::make_unique<TExprCollection>(UsualWordCount);
    TTokenScanner scanner(Trimmed(lowered), HexPrefix, DecimalMark, Vocabulary);
    do {
        scanner.ScanToken();
        const std::string_view token = scanner.Token();
        if (token.empty())
            continue;
        if (scanner.IsLiteral())
            words->Add(LiteralWord(token, HexPrefix, DecimalMark, Constants));
        else
            words->Add(NamedWord(token, Vocabulary));
    } while (!scanner.AtEnd());
    return words;
}

void TCustomExpressionParser::CheckBrackets(const TExprCollection& words)
{
    int depth = 0;
    for (const TExprWord* word : words.List())
        depth += IsLeftBracket(word) ? 1 : IsRightBracket(word) ? -1 : 0;
    if (depth != 0)
        throw EParserException("Unequal brackets");
}

namespace {

// A vocabulary word looked up the first time it is needed: most texts need none.
class TWordOnDemand {
public:
    TWordOnDemand(const TExpressList& vocabulary, std::string_view name)
        : FVocabulary(vocabulary), FName(name)
    {
    }

    TExprWord* Get()
    {
        if (!FLookedUp) {
            const auto [found, index] = FVocabulary.FindKey(FName);
            FWord = found ? FVocabulary.Items(index) : nullptr;
            FLookedUp = true;
        }
        return FWord;
    }

private:
    const TExpressList& FVocabulary;
    const std::string_view FName;
    TExprWord* FWord = nullptr;
    bool FLookedUp = false;
};

// A literal exponent that the integer power raises to exactly as the general power does:
// written without a decimal mark, and an integer that a 32-bit exponent holds (2^1e-3 and
// 2^4294967297 would otherwise be cut to 2^0 and 2^1).
bool IsIntegerExponent(const TExprWord* word, char decimalMark)
{
    if (!word || typeid(*word) != typeid(TDoubleConstant) ||
        word->Name.find(decimalMark) != std::string::npos)
        return false;
    const double value = static_cast<const TDoubleConstant*>(word)->Value;
    return std::trunc(value) == value && std::fabs(value) <= INT32_MAX;
}

bool TakesPartInStringBinding(const TExprWord* word)
{
    return KindOf(word) == wkString || StringFunction(word);
}

// The pass from the left that folds sign runs and runs of "not", checks each word against
// its neighbours and writes integer powers. The words are rewritten in place: runs only
// shrink the list, so a written word never overtakes the words still to be read.
class TResolvingPass {
public:
    TResolvingPass(TExprCollection& words, const TExpressList& vocabulary, char decimalMark)
        : FWords(words), FIn(words.List()), FNegative(vocabulary, "-@"),
          FPositive(vocabulary, "+@"), FIntegerPower(vocabulary, "^@"), FDecimalMark(decimalMark)
    {
    }

    void Run()
    {
        int kept = 0;
        for (std::size_t at = 0; at < FIn.size();) {
            const TExprWord* before = kept == 0 ? nullptr : FIn[kept - 1];
            const auto [word, next] = ResolveRun(at, before);
            at = next;
            if (!word)
                continue;
            const TExprWord* following = next < FIn.size() ? FIn[next] : nullptr;
            engine::CheckNeighbours(before, word, following);
            FWords.Put(kept++, PowerFor(word, following));
        }
        while (FWords.Count() > kept)
            FWords.Delete(FWords.Count() - 1);
    }

private:
    // What a run starting at a position becomes: the word to keep (none when the run
    // cancels out) and the position after the run.
    struct TRun {
        TExprWord* Word;
        std::size_t Next;
    };

    TRun ResolveRun(std::size_t at, const TExprWord* before)
    {
        if (IsSign(FIn[at]) && IsUnaryPosition(before))
            return SignRun(at);
        if (FIn[at]->Name == "not" && IsNotPosition(before))
            return NotRun(at);
        return {FIn[at], at + 1};
    }

    // Signs in a row become one unary sign, negative for an odd number of "-"; without that
    // word in the vocabulary the first sign stays.
    TRun SignRun(std::size_t at)
    {
        bool negate = FIn[at]->Name == "-";
        std::size_t next = at + 1;
        for (; next < FIn.size() && IsSign(FIn[next]) && IsUnaryPosition(FIn[next - 1]); ++next)
            negate = negate != (FIn[next]->Name == "-");
        TExprWord* sign = negate ? FNegative.Get() : FPositive.Get();
        return {sign ? sign : FIn[at], next};
    }

    // Each "not" of a run cancels the one before it.
    TRun NotRun(std::size_t at)
    {
        std::size_t next = at + 1;
        while (next < FIn.size() && FIn[next]->Name == "not")
            ++next;
        if ((next - at) % 2 == 1)
            return {FIn[at], next};
        // An even run cancels out; at the end nothing is left for it to apply to.
        if (next == FIn.size())
            RaiseMathError("Syntax error: function or operand has too few arguments");
        return {nullptr, next};
    }

    // "^" before a literal integer exponent becomes the integer power, where there is one.
    TExprWord* PowerFor(TExprWord* word, const TExprWord* exponent)
    {
        if (word->Name == "^" && IsIntegerExponent(exponent, FDecimalMark))
            if (TExprWord* power = FIntegerPower.Get())
                return power;
        return word;
    }

    TExprCollection& FWords;
    const std::span<TExprWord* const> FIn;
    TWordOnDemand FNegative;
    TWordOnDemand FPositive;
    TWordOnDemand FIntegerPower;
    const char FDecimalMark;
};

// Binds the string literals of the words, when there are any to bind.
void BindStrings(TExprCollection& words, TOCollection<TExprWord>& constants)
{
    if (std::ranges::none_of(words.List(), TakesPartInStringBinding))
        return;
    const std::vector<TExprWord*> bound = TStringBinder(words.List(), constants).Run();
    words.Clear();
    for (TExprWord* word : bound)
        words.Add(word);
}

}  // namespace

// The passes that check the words and rewrite them for tree building.
void TCustomExpressionParser::CheckAndResolve(TExprCollection& words)
{
    CheckBrackets(words);
    TResolvingPass(words, Vocabulary, DecimalMark).Run();
    BindStrings(words, Constants);
}
