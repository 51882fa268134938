/*
 * Builds the CSV text in memory: the byte-order mark, the header record, then each entry's four
 * fields through AppendRecord and AppendField.
 */
#include "TapeCsv.h"

#include <initializer_list>
#include <string_view>

namespace calculator {
namespace {

void AppendField(std::string& csv, std::string_view field)
{
    // A field without these characters is written bare; otherwise it is quoted and each quote
    // doubled, so a"b gives "a""b".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        csv += field;
        return;
    }
    csv += '"';
    for (const char c : field) {
        if (c == '"')
            csv += '"';
        csv += c;
    }
    csv += '"';
}

void AppendRecord(std::string& csv, std::initializer_list<std::string_view> fields)
{
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first)
            csv += ',';
        first = false;
        AppendField(csv, field);
    }
    // Every record, the last included, ends with CR LF.
    csv += "\r\n";
}

}  // namespace

std::string TapeCsv(const std::vector<TTapeEntry>& entries)
{
    std::string csv = "\xEF\xBB\xBF";
    AppendRecord(csv, {"时间", "表达式", "小写金额", "大写金额"});
    for (const TTapeEntry& entry : entries)
        AppendRecord(csv, {entry.When, entry.Expression, entry.Result, entry.UpCase});
    return csv;
}

}  // namespace calculator
