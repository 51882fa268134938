/*
 * Loads the details toolbar's bitmaps from resources and adapts them: red pixels become
 * transparent on loading, and ForBackground lightens black outlines when the background is dark.
 */
#include "ToolImages.h"

namespace dialogs {

QImage LoadToolImage(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        return image;
    // ARGB32 gives the image an alpha channel, so setPixel can store a fully transparent pixel;
    // qRgb's opaque red then matches what pixel() reads back for opaque red pixels.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparentColour = qRgb(0xFF, 0x00, 0x00);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == transparentColour)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

QImage ForBackground(QImage image, const QColor& background)
{
    // Lightness 128 or more counts as light, and the bitmap is returned as loaded.
    if (background.lightness() >= 128)
        return image;
    const QRgb outline = qRgb(0, 0, 0);
    const QRgb lightOutline = qRgb(0xD0, 0xD0, 0xD0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == outline)
                image.setPixel(x, y, lightOutline);
    return image;
}

QString ToolImagePath(const char* name)
{
    return QStringLiteral(":/dialogs/") + QLatin1StringView(name);
}

}  // namespace dialogs
