/*
 * Builds the tape's printout: TapeLines makes a heading, a blank line and, for each entry, a line
 * of time and amounts followed by its expression lines. PrintTape measures the printer's paintable
 * width, wraps each of those lines with a text layout in the given font on the printer itself,
 * then passes the result to dialogs::PrintLines, which does the page breaking.
 */
#include "calculator/TapePrinting.h"

#include "dialogs/DetailsPrinting.h"

#include <QFont>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

namespace calculator {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The line in pieces no wider than the width, broken between words where it can, and
// anywhere where a word alone is wider.
QStringList Wrapped(const QString& line, const QFont& font, QPaintDevice* device, qreal width)
{
    QTextLayout layout(line, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList pieces;
    layout.beginLayout();
    for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
        piece.setLineWidth(width);
        pieces << line.mid(piece.textStart(), piece.textLength());
    }
    layout.endLayout();
    // A line that yields no pieces still gives one empty piece, so blank lines, such as the one
    // after the heading, keep their place.
    return pieces.isEmpty() ? QStringList{QString()} : pieces;
}

}  // namespace

QStringList TapeLines(const std::vector<TTapeEntry>& entries)
{
    QStringList lines{QStringLiteral("计算记录（%1 条，最新的在前）").arg(entries.size()),
                      QString()};
    for (const TTapeEntry& entry : entries) {
        lines << Text(entry.When) + QStringLiteral("    ") + Text(entry.Result) +
                     QStringLiteral("    ") + Text(entry.UpCase);
        // Each line of a multi-line expression is indented on its own: "1+2\n*3" prints as two
        // lines, "    1+2" and "    *3".
        for (const QString& line : Text(entry.Expression).split(QLatin1Char('\n')))
            lines << QStringLiteral("    ") + line;
    }
    return lines;
}

bool PrintTape(QPrinter& printer, const QFont& font, const std::vector<TTapeEntry>& entries)
{
    // Measured in device pixels at the printer's resolution, the same units the layout uses on the
    // printer.
    const qreal width = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    QStringList lines;
    for (const QString& line : TapeLines(entries))
        lines << Wrapped(line, font, &printer, width);
    return dialogs::PrintLines(printer, font, lines);
}

}  // namespace calculator
