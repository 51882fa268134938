/*
 * Each call to Succeed or Fail counts one input line and writes exactly one output line, in the
 * format chosen by the settings. In the text format, failed lines also get a numbered report on a
 * separate stream, so output lines stay aligned with the input.
 */
#include "ConvertedLines.h"

#include <ostream>

namespace cli {

TConvertedLines::TConvertedLines(const TBatchSettings& settings, std::ostream& output,
                                 std::ostream& reports)
    : FFormat(settings.Format), FOutput(output), FReports(reports)
{
}

void TConvertedLines::Succeed(const nlohmann::ordered_json& object, std::string_view text)
{
    // Counted before writing, so that a failure's number is its line's position among all lines:
    // if the third line fails after two successes, the report reads "3: …".
    ++FCount;
    if (FFormat == TOutputFormat::Json)
        return WriteJson(object);
    FOutput << text << '\n';
}

void TConvertedLines::Fail(nlohmann::ordered_json object, const std::string& error)
{
    ++FCount;
    FAnyFailed = true;
    if (FFormat == TOutputFormat::Json) {
        object["error"] = error;
        return WriteJson(object);
    }
    FOutput << '\n';
    FReports << std::to_string(FCount) + ": " + error + '\n';
}

void TConvertedLines::WriteJson(const nlohmann::ordered_json& object)
{
    // Compact on one line; invalid UTF-8 in a text is replaced instead of making dump throw, so a
    // line with bad bytes still gets its object.
    FOutput << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << '\n';
}

}  // namespace cli
