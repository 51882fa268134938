#pragma once
// The way back: uppercase amounts read into their two decimals, one after another, and the
// check of an uppercase text against an amount.
#include "BatchCalculator.h"
#include "ConvertedLines.h"

#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace cli {

class TUpCaseReader {
public:
    // The two decimals go to output, one line per text; in the text format the reports of
    // texts that are not uppercase amounts go to reports.
    TUpCaseReader(const TBatchSettings& settings, std::ostream& output, std::ostream& reports);

    void Calculate(std::string_view text);
    void RefuseTooLong();
    void RefuseOutOfMemory();
    bool AllSucceeded() const { return FLines.AllSucceeded(); }

private:
    std::size_t FMaxLineBytes;
    TConvertedLines FLines;
};

// Whether the uppercase text says the amount, given as WrittenAmountTwoDecimals writes it;
// says so, or what differs, on output.
bool CheckUpCase(std::string_view amount, std::string_view text, std::ostream& output);

}  // namespace cli
