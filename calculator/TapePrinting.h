#pragma once
// Printing the tape's entries as the message dialog prints its details: line below line, a
// new page when one is full.
#include "calculator/TapeStore.h"

#include <QStringList>

#include <vector>

class QFont;
class QPrinter;

namespace calculator {

// A heading, then for each entry a line with its time and amounts and the lines of its
// expression below, indented.
QStringList TapeLines(const std::vector<TTapeEntry>& entries);

// Prints the lines, each broken where it is wider than the page. False when the print job
// cannot be started.
bool PrintTape(QPrinter& printer, const QFont& font, const std::vector<TTapeEntry>& entries);

}  // namespace calculator
