// The program's start-up sequence, ended as soon as the main window has painted its first
// frame, or with "calculate" as soon as the window's 计算 has then finished on the example
// expression. It writes "shown" or "calculated" to its standard output at that moment
// ("failed" when the results are not the expected ones), and closes the window. Before that
// it writes a line "step <name> <nanoseconds>" as each step of the start-up ends, the time
// read from the steady clock, which all processes share: "main" (this program's own main
// reached), the steps of the sequence, "shown" (the main window shown) and "painted".
//   startup_probe <program folder> [calculate]
#include "startup/ProgramEntry.h"
#include "startup/SharedReferences.h"

#include "calculator/untCalc.h"
#include "dialogs/DialogPresenter.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <iostream>
#include <string_view>

namespace {

void ReportStep(const char* step)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::cout << "step " << step << ' '
              << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << std::endl;
}

// Runs the finish once, after the first paint of the watched window is done, then closes it.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(std::function<void(QWidget&)> finish) : FFinish(std::move(finish)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !FSeen) {
            FSeen = true;
            QTimer::singleShot(0, watched, [this, window = static_cast<QWidget*>(watched)] {
                ReportStep("painted");
                FFinish(*window);
                window->close();
            });
        }
        return false;
    }

private:
    std::function<void(QWidget&)> FFinish;
    bool FSeen = false;
};

// No dialog waits for a person: a failed start-up or calculation shows in the probe's output
// and exit status instead.
class NoWaitingPresenter : public dialogs::DialogPresenter {
public:
    int ExecModal(QDialog&) override { return 0; }
    void ShowMessageBox(QMessageBox::Icon, const QString&, const QString&) override {}
};

void ReportShown(QWidget&) { std::cout << "shown" << std::endl; }

void CalculateExample(QWidget& window)
{
    window.findChild<QPlainTextEdit*>(QStringLiteral("ExpressionEdit"))
        ->setPlainText(QStringLiteral("(1000*3)-(100-3)*3/2"));
    window.findChild<QPushButton*>(QStringLiteral("SpTBXButton3"))->click();
    const bool expected =
        window.findChild<QLineEdit*>(QStringLiteral("ResultEdit"))->text() == "2854.50" &&
        window.findChild<QLineEdit*>(QStringLiteral("ResultEditUpCase"))->text() ==
            "贰仟捌佰伍拾肆元伍角";
    std::cout << (expected ? "calculated" : "failed") << std::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    ReportStep("main");
    const bool calculate = argc == 3 && std::string_view(argv[2]) == "calculate";
    if (argc != 2 && !calculate) {
        std::cerr << "usage: startup_probe <program folder> [calculate]\n";
        return 2;
    }
    NoWaitingPresenter presenter;
    const dialogs::PresenterScope noWaiting(presenter);
    FirstFrameWatch watch(calculate ? CalculateExample : ReportShown);
    return startup::RunProgram({
        .ExeName = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/moneycalc"),
        .MainFormShown =
            [&watch] {
                ReportStep("shown");
                frmCalc->installEventFilter(&watch);
            },
        .StepDone = ReportStep,
    });
}
