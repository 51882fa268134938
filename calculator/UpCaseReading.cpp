#include "UpCaseReading.h"

#include "platform/LocaleSeparators.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace calculator {
namespace {

constexpr std::u32string_view Numerals = U"零壹贰叁肆伍陆柒捌玖";
constexpr std::u32string_view GroupUnits = U"拾佰仟";  // ranks 1 to 3 within a group
constexpr std::u32string_view GroupMarkers = U"万亿元圆";
// Every character an uppercase amount may hold somewhere.
constexpr std::u32string_view AmountCharacters =
    U"零壹贰叁肆伍陆柒捌玖拾佰仟万亿元圆角分整正人民币负";
constexpr int Jiao = -1;  // positions below the yuan digit
constexpr int Fen = -2;
constexpr std::size_t NoIndex = std::u32string_view::npos;

// A written non-zero digit: its value, its position (0 is the yuan digit, 4 the 万 digit,
// 8 the 亿 digit, 12 the 万亿 digit, -1 角, -2 分), whether a 零 came before it, and where
// it stands in the text.
struct TWrittenDigit {
    int Digit = 0;
    int Position = 0;
    bool AfterZero = false;
    std::size_t Index = 0;
};

struct TCharacter {
    char32_t Code;     // traditional forms folded into the simplified ones
    std::string Utf8;  // as written, for the messages
};

// The traditional forms of the characters whose simplified forms differ; the reading works on
// the simplified ones.
constexpr std::u32string_view TraditionalForms = U"貳參陸萬億圓幣負";
constexpr std::u32string_view SimplifiedForms = U"贰叁陆万亿圆币负";

char32_t Simplified(char32_t code)
{
    const std::size_t traditional = TraditionalForms.find(code);
    return traditional == NoIndex ? code : SimplifiedForms[traditional];
}

// The character whose UTF-8 form starts at `at`; nothing for a stray or missing continuation
// byte, an overlong form, a surrogate or a code beyond U+10FFFF.
std::optional<TCharacter> DecodeAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC0 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF8 ? 4
                                             : 0;
    if (length == 0 || at + length > text.size())
        return std::nullopt;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = code << 6 | (next & 0x3F);
    }
    static constexpr std::array<char32_t, 5> LeastOfLength = {0, 0, 0x80, 0x800, 0x10000};
    if (code < LeastOfLength[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return TCharacter{Simplified(code), std::string(text.substr(at, length))};
}

std::vector<TCharacter> Characters(std::string_view text)
{
    std::vector<TCharacter> characters;
    for (std::size_t at = 0; at < text.size();) {
        std::optional<TCharacter> character = DecodeAt(text, at);
        if (!character) {
            const std::string byte = std::to_string(at + 1);
            throw EUpCaseTextError("大写金额有误：第 " + byte +
                                   " 个字节不是有效的 UTF-8 文本 / not valid UTF-8 at byte " +
                                   byte);
        }
        at += character->Utf8.size();
        characters.push_back(std::move(*character));
    }
    return characters;
}

class TReader {
public:
    explicit TReader(std::string_view text) : FText(Characters(text)) {}

    std::int64_t Cents()
    {
        CheckCharacters();
        SkipPrefix(U"人民币");
        const bool negative = SkipPrefix(U"负");
        FBodyStart = FAt;
        if (ReadZeroAmount())
            return 0;
        ReadYuan();
        ReadFraction();
        if (FDigits.empty())
            Fail(NoIndex, "没有金额");
        CheckZeros();
        std::int64_t cents = 0;
        for (const TWrittenDigit& written : FDigits)
            cents += written.Digit * PowerOfTen(written.Position + 2);
        return negative ? -cents : cents;
    }

private:
    [[noreturn]] void Fail(std::size_t index, const std::string& reason) const
    {
        if (index >= FText.size())
            throw EUpCaseTextError("大写金额有误：" + reason + "。");
        throw EUpCaseTextError("大写金额有误：第 " + std::to_string(index + 1) + " 个字“" +
                               FText[index].Utf8 + "”" + reason + "。");
    }

    static std::int64_t PowerOfTen(int exponent)
    {
        std::int64_t power = 1;
        while (exponent-- > 0)
            power *= 10;
        return power;
    }

    // A character that no uppercase amount holds (十 for 拾) is the fault wherever it stands.
    void CheckCharacters() const
    {
        for (std::size_t k = 0; k < FText.size(); ++k)
            if (AmountCharacters.find(FText[k].Code) == NoIndex)
                Fail(k, "不是大写金额用字");
    }

    bool AtEnd() const { return FAt >= FText.size(); }
    char32_t Peek() const { return AtEnd() ? U'\0' : FText[FAt].Code; }
    bool Is(std::u32string_view set) const
    {
        return !AtEnd() && set.find(Peek()) != std::u32string_view::npos;
    }

    bool SkipPrefix(std::u32string_view prefix)
    {
        for (std::size_t k = 0; k < prefix.size(); ++k)
            if (FAt + k >= FText.size() || FText[FAt + k].Code != prefix[k])
                return false;
        FAt += prefix.size();
        return true;
    }

    // 零元整 (or 正) alone is zero.
    bool ReadZeroAmount()
    {
        if (!SkipPrefix(U"零元") && !SkipPrefix(U"零圆"))
            return false;
        if (AtEnd())
            Fail(FAt, "“元”之后缺少“整”");
        if (!Is(U"整正"))
            Fail(FBodyStart, "不能开头");
        ++FAt;
        if (!AtEnd())
            Fail(FAt, "在零元整之后多余");
        return true;
    }

    // A 零 before the next digit; none may follow another, and none opens the amount.
    bool ReadZero()
    {
        if (Peek() != U'零')
            return false;
        if (FAt == FBodyStart)
            Fail(FAt, "不能开头");
        if (FAt + 1 < FText.size() && FText[FAt + 1].Code == U'零')
            Fail(FAt + 1, "重复：连续的零只写一个");
        ++FAt;
        if (AtEnd())
            Fail(FAt - 1, "之后缺少数字");
        if (!Is(Numerals))
            Fail(FAt, "放错了位置：零之后应是数字");
        return true;
    }

    // The yuan part, group by group up to 元; an amount below one yuan has none.
    void ReadYuan()
    {
        const auto isYuan = [](const TCharacter& c) { return c.Code == U'元' || c.Code == U'圆'; };
        if (std::none_of(FText.begin() + static_cast<std::ptrdiff_t>(FAt), FText.end(), isYuan))
            return;
        std::u32string markers;  // 万, 亿 and 元 in the order they close their groups
        std::vector<TWrittenDigit> group;
        while (!AtEnd()) {
            if (ReadRankedDigit(group))
                continue;
            if (ReadMarker(group, markers) == U'元')
                return PlaceGroups(markers);
        }
        Fail(FAt, group.empty() && markers.empty() ? "没有金额" : "缺少“元”");
    }

    // A digit with its 拾, 佰 or 仟 joins the group. A digit without one must stand before the
    // group's marker: it joins the group too, and false says the marker comes next, as it
    // does when there is no digit.
    bool ReadRankedDigit(std::vector<TWrittenDigit>& group)
    {
        const bool afterZero = ReadZero();
        const std::size_t digitIndex = FAt;
        const int digit = ReadYuanDigit();
        if (digit == 0)
            return false;
        const std::size_t rank = GroupUnits.find(Peek());
        if (rank == NoIndex) {
            if (!Is(GroupMarkers)) {
                const bool unitMissing = AtEnd() || Is(Numerals);
                Fail(unitMissing ? digitIndex : FAt, unitMissing ? "缺少单位" : "放错了位置");
            }
            group.push_back({digit, 0, afterZero, digitIndex});
            return false;
        }
        const int position = static_cast<int>(rank) + 1;
        if (!group.empty() && group.back().Position <= position)
            Fail(FAt, "次序不对");
        group.push_back({digit, position, afterZero, digitIndex});
        ++FAt;
        return true;
    }

    // A numeral, or 拾 at the head standing for 壹拾 (it stays to be read as the unit too);
    // 0 for neither.
    int ReadYuanDigit()
    {
        if (Is(Numerals)) {
            const auto digit = static_cast<int>(Numerals.find(Peek()));
            ++FAt;
            return digit;
        }
        return Peek() == U'拾' && FAt == FBodyStart ? 1 : 0;
    }

    // The 万, 亿 or 元 (圆) that closes the group; returns it, 圆 as 元.
    char32_t ReadMarker(std::vector<TWrittenDigit>& group, std::u32string& markers)
    {
        if (!Is(GroupMarkers))
            Fail(FAt, "放错了位置");
        const char32_t marker = Peek() == U'圆' ? U'元' : Peek();
        CloseGroup(group, markers, marker);
        ++FAt;
        return marker;
    }

    void CloseGroup(std::vector<TWrittenDigit>& group, std::u32string& markers, char32_t marker)
    {
        // Only 元 may close an empty group, and 亿 right after the 万 of 万亿.
        const bool mayBeEmpty =
            (marker == U'元' && !markers.empty()) || (marker == U'亿' && markers == U"万");
        if (group.empty() && !mayBeEmpty)
            Fail(FAt, "之前缺少数字");
        markers += marker;
        static constexpr std::array<std::u32string_view, 6> Orders = {
            U"元", U"万元", U"亿元", U"亿万元", U"万亿元", U"万亿万元"};
        bool ordered = false;
        for (const std::u32string_view order : Orders)
            ordered = ordered || order.starts_with(markers);
        if (!ordered)
            Fail(FAt, "次序不对");
        for (const TWrittenDigit& written : group) {
            FDigits.push_back(written);
            FGroupOf.push_back(markers.size() - 1);
        }
        group.clear();
    }

    // Each group's offset follows from the markers after it: 万 before a 亿 is 万亿.
    void PlaceGroups(const std::u32string& markers)
    {
        for (std::size_t k = 0; k < FDigits.size(); ++k) {
            const std::size_t group = FGroupOf[k];
            const char32_t marker = markers[group];
            const bool yiFollows = markers.find(U'亿', group + 1) != std::u32string::npos;
            const int offset = marker == U'元' ? 0 : marker == U'亿' ? 8 : yiFollows ? 12 : 4;
            if (offset == 12 && FDigits[k].Position > 0)
                Fail(FDigits[k].Index, "超出范围：金额最大为 9999999999999.99 元");
            FDigits[k].Position += offset;
        }
        FYuanWritten = true;
    }

    // 角 and 分 after 元, or alone below one yuan; 整 or 正 after 元 or 角.
    void ReadFraction()
    {
        if (FYuanWritten && AtEnd())
            Fail(FAt, "“元”之后缺少“整”");
        if (FYuanWritten && SkipZheng())
            return ExpectEnd();
        if (!AtEnd() && ReadFractionDigit(Jiao) == Jiao && !SkipZheng() && !AtEnd())
            ReadFractionDigit(Fen);
        ExpectEnd();
    }

    bool SkipZheng()
    {
        if (!Is(U"整正"))
            return false;
        ++FAt;
        return true;
    }

    // A digit of 角 or 分 with its unit, after a 零 where one stands: 分 where 角 may stand,
    // only 分 where 角 has been. Returns the position read.
    int ReadFractionDigit(int highest)
    {
        const bool afterZero = ReadZero();
        const std::size_t digitIndex = FAt;
        if (!Is(Numerals))
            Fail(FAt, Is(U"整正") ? "放错了位置" : Is(U"角分") ? "之前缺少数字" : "不是这里的用字");
        const auto digit = static_cast<int>(Numerals.find(Peek()));
        ++FAt;
        if (!FYuanWritten && Is(U"拾佰仟万亿"))
            Fail(NoIndex, "缺少“元”");
        const bool unitFits = Peek() == U'分' || (highest == Jiao && Peek() == U'角');
        if (!unitFits)
            Fail(AtEnd() ? digitIndex : FAt, AtEnd() ? "缺少单位" : "放错了位置");
        const int position = Peek() == U'角' ? Jiao : Fen;
        FDigits.push_back({digit, position, afterZero, digitIndex});
        ++FAt;
        return position;
    }

    void ExpectEnd() const
    {
        if (!AtEnd())
            Fail(FAt, "放错了位置：金额已经结束");
    }

    // Between two written digits, a gap of zero digits takes one 零, which may be left out
    // where the gap takes in the 亿, 万 or 元 digit and ends before a 仟 or 角 digit.
    static bool ZeroOptional(int higher, int lower)
    {
        const auto spans = [&](int position) { return lower < position && position < higher; };
        const bool markerInGap = spans(0) || spans(4) || spans(8);
        const bool beforeThousandsOrJiao = lower == 3 || lower == 7 || lower == 11 || lower == Jiao;
        return markerInGap && beforeThousandsOrJiao;
    }

    void CheckZeros() const
    {
        for (std::size_t k = 1; k < FDigits.size(); ++k) {
            const TWrittenDigit& before = FDigits[k - 1];
            const TWrittenDigit& written = FDigits[k];
            const bool gap = before.Position - written.Position > 1;
            if (written.AfterZero && !gap)
                Fail(written.Index - 1, "多余：两位之间没有零");
            if (!written.AfterZero && gap && !ZeroOptional(before.Position, written.Position))
                Fail(written.Index, "之前缺少“零”");
        }
    }

    const std::vector<TCharacter> FText;
    std::size_t FAt = 0;
    std::size_t FBodyStart = 0;
    bool FYuanWritten = false;
    std::vector<TWrittenDigit> FDigits;  // highest position first
    std::vector<std::size_t> FGroupOf;   // the group of each yuan digit, by its marker
};

}  // namespace

std::int64_t UpCaseToCents(std::string_view text) { return TReader(text).Cents(); }

std::string CentsToTwoDecimals(std::int64_t cents)
{
    const std::uint64_t magnitude = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : cents;
    std::string text = cents < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += platform::DecimalSeparator();
    if (magnitude % 100 < 10)
        text += '0';
    text += std::to_string(magnitude % 100);
    return text;
}

}  // namespace calculator
