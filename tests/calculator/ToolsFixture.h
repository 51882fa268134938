#pragma once
// The real main window with its tool window, started by the test once it has laid out the
// tape and settings it wants; dialogs are answered by a recording presenter.
#include "../dialogs/RecordingPresenter.h"
#include "../support/UserFolders.h"
#include "calculator/untCalc.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class ToolsFixture : public ::testing::Test {
protected:
    // A new main window, shown and active, as at the program's start.
    std::unique_ptr<TfrmCalc> StartWindow()
    {
        auto started = std::make_unique<TfrmCalc>();
        started->show();
        started->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(started.get()));
        return started;
    }

    void Start() { window = StartWindow(); }

    template <typename Control>
    Control* Find(const QString& name, const TfrmCalc* in = nullptr) const
    {
        auto* control = (in ? in : window.get())->findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    QWidget* Tools(const TfrmCalc* in = nullptr) const
    {
        return Find<QWidget>(QStringLiteral("ToolWindow"), in);
    }
    QPushButton* Button(const char* name) const
    {
        return Find<QPushButton>(QString::fromLatin1(name));
    }
    QPlainTextEdit* Expression() const
    {
        return Find<QPlainTextEdit>(QStringLiteral("ExpressionEdit"));
    }
    QLineEdit* Result() const { return Find<QLineEdit>(QStringLiteral("ResultEdit")); }
    QLineEdit* ResultUpCase() const { return Find<QLineEdit>(QStringLiteral("ResultEditUpCase")); }

    // Types the text over whatever the box holds and presses 计算.
    void Calculate(const QString& text, const TfrmCalc* in = nullptr)
    {
        auto* box = Find<QPlainTextEdit>(QStringLiteral("ExpressionEdit"), in);
        box->setPlainText(text);
        Find<QPushButton>(QStringLiteral("SpTBXButton3"), in)->click();
    }

    // Opens the tool window with F9 in the expression box and waits until it shows.
    void OpenTools()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Expression()->setFocus();
        QTest::keyClick(Expression(), Qt::Key_F9);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Tools()->isVisible(); }, 2000));
    }

    UserFolders folders;
    RecordingPresenter presenter;
    std::unique_ptr<TfrmCalc> window;
};
