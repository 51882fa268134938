/*
 * Turns each date into its uppercase cheque text and hands the date's JSON object to FLines,
 * either as a success with that text or as a failure with a message.
 */
#include "ChequeDates.h"

#include "calculator/ChequeDate.h"

#include <string>
#include <utility>

namespace cli {

TChequeDateWriter::TChequeDateWriter(const TBatchSettings& settings, std::ostream& output,
                                     std::ostream& reports)
    : FMaxLineBytes(settings.MaxLineBytes), FLines(settings, output, reports)
{
}

void TChequeDateWriter::Calculate(std::string_view date)
{
    if (date.size() > FMaxLineBytes)
        return RefuseTooLong();
    nlohmann::ordered_json object;
    object["date"] = date;
    try {
        const std::string upCase = calculator::ChequeDateText(date);
        object["uppercase"] = upCase;
        FLines.Succeed(object, upCase);
    } catch (const calculator::EChequeDateError& error) {
        FLines.Fail(std::move(object), error.what());
    }
}

void TChequeDateWriter::RefuseTooLong()
{
    const std::string bound = std::to_string(FMaxLineBytes);
    // A refused date is not echoed back: its object carries an empty date.
    FLines.Fail({{"date", ""}}, "日期长于 " + bound +
                                    " 字节（--max-line-bytes），没有读取 / a date longer than " +
                                    bound + " bytes (--max-line-bytes) is not read");
}

void TChequeDateWriter::RefuseOutOfMemory()
{
    FLines.Fail({{"date", ""}}, "内存不足，没有读取 / out of memory, not read");
}

}  // namespace cli
