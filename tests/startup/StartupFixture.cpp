/*
 * Runs the program's startup inside a test and records what the running program looks like.
 * RunProgram starts it through startup::RunProgram. Once the main form is shown, Observe snapshots
 * components, connections and the global references into Running. WatchReleases hooks each
 * component's destruction to log which references are still set, and CloseWindowLater closes the
 * main window either at once or after HangGuard. Presenter answers modal dialogs by recording each
 * message form's text and details into Reports and accepting it.
 */
#include "StartupFixture.h"

#include "platform/DatabaseFile.h"
#include "startup/Application.h"
#include "startup/SharedReferences.h"
#include "startup/dmPublicU.h"

#include "calculator/untCalc.h"
#include "dialogs/MessageForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <chrono>

namespace fs = std::filesystem;

namespace {

// Long enough never to fire in a working program; it only keeps a broken one from hanging.
constexpr std::chrono::seconds HangGuard{20};

// Names a component by comparing it with the global pointers. A TdmPublic other than the one
// dmPublic points at is called the first data module.
std::string ComponentName(QObject* component)
{
    if (component == frmCalc)
        return "main window";
    if (qobject_cast<TdmPublic*>(component))
        return component == dmPublic ? "second data module" : "first data module";
    return "unknown component";
}

}  // namespace

void CreateDatabaseAt(const fs::path& file, std::string_view password)
{
    fs::create_directories(file.parent_path());
    platform::CreateDatabaseFile(file, password, platform::DatabaseFormatSchema());
}

// Counts this process's open descriptors whose /proc/self/fd link resolves to the file.
// weakly_canonical makes the path comparable to the kernel's absolute links, and the error codes
// keep a descriptor that closes during the scan from throwing.
int OpenDescriptorsOf(const fs::path& file)
{
    std::error_code missing;
    const fs::path target = fs::weakly_canonical(file, missing);
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code closed;
        count += fs::read_symlink(entry.path(), closed) == target ? 1 : 0;
    }
    return count;
}

// Lists the global references that are still non-null, separated by spaces, or "(none)". The
// destruction handlers call it to show what outlives each component.
std::string SetReferences()
{
    std::string names;
    const auto note = [&names](bool set, const char* name) {
        if (set)
            names += names.empty() ? name : std::string(" ") + name;
    };
    note(PublicObject != nullptr, "PublicObject");
    note(MiddleObject != nullptr, "MiddleObject");
    note(CdsObject != nullptr, "CdsObject");
    note(AccessObject != nullptr, "AccessObject");
    note(dmPublic != nullptr, "dmPublic");
    note(frmCalc != nullptr, "frmCalc");
    return names.empty() ? "(none)" : names;
}

StartupTest::StartupTest()
{
    Presenter.OnModal = [this](QDialog& dialog) {
        // Every modal dialog must be a TMessageForm: dynamic_cast on a reference throws
        // std::bad_cast for any other dialog. Returning Accepted lets startup go on without a
        // window waiting for input.
        const auto& form = dynamic_cast<dialogs::TMessageForm&>(dialog);
        Reports.push_back({form.findChild<QLabel*>(QStringLiteral("Message"))->text(),
                           form.DetailsMemo->toPlainText()});
        return QDialog::Accepted;
    };
}

fs::path StartupTest::DatabaseFile() const
{
    return ProgramFolder() / "database" / "DefaultProject.wqtz";
}

int StartupTest::RunProgram(Closing closing, const std::function<void()>& whileRunning,
                            QString exeName)
{
    // An empty name defaults to the moneycalc binary in ProgramFolder.
    if (exeName.isEmpty())
        exeName = QString::fromStdString((ProgramFolder() / "moneycalc").string());
    return startup::RunProgram({
        .ExeName = exeName,
        .MainFormShown =
            [this, closing, whileRunning] {
                // The snapshot is taken before the close is scheduled and before the test's
                // callback runs, so Running reflects startup alone. A zero-delay timer still fires
                // only after control returns to the event loop.
                Observe();
                WatchReleases();
                CloseWindowLater(closing);
                if (whileRunning)
                    whileRunning();
            },
    });
}

void StartupTest::CloseWindowLater(Closing closing)
{
    const bool byTest = closing == Closing::ByTest;
    QWidget* window = frmCalc;
    // The window is the timer's context object, so the timer is dropped if the window goes first.
    // ClosedByHangGuard records whether the guard, not the test, closed it.
    QTimer::singleShot(byTest ? std::chrono::seconds(0) : HangGuard, window,
                       [this, byTest, window] {
                           ClosedByHangGuard = !byTest;
                           window->close();
                       });
}

void StartupTest::Observe()
{
    const TApplication& application = TApplication::Instance();
    Running.Shown = true;
    for (int i = 0; i < application.ComponentCount(); ++i) {
        QObject* component = application.Components(i);
        Running.Components.push_back(ComponentName(component));
        if (const auto* module = qobject_cast<TdmPublic*>(component))
            Running.ConnectedModules += module->ADOConnection.Connected() ? 1 : 0;
    }
    // Checks that the last component in the application's list is the one dmPublic points at. This
    // requires at least one component.
    Running.SecondModuleShared =
        application.Components(application.ComponentCount() - 1) == dmPublic;
    Running.MainFormIsWindow = application.MainForm() == frmCalc && frmCalc->isVisible();
    Running.OpenDatabaseFiles = OpenDescriptorsOf(DatabaseFile());
    Running.ComputerName = PublicObject->ComputerName.data();
    Running.AppPath = PublicObject->AppPath;
    Running.ConnectionString = PublicObject->ConnectionString;
}

void StartupTest::WatchReleases()
{
    const TApplication& application = TApplication::Instance();
    for (int i = 0; i < application.ComponentCount(); ++i) {
        QObject* component = application.Components(i);
        // The name is taken when connecting, not in the handler: by the time destroyed is emitted
        // the derived parts are gone, and qobject_cast to TdmPublic would no longer match.
        QObject::connect(component, &QObject::destroyed, [this, name = ComponentName(component)] {
            Releases.push_back(name + " freed; still set: " + SetReferences());
        });
    }
}
