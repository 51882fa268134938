#include "CalculationLines.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>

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

// The two-decimal text as cents: its digits without the separator. A result in exponent
// form has no such digits.
std::optional<std::int64_t> Cents(const std::string& result)
{
    std::string digits;
    for (const char c : result)
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == 'E')
            return std::nullopt;
    std::int64_t cents = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), cents);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return result.starts_with('-') ? -cents : cents;
}

}  // namespace

std::string TooLongDetails(std::size_t maxLineBytes)
{
    return "The expression is longer than " + std::to_string(maxLineBytes) +
           " bytes (--max-line-bytes) and was not calculated";
}

std::string ResultLine(const TCalculation& calculation)
{
    if (calculation.Report != TReportKind::None)
        return {};
    return *calculation.ResultText + '\t' + *calculation.UpCaseText;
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
        if (const auto cents = Cents(*calculation.ResultText))
            object["cents"] = *cents;
    AddIfFormed(object, "uppercase", calculation.UpCaseText);
    if (calculation.Report != TReportKind::None)
        object["error"] = ErrorObject(calculation);
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace cli
