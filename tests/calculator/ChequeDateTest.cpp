/*
 * Checks ChequeDateText on YYYY-MM-DD strings. Valid dates come back in the uppercase form a bill
 * needs. Anything else throws EChequeDateError, whose message repeats the input in Chinese and
 * English. Two kinds of refusal are told apart: a well-formed date the calendar lacks, and a
 * string that is not four digits, two digits and two digits joined by hyphens.
 */
#include "calculator/ChequeDate.h"

#include <gtest/gtest.h>

namespace calculator {
namespace {

// The banks' rules: 零 before months 1, 2 and 10 and before days 1 to 10, 20 and 30; 壹 before
// days 11 to 19; the year digit by digit.
TEST(ChequeDate, WritesMonthsAndDaysWithTheirGuardingNumerals)
{
    struct Case {
        const char* Date;
        const char* Text;
    };
    // The cases cover each guard-numeral rule and the boundaries between them, plus a leap day, a
    // year of 2000 with its inner zeros, and a year with leading zeros.
    const Case cases[] = {
        {"2026-01-15", "贰零贰陆年零壹月壹拾伍日"},   {"2026-10-20", "贰零贰陆年零壹拾月零贰拾日"},
        {"2026-12-31", "贰零贰陆年壹拾贰月叁拾壹日"}, {"2026-02-01", "贰零贰陆年零贰月零壹日"},
        {"2026-03-10", "贰零贰陆年叁月零壹拾日"},     {"2026-11-30", "贰零贰陆年壹拾壹月零叁拾日"},
        {"2026-09-11", "贰零贰陆年玖月壹拾壹日"},     {"2026-04-19", "贰零贰陆年肆月壹拾玖日"},
        {"2026-05-21", "贰零贰陆年伍月贰拾壹日"},     {"2024-02-29", "贰零贰肆年零贰月贰拾玖日"},
        {"2000-06-09", "贰零零零年陆月零玖日"},       {"0001-07-08", "零零零壹年柒月零捌日"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChequeDateText(c.Date), c.Text) << c.Date;
}

TEST(ChequeDate, RefusesDatesThatDoNotExistOrCannotBeRead)
{
    struct Case {
        const char* Date;
        const char* Message;
    };
    // Century years follow the Gregorian rule, so 1900 has no leap day. Year 0000, month 00 and a
    // day 31 in a thirty-day month are calendar errors. A missing leading zero, another separator,
    // trailing text, a sign or an empty string are layout errors.
    const Case cases[] = {
        {"2026-02-29", "没有这个日期：2026-02-29 / no such date: 2026-02-29"},
        {"1900-02-29", "没有这个日期：1900-02-29 / no such date: 1900-02-29"},
        {"2026-13-01", "没有这个日期：2026-13-01 / no such date: 2026-13-01"},
        {"2026-04-31", "没有这个日期：2026-04-31 / no such date: 2026-04-31"},
        {"2026-00-10", "没有这个日期：2026-00-10 / no such date: 2026-00-10"},
        {"0000-01-01", "没有这个日期：0000-01-01 / no such date: 0000-01-01"},
        {"2026-1-15", "日期应写作 YYYY-MM-DD：2026-1-15 / a date is written YYYY-MM-DD: 2026-1-15"},
        {"2026/01/15",
         "日期应写作 YYYY-MM-DD：2026/01/15 / a date is written YYYY-MM-DD: 2026/01/15"},
        {"2026-01-15x",
         "日期应写作 YYYY-MM-DD：2026-01-15x / a date is written YYYY-MM-DD: 2026-01-15x"},
        {"+026-01-15",
         "日期应写作 YYYY-MM-DD：+026-01-15 / a date is written YYYY-MM-DD: +026-01-15"},
        {"", "日期应写作 YYYY-MM-DD： / a date is written YYYY-MM-DD: "},
    };
    for (const Case& c : cases) {
        try {
            ChequeDateText(c.Date);
            // Reached only when nothing was thrown, so an accepted bad date fails the test instead
            // of passing silently.
            ADD_FAILURE() << c.Date << " was accepted";
        } catch (const EChequeDateError& error) {
            // EXPECT_STREQ compares the C strings by content, not by pointer.
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

}  // namespace
}  // namespace calculator
