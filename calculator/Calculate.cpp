#include "Calculate.h"

#include "TypedForms.h"
#include "UpCaseAmount.h"
#include "engine/CStyleParser.h"
#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace calculator {
namespace {

constexpr int DisplayDigits = 10;
// Every decimal of up to 15 significant digits survives a double, so the amount reaches the
// two-decimal rounding with all the digits the user's calculation gave it.
constexpr int AmountDigits = 15;

bool IsBlank(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// The amount is the value's text of AmountDigits digits, read back and rounded to cents. A
// number takes the short way to the same text; a boolean result (True, False) and a value that
// is not finite (INF, NAN) show as texts that are no number, and reading them fails.
std::string AmountText(const TCStyleParser& parser, double value)
{
    if (!std::isfinite(value) || parser.ResultIsBoolean())
        return platform::FormatTwoDecimals(
            platform::TextToExtended(parser.FormatValue(value, AmountDigits)));
    return platform::FormatTwoDecimals(value, AmountDigits);
}

// The uppercase text is made from the two-decimal text the user sees: its cents, which no
// text with an exponent has within the field.
std::string UpCaseOfShown(const std::string& shown)
{
    const std::optional<std::int64_t> cents = platform::TwoDecimalsCents(shown);
    if (!cents)
        throw EAmountOutOfRange();
    return CentsToUpCase(*cents);
}

void Evaluate(TCStyleParser& parser, std::string_view expressionText, TValueText valueText,
              TCalculation& calculation)
{
    const int index = parser.AddExpression(expressionText);
    const double value = parser.ExpressionValue(index);
    if (valueText == TValueText::Formed)
        calculation.ValueText = parser.FormatValue(value, DisplayDigits);
    calculation.ResultText = AmountText(parser, value);
    calculation.UpCaseText = UpCaseOfShown(*calculation.ResultText);
}

}  // namespace

TCalculation Calculate(TCStyleParser& parser, std::string_view typedText, TValueText valueText)
{
    const std::string expressionText = NarrowTypedForms(typedText, parser.DecimalMark);
    TCalculation calculation;
    if (IsBlank(expressionText)) {
        calculation.Report = TReportKind::Warning;
        calculation.Message = EmptyExpressionWarning;
        return calculation;
    }
    try {
        Evaluate(parser, expressionText, valueText, calculation);
    } catch (const platform::Exception& error) {
        calculation.Report = TReportKind::Error;
        calculation.Message = CalculationErrorMessage;
        calculation.Details = error.what();
    }
    return calculation;
}

}  // namespace calculator
