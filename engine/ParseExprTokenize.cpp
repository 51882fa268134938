// The first steps of compiling: cutting the text into words, and the syntax checks and
// rewrites that prepare the words for tree building.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <typeinfo>
#include <vector>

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
bool IsConstant(const TExprWord* word) { return word && IsConstantWord(word); }
bool IsSign(const TExprWord* word) { return word->Name == "+" || word->Name == "-"; }

// Where a sign is a prefix: at the start, or after a separator, an opening bracket or a
// two-operand operator.
bool IsUnaryPosition(const TExprWord* before)
{
    return !before || KindOf(before) == wkComma || IsLeftBracket(before) ||
           (before->IsOperator() && before->ArgumentCount() == 2);
}

// A character beyond ASCII that is no word of the language, taken for a variable's name.
bool IsForeignCharacter(const TExprWord* word)
{
    return typeid(*word) == typeid(TGeneratedVariable) &&
           static_cast<unsigned char>(word->Name.front()) >= 0x80;
}

// Two operands in a row; where one is a foreign character, that character is the fault.
[[noreturn]] void RaiseTwoOperands(const TExprWord* word, const TExprWord* next)
{
    for (const TExprWord* operand : {word, next})
        if (IsForeignCharacter(operand))
            RaiseMathError(operand->Name + " is an unknown character");
    RaiseMathError(word->Name + " two space limited variables/constants");
}

// The checks that look at the neighbours of a word, in their order.
void CheckNeighbours(const TExprWord* word, const TExprWord* before, const TExprWord* next)
{
    if (IsConstant(word) && IsConstant(next))
        RaiseTwoOperands(word, next);
    if (next && typeid(*word) == typeid(TGeneratedVariable) && IsLeftBracket(next))
        RaiseMathError(word->Name + " is an unknown function");
    if (IsLeftBracket(word) && (!next || IsRightBracket(next)))
        RaiseMathError("Empty brackets ()");
    if (IsRightBracket(word) && IsLeftBracket(next))
        RaiseMathError("Missing operand between )(");
    if (IsRightBracket(word) && IsConstant(next))
        RaiseMathError("Missing operand between ) and constant/variable");
    if (IsLeftBracket(word) && IsConstant(before))
        RaiseMathError("Missing operand between constant/variable and (");
}

const TSimpleStringFunction* StringFunction(const TExprWord* word)
{
    return word->EvalRoutine == StringFunctionRoutine
               ? dynamic_cast<const TSimpleStringFunction*>(word)
               : nullptr;
}

// A string function is always called with one or two string literals.
void RejectUnbound(const TExprWord* word)
{
    if (const TSimpleStringFunction* function = StringFunction(word);
        function && !function->FirstArg)
        RaiseMathError(word->Name + " takes one or two string arguments");
}

// The string function whose call's brackets enclose the word at `at`, if any.
const TSimpleStringFunction* EnclosingStringFunction(const std::vector<TExprWord*>& words,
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

// Binds string literals, from the right: a string function's call becomes one bound word,
// and two literals around an operator become one comparison word.
std::vector<TExprWord*> BindStrings(const std::vector<TExprWord*>& words,
                                    TOCollection<TExprWord>& constants)
{
    if (words.empty())
        return {};
    // The words already passed, the nearest last: the word at i + k is Ahead(k).
    std::vector<TExprWord*> passed;
    passed.reserve(words.size());
    passed.push_back(words.back());
    RejectUnbound(words.back());
    const auto ahead = [&passed](std::size_t k) -> TExprWord* {
        return k <= passed.size() ? passed[passed.size() - k] : nullptr;
    };
    const auto keep = [&constants](std::unique_ptr<TSimpleStringFunction> word) {
        constants.Add(word.get());
        return word.release();
    };

    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(words.size()) - 2; i >= 0; --i) {
        TExprWord* word = words[i];
        if (KindOf(word) == wkString) {
            const TSimpleStringFunction* function = i >= 2 ? StringFunction(words[i - 2]) : nullptr;
            const bool secondString = KindOf(ahead(2)) == wkString;
            if (function) {
                const bool shaped =
                    IsLeftBracket(words[i - 1]) &&
                    (secondString ? KindOf(ahead(1)) == wkComma && IsRightBracket(ahead(3))
                                  : IsRightBracket(ahead(1)));
                if (!shaped)
                    RaiseMathError(function->Name + " takes one or two string arguments");
                TExprWord* second = secondString ? ahead(2) : nullptr;
                passed.resize(passed.size() - (secondString ? 3 : 1));
                passed.push_back(keep(MakeStringFunction(*function, word, second)));
                i -= 2;
                continue;
            }
            if (secondString) {
                // Literals around a separator inside a string function's call are surplus
                // arguments of that call, not a comparison.
                if (KindOf(ahead(1)) == wkComma)
                    if (const TSimpleStringFunction* enclosing = EnclosingStringFunction(words, i))
                        RaiseMathError(enclosing->Name + " takes one or two string arguments");
                TExprWord* right = ahead(2);
                const std::string operatorName = ahead(1)->Name;
                passed.resize(passed.size() - 2);
                passed.push_back(
                    keep(std::make_unique<TLogicalStringOper>(operatorName, word, right)));
                continue;
            }
        }
        RejectUnbound(word);
        passed.push_back(word);
    }
    std::reverse(passed.begin(), passed.end());
    return passed;
}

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

}  // namespace

// One pass from the left, checking each word against its neighbours and rewriting sign
// runs, runs of "not" and integer powers. The words are rewritten in place: runs only
// shrink the list, so a written word never overtakes the words still to be read.
void TCustomExpressionParser::CheckAndResolve(TExprCollection& words)
{
    CheckBrackets(words);
    TWordOnDemand negative(Vocabulary, "-@");
    TWordOnDemand positive(Vocabulary, "+@");
    TWordOnDemand integerPower(Vocabulary, "^@");

    const std::span<TExprWord* const> in = words.List();
    int kept = 0;
    bool bindsStrings = false;
    for (std::size_t at = 0; at < in.size();) {
        TExprWord* word = in[at];
        const TExprWord* before = kept == 0 ? nullptr : in[kept - 1];
        std::size_t next = at + 1;
        if (IsSign(word) && IsUnaryPosition(before)) {
            bool negate = word->Name == "-";
            for (; next < in.size() && IsSign(in[next]) && IsUnaryPosition(in[next - 1]); ++next)
                negate = negate != (in[next]->Name == "-");
            if (TExprWord* sign = negate ? negative.Get() : positive.Get())
                word = sign;
        } else if (word->Name == "not" &&
                   (!before || IsLeftBracket(before) || before->IsOperator())) {
            while (next < in.size() && in[next]->Name == "not")
                ++next;
            if ((next - at) % 2 == 0) {
                // An even run cancels out; at the end nothing is left for it to apply to.
                if (next == in.size())
                    RaiseMathError("Syntax error: function or operand has too few arguments");
                at = next;
                continue;
            }
        }
        const TExprWord* following = next < in.size() ? in[next] : nullptr;
        CheckNeighbours(word, before, following);
        if (word->Name == "^" && IsIntegerExponent(following, DecimalMark) && integerPower.Get())
            word = integerPower.Get();
        bindsStrings = bindsStrings || TakesPartInStringBinding(word);
        words.Put(kept++, word);
        at = next;
    }
    while (words.Count() > kept)
        words.Delete(words.Count() - 1);
    if (!bindsStrings)
        return;

    const std::vector<TExprWord*> bound =
        BindStrings(std::vector<TExprWord*>(words.List().begin(), words.List().end()), Constants);
    words.Clear();
    for (TExprWord* word : bound)
        words.Add(word);
}
