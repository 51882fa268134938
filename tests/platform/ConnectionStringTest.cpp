/*
 * Checks the connection-string helpers in both directions. ConnectionStringValue must write each
 * value so that ParseConnectionString reads it back unchanged, adding quotes only when the value
 * needs them. The parser's rules for blanks, quotes and broken entries are pinned to exact results
 * and messages. The mapping between Data Source backslashes and path separators is checked both
 * ways.
 */
#include "platform/ConnectionString.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using platform::ConnectionStringValue;
using platform::ParseConnectionString;

TEST(ConnectionString, EveryValueReadsBackAsWrittenAndPlainOnesStayUnquoted)
{
    struct Case {
        std::string Value;
        std::string Written;
    };
    // Blanks, '=', apostrophes and inner double quotes alone leave a value unquoted. A semicolon,
    // a leading or trailing blank, or a leading quote forces quotes: double ones, unless the value
    // starts with a double quote. The last case has both kinds, so its double quote is doubled:
    // both ' and "; is written as "both ' and "";".
    const Case cases[] = {
        {"/opt/x/database\\DefaultProject.wqtz", "/opt/x/database\\DefaultProject.wqtz"},
        {"/a b/x=y/中文/it's/say \"hi\"", "/a b/x=y/中文/it's/say \"hi\""},
        {"", ""},
        {"/semi;colon", "\"/semi;colon\""},
        {" leading", "\" leading\""},
        {"trailing\t", "\"trailing\t\""},
        {"\"quoted\"", "'\"quoted\"'"},
        {"'single'", "\"'single'\""},
        {"x;Data Source=/elsewhere/evil.wqtz;y=", "\"x;Data Source=/elsewhere/evil.wqtz;y=\""},
        {"both ' and \";", "\"both ' and \"\";\""},
    };
    // Each written value is embedded between two other entries and must come back alone, with
    // Provider and Password unchanged, so a quoted semicolon cannot leak into the neighbouring
    // entries.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(ConnectionStringValue(c.Value), c.Written);
        const auto settings = ParseConnectionString("Provider=P;Data Source=" + c.Written +
                                                    ";Jet OLEDB:Database Password=pw;");
        EXPECT_EQ(settings.DataSource, c.Value);
        EXPECT_EQ(settings.Provider, "P");
        EXPECT_EQ(settings.Password, "pw");
    }
}

TEST(ConnectionString, QuotedValuesMayHaveBlanksAroundThemAndEndTheString)
{
    // Blanks may surround the key, the '=' and the quoted value, and the last entry needs no
    // semicolon. Inside single quotes a doubled apostrophe reads as one: 'a;b''c' gives a;b'c.
    const auto settings = ParseConnectionString("Data Source = 'a;b''c' ; Provider=\"P\"");
    EXPECT_EQ(settings.DataSource, "a;b'c");
    EXPECT_EQ(settings.Provider, "P");
}

TEST(ConnectionString, BrokenQuotingIsAnInvalidEntry)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Provider=P;Data Source=\"/a;b",
         "Invalid connection string entry 'Data Source=\"/a;b': "
         "its quoted value has no closing quote."},
        {"Data Source='/a'b;Provider=P",
         "Invalid connection string entry 'Data Source='/a'b;"
         "Provider=P': text follows its quoted value."},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            ParseConnectionString(text);
            ADD_FAILURE() << "parsed";
        } catch (const platform::EDatabaseError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(ConnectionString, DataSourceBackslashesAreSeparatorsUnlessDoubled)
{
    EXPECT_EQ(platform::DataSourceFileName("C:\\Tools\\database\\x.wqtz"),
              "C:/Tools/database/x.wqtz");
    EXPECT_EQ(platform::DataSourceText("/a\\b/c\\"), "/a\\\\b/c\\\\");
    EXPECT_EQ(platform::DataSourceFileName(platform::DataSourceText("/a\\b/c\\") + "\\d"),
              "/a\\b/c\\/d");
}

}  // namespace
