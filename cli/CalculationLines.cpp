/*
 * Forms the texts that the command-line calculator writes for one calculation: a tab-separated
 * result line and a numbered report line for the text format, or one JSON object on a single line.
 * The object is an ordered_json, so its keys come out in the order they are set, and a text that
 * was not formed leaves its key out.
 */
#include "CalculationLines.h"

#include "platform/FormatFloat.h"

#include <nlohmann/json.hpp>

namespace cli {
namespace {

using calculator::TCalculation;
using calculator::TReportKind;
using Json = nlohmann::ordered_json;

void AddIfFormed(Json& object, const char* key, const std::optional<std::string>& text)
{
    if (text)
        object[key] = *text;
}

Json ErrorObject(const TCalculation& calculation)
{
    Json error;
    error["kind"] = calculation.Report == TReportKind::Warning ? "warning" : "error";
    error["message"] = calculation.Message;
    if (calculation.Report == TReportKind::Error)
        error["details"] = calculation.Details;
    return error;
}

}  // namespace

std::string TooLongDetails(std::size_t maxLineBytes)
{
    return "The expression is longer than " + std::to_string(maxLineBytes) +
           " bytes (--max-line-bytes) and was not calculated";
}

void AppendResultLine(std::string& line, const TCalculation& calculation)
{
    if (calculation.Report != TReportKind::None)
        return;
    // A calculation without a report is taken to carry both the two-decimal and the uppercase
    // text; both are dereferenced unchecked.
    line += *calculation.ResultText;
    line += '\t';
    line += *calculation.UpCaseText;
}

std::string ReportLine(std::size_t number, const TCalculation& calculation)
{
    std::string line = std::to_string(number) + ": " + calculation.Message;
    if (!calculation.Details.empty())
        line += ' ' + calculation.Details;
    return line;
}

std::string JsonLine(std::optional<std::string_view> expression, const TCalculation& calculation)
{
    Json object;
    if (expression)
        object["expression"] = *expression;
    AddIfFormed(object, "text", calculation.ValueText);
    AddIfFormed(object, "result", calculation.ResultText);
    if (calculation.ResultText)
        if (const auto cents = platform::TwoDecimalsCents(*calculation.ResultText))
            object["cents"] = *cents;
    AddIfFormed(object, "uppercase", calculation.UpCaseText);
    if (calculation.Report != TReportKind::None)
        object["error"] = ErrorObject(calculation);
    // An indent of -1 gives one line; with ensure_ascii false, non-ASCII text stays UTF-8, and the
    // replace handler writes invalid bytes as U+FFFD instead of throwing.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace cli
