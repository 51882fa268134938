#include "startup/ProgramEntry.h"

#include "startup/Application.h"
#include "startup/SharedReferences.h"
#include "startup/SysInitialization.h"
#include "startup/UnattendedStart.h"
#include "startup/dmPublicU.h"

#include "calculator/untCalc.h"
#include "platform/ADOConnection.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

namespace startup {
namespace {

// Runs Finalize and frees PublicObject however the guarded part of the sequence ends.
class ShutdownGuard {
public:
    ShutdownGuard() = default;
    ~ShutdownGuard()
    {
        TSysInitialization::Finalize();
        PublicObject.reset();
    }
    ShutdownGuard(const ShutdownGuard&) = delete;
    ShutdownGuard& operator=(const ShutdownGuard&) = delete;
};

int RunSequence(const ProgramSite& site)
{
    // The program reads no command line: the window system sees the program name only.
    char programName[] = "moneycalc";
    char* arguments[] = {programName, nullptr};
    int argumentCount = 1;
    const auto stepDone = [&site](const char* step) {
        if (site.StepDone)
            site.StepDone(step);
    };
    // The database key takes longer to derive (18 ms) than the window system takes to start
    // (6 ms on X), and needs none of it: begun first, on a thread of its own, it shows the
    // window 3 ms sooner in the median on two cores shared with other work, and up to 6 ms
    // sooner where a core is free.
    platform::PrepareToOpen(ProgramConnectionString(site.ExeName.toStdString()));
    TApplication application = CreateApplicationOnDisplay(argumentCount, arguments, site.ExeName);
    application.OnMainFormShown = site.MainFormShown;
    // The window's settings (which tools are open, the copy forms) live under these names.
    QCoreApplication::setOrganizationName(QStringLiteral("moneycalc"));
    QCoreApplication::setApplicationName(QStringLiteral("moneycalc"));
    stepDone("application");

    PublicObject = std::make_unique<TPublicClass>();
    TSysInitialization::Initialize();
    const ShutdownGuard shutdown;
    stepDone("initialized");
    application.CreateForm(frmCalc, QString::fromStdString(PublicObject->AppPath));
    stepDone("main window");
    application.CreateForm(dmPublic);
    stepDone("second data module");
    return application.Run();
    // Leaving the scope runs the guard, then the application object frees the main window
    // and the first data module.
}

}  // namespace

QString RunningProgramFile()
{
    std::error_code unreadable;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", unreadable);
    return QString::fromStdString(file.string());
}

int RunProgram(const ProgramSite& site)
{
    try {
        return RunSequence(site);
    } catch (const std::exception& error) {
        std::cerr << "moneycalc: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}

}  // namespace startup
