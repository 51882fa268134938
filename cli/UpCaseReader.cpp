/*
 * Reads uppercase amount texts back into cents and two decimals, one text per call. Each reading
 * or error is handed to TConvertedLines, which writes it in the chosen format. CheckUpCase
 * compares one text's reading with an amount and prints the verdict.
 */
#include "UpCaseReader.h"

#include "CalculationLines.h"
#include "calculator/UpCaseReading.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace cli {
namespace {

using Json = nlohmann::ordered_json;

}  // namespace

TUpCaseReader::TUpCaseReader(const TBatchSettings& settings, std::ostream& output,
                             std::ostream& reports)
    : FMaxLineBytes(settings.MaxLineBytes), FLines(settings, output, reports)
{
}

void TUpCaseReader::Calculate(std::string_view text)
{
    // Texts given as arguments are held to the same bound that TInputLines applies to input lines.
    if (text.size() > FMaxLineBytes)
        return RefuseTooLong();
    Json object;
    object["text"] = text;
    // Only EUpCaseTextError becomes a failed line; any other exception leaves this method.
    try {
        const std::int64_t cents = calculator::UpCaseToCents(text);
        const std::string twoDecimals = calculator::CentsToTwoDecimals(cents);
        object["result"] = twoDecimals;
        object["cents"] = cents;
        FLines.Succeed(object, twoDecimals);
    } catch (const calculator::EUpCaseTextError& error) {
        // The object holds only the text at this point, because the result fields are set only
        // after both conversions succeed.
        FLines.Fail(std::move(object), error.what());
    }
}

void TUpCaseReader::RefuseTooLong()
{
    // A refused line was never kept, so its object carries an empty text.
    FLines.Fail({{"text", ""}}, "大写金额有误：长于 " + std::to_string(FMaxLineBytes) +
                                    " 字节（--max-line-bytes），没有读取。");
}

void TUpCaseReader::RefuseOutOfMemory() { FLines.Fail({{"text", ""}}, "内存不足，没有读取。"); }

bool CheckUpCase(std::string_view amount, std::string_view text, std::ostream& output)
{
    try {
        const std::string read = calculator::CentsToTwoDecimals(calculator::UpCaseToCents(text));
        // Plain string equality works because both sides are meant to be in the same two-decimal
        // form, including the locale's decimal separator.
        if (read == amount) {
            output << "相符 / match\n";
            return true;
        }
        output << "不相符：大写金额是 " << read << "，金额是 " << amount
               << " / no match: the text says " << read << ", the amount is " << amount << '\n';
    } catch (const calculator::EUpCaseTextError& error) {
        output << "不相符 / no match: " << error.what() << '\n';
    }
    return false;
}

}  // namespace cli
