#include "ChequeDates.h"

#include "calculator/ChequeDate.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace cli {

TChequeDateWriter::TChequeDateWriter(const TBatchSettings& settings, std::ostream& output,
                                     std::ostream& reports)
    : FSettings(settings), FOutput(output), FReports(reports)
{
}

void TChequeDateWriter::Calculate(std::string_view date)
{
    if (date.size() > FSettings.MaxLineBytes)
        return RefuseTooLong();
    try {
        Write(date, calculator::ChequeDateText(date), {});
    } catch (const calculator::EChequeDateError& error) {
        Write(date, {}, error.what());
    }
}

void TChequeDateWriter::RefuseTooLong()
{
    const std::string bound = std::to_string(FSettings.MaxLineBytes);
    Write({}, {},
          "日期长于 " + bound + " 字节（--max-line-bytes），没有读取 / a date longer than " +
              bound + " bytes (--max-line-bytes) is not read");
}

void TChequeDateWriter::RefuseOutOfMemory()
{
    Write({}, {}, "内存不足，没有读取 / out of memory, not read");
}

// A line holds the whole uppercase date or nothing.
void TChequeDateWriter::Write(std::string_view date, const std::string& upCase,
                              const std::string& error)
{
    ++FCount;
    const bool failed = !error.empty();
    FAnyFailed = FAnyFailed || failed;
    if (FSettings.Format == TOutputFormat::Json) {
        nlohmann::ordered_json object;
        object["date"] = date;
        if (failed)
            object["error"] = error;
        else
            object["uppercase"] = upCase;
        FOutput << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                << '\n';
        return;
    }
    FOutput << upCase << '\n';
    if (failed)
        FReports << std::to_string(FCount) + ": " + error + '\n';
}

}  // namespace cli
