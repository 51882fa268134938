/*
 * Writes the date of a bill in uppercase numerals. The numeric overload checks the date against
 * the Gregorian calendar and builds the text. The YYYY-MM-DD overload reads the three numbers with
 * ReadNumber and ReadSeparator, then passes them on. Either one raises EChequeDateError, so a
 * caller catches one type for unreadable and nonexistent dates alike.
 */
#include "ChequeDate.h"

#include <array>
#include <charconv>
#include <chrono>

namespace calculator {
namespace {

constexpr std::array<std::string_view, 10> Numerals = {"零", "壹", "贰", "叁", "肆",
                                                       "伍", "陆", "柒", "捌", "玖"};

// A month or day, 1 to 31, with 零 before it where asked; the tens of 11 to 19 as 壹拾.
std::string Numbered(unsigned number, bool zeroBefore)
{
    // Months and days stay within 1 to 31, so tens is 0 to 3 and both digits index Numerals within
    // range: 15 gives 壹拾伍, and 20 gives 贰拾 with no ones digit.
    const unsigned tens = number / 10;
    const unsigned ones = number % 10;
    std::string text(zeroBefore ? Numerals[0] : "");
    if (tens > 0)
        text.append(Numerals[tens]).append("拾");
    if (ones > 0)
        text.append(Numerals[ones]);
    return text;
}

// 零 before months 1, 2 and 10, and before days 1 to 10, 20 and 30.
std::string Month(unsigned month) { return Numbered(month, month <= 2 || month == 10); }
std::string Day(unsigned day) { return Numbered(day, day <= 10 || day % 10 == 0); }

[[noreturn]] void RaiseNoSuchDate(std::string_view written)
{
    const std::string date(written);
    throw EChequeDateError("没有这个日期：" + date + " / no such date: " + date);
}

// The number written in exactly `digits` digits at the start of the text, which it leaves.
bool ReadNumber(std::string_view& text, std::size_t digits, int& number)
{
    if (text.size() < digits)
        return false;
    // The end must land exactly after `digits` characters, so a text such as "20a6" or "7-01"
    // fails rather than yielding the number at its start.
    const auto [end, error] = std::from_chars(text.data(), text.data() + digits, number);
    if (error != std::errc() || end != text.data() + digits)
        return false;
    text.remove_prefix(digits);
    return true;
}

bool ReadSeparator(std::string_view& text)
{
    if (!text.starts_with('-'))
        return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::string ChequeDateText(int year, unsigned month, unsigned day)
{
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    // ok() checks the month, and the day against that month's length with leap years included, so
    // 2025-02-29 fails while 2024-02-29 passes. The year bound also keeps the year within the four
    // digits the padding below assumes.
    if (year < 1 || year > 9999 || !date.ok())
        RaiseNoSuchDate(std::to_string(year) + "-" + std::to_string(month) + "-" +
                        std::to_string(day));
    std::string digits = std::to_string(year);
    digits.insert(0, 4 - digits.size(), '0');  // the year as the date writes it, four digits
    std::string text;
    for (const char digit : digits)
        text.append(Numerals[digit - '0']);
    return text + "年" + Month(month) + "月" + Day(day) + "日";
}

std::string ChequeDateText(std::string_view isoDate)
{
    std::string_view rest = isoDate;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!ReadNumber(rest, 4, year) || !ReadSeparator(rest) || !ReadNumber(rest, 2, month) ||
        !ReadSeparator(rest) || !ReadNumber(rest, 2, day) || !rest.empty()) {
        const std::string written(isoDate);
        throw EChequeDateError("日期应写作 YYYY-MM-DD：" + written +
                               " / a date is written YYYY-MM-DD: " + written);
    }
    try {
        return ChequeDateText(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    } catch (const EChequeDateError&) {
        // The inner message names the numbers as re-formed, 2026-2-30; raising again names the
        // date as it was written, 2026-02-30.
        RaiseNoSuchDate(isoDate);
    }
}

}  // namespace calculator
