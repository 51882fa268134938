#pragma once
// Calculations one after another with one parser, set up as the calculator window sets up its
// own: the standard dialect, and every distinct text compiled once and kept, so variables keep
// their values from one calculation to the next. Unlike the window, a run may be endless: the
// stored texts are cleared whenever they grow beyond a bound, so its memory stays bounded;
// the variables stay.
#include "calculator/Calculate.h"
#include "engine/CStyleParser.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

enum class TOutputFormat { Text, Json };

struct TBatchSettings {
    bool CStyle = false;
    calculator::TFolding Folding = calculator::TFolding::Off;
    TOutputFormat Format = TOutputFormat::Text;
    // A longer expression is refused without being compiled.
    std::size_t MaxLineBytes = std::size_t{1} << 20;
};

class TBatchCalculator {
public:
    // Results go to output, one line per calculation; in the text format the reports of
    // failed calculations go to reports.
    TBatchCalculator(const TBatchSettings& settings, std::ostream& output, std::ostream& reports);

    // Running out of memory is this calculation's error; the run goes on.
    void Calculate(std::string_view expression);
    // Reports the next calculation as longer than the bound, without its text.
    void RefuseTooLong();
    // Reports the next calculation as one whose text memory could not hold.
    void RefuseOutOfMemory();
    bool AllSucceeded() const { return !FAnyFailed; }

private:
    calculator::TCalculation CalculateWithinMemory(std::string_view expression);
    void KeepStoredTextsBounded(std::string_view expression);
    void ReleaseConstantsOfFailedCompile(int keptCount);
    void Write(std::optional<std::string_view> expression,
               const calculator::TCalculation& calculation);
    void WriteLine(std::optional<std::string_view> expression,
                   const calculator::TCalculation& calculation);

    TBatchSettings FSettings;
    std::ostream& FOutput;
    std::ostream& FReports;
    std::unique_ptr<TCStyleParser> FParser = TCustomExpressionParser::Create<TCStyleParser>();
    std::size_t FCount = 0;
    std::size_t FStoredBytes = 0;  // of the texts the parser stores
    bool FAnyFailed = false;
    std::string FLine;  // the line being written
};

}  // namespace cli
