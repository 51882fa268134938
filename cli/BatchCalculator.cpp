#include "BatchCalculator.h"

#include "CalculationLines.h"

#include <new>
#include <ostream>

namespace cli {

using calculator::TCalculation;
using calculator::TReportKind;

namespace {

// Bounds of what the parser keeps, each far below what a line of a ledger repeats within;
// a stored text costs about a kilobyte and a stored byte some tens of bytes. The records and
// words that a clearing of usual texts frees all wait on the thread for the texts that follow.
constexpr int MaxStoredTexts = 1000;
constexpr std::size_t MaxStoredTextBytes = std::size_t{256} << 10;
// Before a line this long, which may take a while or fail to compile, the results so far
// are written out.
constexpr std::size_t FlushBeforeBytes = std::size_t{64} << 10;

TCalculation Failure(std::string details)
{
    TCalculation calculation;
    calculation.Report = TReportKind::Error;
    calculation.Message = calculator::CalculationErrorMessage;
    calculation.Details = std::move(details);
    return calculation;
}

}  // namespace

TBatchCalculator::TBatchCalculator(const TBatchSettings& settings, std::ostream& output,
                                   std::ostream& reports)
    : FSettings(settings), FOutput(output), FReports(reports)
{
    // A new parser speaks the C-like dialect and folds.
    FParser->SetCStyle(settings.CStyle);
    FParser->FoldConstants = settings.Folding == calculator::TFolding::On;
}

void TBatchCalculator::Calculate(std::string_view expression)
{
    if (expression.size() > FSettings.MaxLineBytes)
        return RefuseTooLong();
    if (expression.size() >= FlushBeforeBytes)
        FOutput.flush();
    const int stored = FParser->Expressions.Count();
    const int constants = FParser->Constants.Count();
    const TCalculation calculation = CalculateWithinMemory(expression);
    if (FParser->Expressions.Count() > stored)
        KeepStoredTextsBounded(expression);
    else
        ReleaseConstantsOfFailedCompile(constants);
    Write(expression, calculation);
}

// Clearing only costs a text seen again its compiling. The constants go with the stored
// texts, as no compiled expression is left to read them; the variables live in the
// vocabulary and keep their values.
void TBatchCalculator::KeepStoredTextsBounded(std::string_view expression)
{
    FStoredBytes += expression.size();
    if (FParser->Expressions.Count() < MaxStoredTexts && FStoredBytes < MaxStoredTextBytes)
        return;
    FParser->ClearExpressions();
    FParser->Constants.DisposeAll();
    FStoredBytes = 0;
}

// A text that failed to compile leaves its literals in the store, where no stored text reads
// them: they go at once, or a run of failing lines would grow without end. No other text
// adds constants without being stored.
void TBatchCalculator::ReleaseConstantsOfFailedCompile(int keptCount)
{
    TOCollection<TExprWord>& constants = FParser->Constants;
    while (constants.Count() > keptCount)
        constants.DisposeAt(constants.Count() - 1);
}

void TBatchCalculator::RefuseTooLong()
{
    Write(std::nullopt, Failure(TooLongDetails(FSettings.MaxLineBytes)));
}

void TBatchCalculator::RefuseOutOfMemory() { Write(std::nullopt, Failure(OutOfMemoryDetails)); }

TCalculation TBatchCalculator::CalculateWithinMemory(std::string_view expression)
{
    try {
        // Only the JSON objects show the display text.
        const auto valueText = FSettings.Format == TOutputFormat::Json
                                   ? calculator::TValueText::Formed
                                   : calculator::TValueText::Omitted;
        return calculator::Calculate(*FParser, expression, valueText);
    } catch (const std::bad_alloc&) {
        return Failure(OutOfMemoryDetails);
    }
}

// Forming what is written may take more memory than is left, as the JSON object of a huge
// text does: then the calculation is written as having run out of memory, without its text.
void TBatchCalculator::Write(std::optional<std::string_view> expression,
                             const TCalculation& calculation)
{
    ++FCount;
    try {
        WriteLine(expression, calculation);
    } catch (const std::bad_alloc&) {
        WriteLine(std::nullopt, Failure(OutOfMemoryDetails));
    }
}

// Everything is formed before anything is written, so that a failure to form it leaves the
// output as it was.
void TBatchCalculator::WriteLine(std::optional<std::string_view> expression,
                                 const TCalculation& calculation)
{
    const bool failed = calculation.Report != TReportKind::None;
    FAnyFailed = FAnyFailed || failed;
    if (FSettings.Format == TOutputFormat::Json) {
        FOutput << JsonLine(expression, calculation) << '\n';
        return;
    }
    // One write per line, from a buffer that keeps its room from line to line.
    FLine.clear();
    AppendResultLine(FLine, calculation);
    FLine += '\n';
    const std::string report = failed ? ReportLine(FCount, calculation) + '\n' : std::string();
    FOutput.write(FLine.data(), static_cast<std::streamsize>(FLine.size()));
    // One write per report: the error stream flushes after every write.
    if (failed)
        FReports << report;
}

}  // namespace cli
