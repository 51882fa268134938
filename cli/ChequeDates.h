#pragma once
// Dates of bills in uppercase, one after another: each date written YYYY-MM-DD gives its
// uppercase as the banks' rules ask, or the report of what is wrong with it.
#include "BatchCalculator.h"
#include "ConvertedLines.h"

#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace cli {

class TChequeDateWriter {
public:
    // The uppercase dates go to output, one line per date; in the text format the reports of
    // dates that cannot be written go to reports.
    TChequeDateWriter(const TBatchSettings& settings, std::ostream& output, std::ostream& reports);

    void Calculate(std::string_view date);
    void RefuseTooLong();
    void RefuseOutOfMemory();
    bool AllSucceeded() const { return FLines.AllSucceeded(); }

private:
    std::size_t FMaxLineBytes;
    TConvertedLines FLines;
};

}  // namespace cli
