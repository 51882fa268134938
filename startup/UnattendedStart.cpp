#include "startup/UnattendedStart.h"

#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace startup {
namespace {

constexpr const char* ProgramName = "moneycalc";

QtMessageHandler WindowSystemHandler = nullptr;

// The window system reports that it cannot start as a fatal message, and aborts after it.
void EndWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Non-fatal messages go on unchanged to the handler that was installed before the watch.
    if (type != QtFatalMsg) {
        WindowSystemHandler(type, context, text);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(
        stderr, "%s: no display to show the window on (%s).\n", ProgramName,
        display.isEmpty() ? "DISPLAY is not set" : ("DISPLAY is '" + display + "'").constData());
    std::fflush(stderr);
    // _Exit skips exit handlers and static destructors and ends before the window system can
    // abort, hence the explicit flush above.
    std::_Exit(EXIT_FAILURE);
}

// Routes the window system's fatal messages to EndWithoutDisplay while it lives.
class DisplayWatch {
public:
    // The handler it replaces is kept in a global, which EndWithoutDisplay needs and the
    // destructor puts back.
    DisplayWatch() { WindowSystemHandler = qInstallMessageHandler(EndWithoutDisplay); }
    ~DisplayWatch() { qInstallMessageHandler(WindowSystemHandler); }
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;
};

}  // namespace

void WriteReportToStandardError(const QString& message, const QString& details)
{
    // A message with n line breaks gives n+1 lines; an empty details text adds none, so "a\nb"
    // with no details prints two prefixed lines.
    QStringList lines = message.split(u'\n');
    if (!details.isEmpty())
        lines += details.split(u'\n');
    for (const QString& line : lines)
        std::cerr << ProgramName << ": " << line.toStdString() << '\n';
    std::cerr.flush();
}

TApplication CreateApplicationOnDisplay(int& argc, char** argv, QString exeName)
{
    // The watch lives only for the constructor call, so later fatal messages reach the usual
    // handler.
    const DisplayWatch watch;
    return TApplication(argc, argv, std::move(exeName));
}

}  // namespace startup
