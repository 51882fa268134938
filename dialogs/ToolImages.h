#pragma once
// The bitmaps of the details toolbar.
#include <QColor>
#include <QImage>
#include <QString>

namespace dialogs {

// The bitmap with its pure red pixels transparent; a null image when it cannot be loaded.
QImage LoadToolImage(const QString& path);

// The bitmap as drawn on the background: on a dark one, the black outlines drawn for a light
// toolbar turn light grey, so that every shape keeps its edge.
QImage ForBackground(QImage image, const QColor& background);

// The resource path of one of the bitmaps "COPY", "SAVE", "PRINT" and "HELP".
QString ToolImagePath(const char* name);

}  // namespace dialogs
