// The 计算 button end to end: text typed into the box, the click, the result fields and the
// dialog that reports a failure.
#include "WindowFixture.h"

#include "../dialogs/RecordingPresenter.h"
#include "../support/TypedForms.h"
#include "dialogs/MessageForm.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTimer>

#include <functional>
#include <tuple>
#include <vector>

namespace {

struct Report {
    QString Caption;
    QString Message;
    QString Details;
    QString ResultTip;  // the lowercase field's tooltip while the dialog shows
};

// Every dialog is shown modally for real, recorded, and closed with its OK button.
class CalculateButtonTest : public WindowFixture {
protected:
    CalculateButtonTest()
    {
        presenter.OnModal = [this](QDialog& dialog) {
            const auto& form = dynamic_cast<dialogs::TMessageForm&>(dialog);
            reports.push_back({form.windowTitle(),
                               form.findChild<QLabel*>(QStringLiteral("Message"))->text(),
                               form.DetailsMemo->toPlainText(), result->toolTip()});
            QTimer::singleShot(0, &dialog, [&dialog] {
                dialog.findChild<QPushButton*>(QStringLiteral("OK"))->click();
            });
            return dialog.exec();
        };
    }

    // Types the text over whatever the box holds, a line break for each "\n".
    void Type(const QString& text)
    {
        QTest::keyClick(expression, Qt::Key_A, Qt::ControlModifier);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(expression, Qt::Key_Return);
            QTest::keyClicks(expression, lines[i]);
        }
    }

    void Calculate(const QString& text)
    {
        Type(text);
        QTest::mouseClick(Button(3), Qt::LeftButton);
    }

    void PressCtrl(Qt::Key key) { QTest::keyClick(expression, key, Qt::ControlModifier); }

    // A stale field is greyed and warns in its tooltip and in its copy button's; a fresh or
    // empty one looks as ever, without tooltips.
    void ExpectStale(bool lowercase, bool uppercase) const
    {
        const std::tuple<const QLineEdit*, int, bool> fields[] = {{result, 1, lowercase},
                                                                  {resultUpCase, 2, uppercase}};
        for (const auto& [field, copyButton, stale] : fields) {
            SCOPED_TRACE(field->objectName().toStdString());
            EXPECT_EQ(
                field->palette().color(QPalette::Text) != window.palette().color(QPalette::Text),
                stale);
            for (const QString& tip : {field->toolTip(), Button(copyButton)->toolTip()}) {
                EXPECT_EQ(tip.isEmpty(), !stale);
                EXPECT_EQ(tip.contains("过期"), stale) << tip.toStdString();
            }
        }
    }

    void ExpectResults(const char* lowercase, const char* uppercase) const
    {
        EXPECT_EQ(result->text(), QString::fromUtf8(lowercase));
        EXPECT_EQ(resultUpCase->text(), QString::fromUtf8(uppercase));
    }

    RecordingPresenter presenter;
    std::vector<Report> reports;
};

TEST_F(CalculateButtonTest, ShowsTheTwoDecimalsAndTheUppercaseAmount)
{
    Calculate(QStringLiteral("(1000*3)-(100-3)*3/2"));
    ExpectResults("2854.50", "贰仟捌佰伍拾肆元伍角");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(expression->toPlainText(), "(1000*3)-(100-3)*3/2");
}

TEST_F(CalculateButtonTest, InputMethodFormsAreReadAsAsciiAndTheBoxKeepsThem)
{
    for (const TypedFormCase& c : TypedFormCases) {
        // An input method commits its text at once.
        expression->clear();
        expression->setFocus();
        QInputMethodEvent typed;
        typed.setCommitString(QString::fromUtf8(c.Typed));
        QApplication::sendEvent(expression, &typed);
        QTest::mouseClick(Button(3), Qt::LeftButton);
        ExpectResults(c.Result, c.UpCase);
        EXPECT_EQ(expression->toPlainText(), QString::fromUtf8(c.Typed));
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(CalculateButtonTest, ABlankTextWarnsAndChangesNothing)
{
    Calculate(QStringLiteral("1+1"));
    const QString blank = QStringLiteral("  \n ");
    Calculate(blank);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Caption, "警告!");
    EXPECT_EQ(reports[0].Message, "请输入表达式。");
    EXPECT_EQ(reports[0].Details, "");
    ExpectResults("2.00", "贰元整");
    EXPECT_EQ(expression->toPlainText(), blank);
}

TEST_F(CalculateButtonTest, AnErrorIsReportedWithItsMessageAndLeavesBothFields)
{
    struct Failure {
        const char* expression;
        const char* details;
    };
    Calculate(QStringLiteral("1+1"));
    for (const Failure failure :
         {Failure{"1/0", "Floating point division by zero"},
          Failure{"1>2", "'False' is not a valid floating point value"},
          Failure{"foo(1)", "Error in math expression: foo is an unknown function"}}) {
        SCOPED_TRACE(failure.expression);
        reports.clear();
        Calculate(QString::fromUtf8(failure.expression));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].Caption, "错误!");
        EXPECT_EQ(reports[0].Message, "计算错误，请仔细检查表达式输入是否正确。");
        EXPECT_EQ(reports[0].Details, failure.details);
        ExpectResults("2.00", "贰元整");
        EXPECT_EQ(expression->toPlainText(), failure.expression);
        EXPECT_TRUE(reports[0].ResultTip.contains("过期")) << "stale while the dialog shows";
    }
    reports.clear();
    Calculate(QStringLiteral("2*3"));
    ExpectResults("6.00", "陆元整");
    EXPECT_TRUE(reports.empty()) << "the window stays usable";
}

// The new value must not stand beside the earlier uppercase amount, a pair a user could copy.
TEST_F(CalculateButtonTest, AnAmountTooLargeForUppercaseShowsItsTwoDecimalsAlone)
{
    Calculate(QStringLiteral("1+1"));
    Calculate(QStringLiteral("10^13"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Caption, "错误!");
    EXPECT_TRUE(reports[0].Details.contains("9999999999999.99"))
        << reports[0].Details.toStdString();
    ExpectResults("10000000000000.00", "");
    ExpectStale(true, false);  // the calculation failed; the empty field has nothing to mark
}

TEST_F(CalculateButtonTest, VariablesKeepTheirValuesFromOneCalculationToTheNext)
{
    Calculate(QStringLiteral("x:=5"));
    ExpectResults("5.00", "伍元整");
    Calculate(QStringLiteral("x*2"));
    ExpectResults("10.00", "壹拾元整");
    EXPECT_TRUE(reports.empty());
}

// The fault a user met: after a failed calculation or an edit, the earlier amounts stood beside
// the new text as if they were its own, and were copied.
TEST_F(CalculateButtonTest, EveryFailureAndEveryEditLeavesTheResultsStaleButCopyable)
{
    struct Action {
        const char* name;
        std::function<void()> act;
        const char* text;
        const char* lowercase;
        const char* uppercase;
    };
    const Action actions[] = {
        {"failed 计算", [&] { Calculate(QStringLiteral("1000*3.5.2")); }, "1000*3.5.2", "12.00",
         "壹拾贰元整"},
        {"typing", [&] { QTest::keyClicks(expression, QStringLiteral("3")); }, "123", "12.00",
         "壹拾贰元整"},
        {"paste",
         [&] {
             QGuiApplication::clipboard()->setText(QStringLiteral("*2"));
             PressCtrl(Qt::Key_V);
         },
         "12*2", "12.00", "壹拾贰元整"},
        {"undo", [&] { PressCtrl(Qt::Key_Z); }, "1", "12.00", "壹拾贰元整"},
        {"redo",
         [&] {
             PressCtrl(Qt::Key_Z);
             QTest::mouseClick(Button(3), Qt::LeftButton);
             PressCtrl(Qt::Key_Y);
         },
         "12", "1.00", "壹元整"},
    };
    ExpectStale(false, false);
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        Calculate(QStringLiteral("12"));
        ExpectStale(false, false);
        action.act();
        ASSERT_EQ(expression->toPlainText(), QString::fromUtf8(action.text));
        ExpectResults(action.lowercase, action.uppercase);
        ExpectStale(true, true);
        Button(1)->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(action.lowercase));
    }
}

// The results belong to a text while it is the text of the last 计算 and that 计算 succeeded.
TEST_F(CalculateButtonTest, ResultsAreFreshExactlyForTheTextOfTheLastSuccessfulCalculation)
{
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* text;
        bool stale;
    };
    const Step steps[] = {
        {"计算", [&] { Calculate(QStringLiteral("12")); }, "12", false},
        {"typing", [&] { QTest::keyClicks(expression, QStringLiteral("3")); }, "123", true},
        {"deleting it again", [&] { QTest::keyClick(expression, Qt::Key_Backspace); }, "12", false},
        {"undo to the same text", [&] { PressCtrl(Qt::Key_Z); }, "12", false},
        {"undo", [&] { PressCtrl(Qt::Key_Z); }, "1", true},
        {"redo", [&] { PressCtrl(Qt::Key_Y); }, "12", false},
        {"failed 计算", [&] { Calculate(QStringLiteral("1/0")); }, "1/0", true},
        {"the calculated text again", [&] { Type(QStringLiteral("12")); }, "12", true},
        {"计算 of it", [&] { QTest::mouseClick(Button(3), Qt::LeftButton); }, "12", false},
        {"blank 计算", [&] { Calculate(QStringLiteral(" ")); }, " ", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_EQ(expression->toPlainText(), QString::fromUtf8(step.text));
        ExpectResults("12.00", "壹拾贰元整");
        ExpectStale(step.stale, step.stale);
    }
}

// Clear empties both fields: nothing is left to mark, not even once the history brings the
// calculated text back.
TEST_F(CalculateButtonTest, ClearLeavesNoResultToMark)
{
    Calculate(QStringLiteral("12"));
    QTest::keyClicks(expression, QStringLiteral("3"));
    Button(4)->click();
    ExpectResults("", "");
    ExpectStale(false, false);
    PressCtrl(Qt::Key_Z);
    ASSERT_EQ(expression->toPlainText(), "123");
    ExpectStale(false, false);
}

}  // namespace
