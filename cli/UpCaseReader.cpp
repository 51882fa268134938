#include "UpCaseReader.h"

#include "CalculationLines.h"
#include "calculator/UpCaseReading.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace cli {
namespace {

using Json = nlohmann::ordered_json;

}  // namespace

TUpCaseReader::TUpCaseReader(const TBatchSettings& settings, std::ostream& output,
                             std::ostream& reports)
    : FSettings(settings), FOutput(output), FReports(reports)
{
}

void TUpCaseReader::Calculate(std::string_view text)
{
    if (text.size() > FSettings.MaxLineBytes)
        return RefuseTooLong();
    try {
        Write(text, calculator::UpCaseToCents(text), {});
    } catch (const calculator::EUpCaseTextError& error) {
        Write(text, std::nullopt, error.what());
    }
}

void TUpCaseReader::RefuseTooLong()
{
    Write({}, std::nullopt,
          "大写金额有误：长于 " + std::to_string(FSettings.MaxLineBytes) +
              " 字节（--max-line-bytes），没有读取。");
}

void TUpCaseReader::RefuseOutOfMemory() { Write({}, std::nullopt, "内存不足，没有读取。"); }

void TUpCaseReader::Write(std::string_view text, std::optional<std::int64_t> cents,
                          const std::string& error)
{
    ++FCount;
    FAnyFailed = FAnyFailed || !cents;
    if (FSettings.Format == TOutputFormat::Json) {
        Json object;
        object["text"] = text;
        if (cents) {
            object["result"] = calculator::CentsToTwoDecimals(*cents);
            object["cents"] = *cents;
        } else {
            object["error"] = error;
        }
        FOutput << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        return;
    }
    FOutput << (cents ? calculator::CentsToTwoDecimals(*cents) : std::string()) << '\n';
    if (!cents)
        FReports << std::to_string(FCount) + ": " + error + '\n';
}

bool CheckUpCase(std::string_view amount, std::string_view text, std::ostream& output)
{
    try {
        const std::string read = calculator::CentsToTwoDecimals(calculator::UpCaseToCents(text));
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
