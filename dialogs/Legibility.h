#pragma once
// Whether text reads on its background, by the WCAG contrast ratio: 4.5:1 is the least for text.
#include <QColor>

namespace dialogs {

// The contrast ratio of two colours, 1 to 21.
double Contrast(const QColor& a, const QColor& b);

// The colour, made lighter on a dark background or darker on a light one (its hue kept), until
// text in it reads there: the navy of a caption stays navy on a light face and turns a light
// blue on a dark one.
QColor LegibleOn(QColor colour, const QColor& background);

}  // namespace dialogs
