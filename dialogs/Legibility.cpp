/*
 * Computes the contrast ratio from each colour's luminance, and walks a colour's lightness away
 * from the background until the ratio reaches 4.5.
 */
#include "Legibility.h"

#include <algorithm>
#include <cmath>

namespace dialogs {
namespace {

constexpr double LeastTextContrast = 4.5;

double RelativeLuminance(const QColor& c)
{
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

}  // namespace

double Contrast(const QColor& a, const QColor& b)
{
    const double first = RelativeLuminance(a);
    const double second = RelativeLuminance(b);
    // Black against white gives (1 + 0.05) / (0 + 0.05) = 21; identical colours give 1.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor LegibleOn(QColor colour, const QColor& background)
{
    const int step = background.lightness() < 128 ? 8 : -8;
    // Stops short of 4.5 when the next step would leave 0 to 255, returning the last colour
    // reached.
    while (Contrast(colour, background) < LeastTextContrast && colour.lightness() + step >= 0 &&
           colour.lightness() + step <= 255)
        colour =
            QColor::fromHsl(colour.hslHue(), colour.hslSaturation(), colour.lightness() + step);
    return colour;
}

}  // namespace dialogs
