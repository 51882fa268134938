#pragma once
// What a start without a person in front of it leaves behind: its failure reports on the
// standard error stream, and a plain message and exit status when there is no display.
#include "startup/Application.h"

#include <QString>

namespace startup {

// Writes a report that the user is shown to the standard error stream, each of its lines
// after the program's name.
void WriteReportToStandardError(const QString& message, const QString& details);

// Creates the application object. When it finds no display to show windows on, the program
// says so on the standard error stream and ends with a failing exit status, where the window
// system would abort it.
TApplication CreateApplicationOnDisplay(int& argc, char** argv, QString exeName);

}  // namespace startup
