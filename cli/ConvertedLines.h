#pragma once
// The output of the modes that convert each line rather than calculate it (reading uppercase
// amounts, writing cheque dates): a JSON object per line, or the converted text per line with
// the numbered report of each failed line on the report stream.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "BatchCalculator.h"

namespace cli {

class TConvertedLines {
public:
    TConvertedLines(const TBatchSettings& settings, std::ostream& output, std::ostream& reports);

    // A converted line: in JSON the object, in text the converted text.
    void Succeed(const nlohmann::ordered_json& object, std::string_view text);
    // A failed line: in JSON the object with its error, in text an empty line and the report.
    void Fail(nlohmann::ordered_json object, const std::string& error);
    bool AllSucceeded() const { return !FAnyFailed; }

private:
    void WriteJson(const nlohmann::ordered_json& object);

    TOutputFormat FFormat;
    std::ostream& FOutput;
    std::ostream& FReports;
    std::size_t FCount = 0;
    bool FAnyFailed = false;
};

}  // namespace cli
