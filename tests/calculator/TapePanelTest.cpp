// The tape through the real window: every successful 计算 listed, newest first, and what the
// page does with its entries; the tool window that holds it, and a tape that fails.
#include "ToolsFixture.h"

#include "calculator/TapeStore.h"
#include "dialogs/DialogTypes.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTreeWidget>
#include <QUrl>

#include <vector>

namespace {

class TapePanelTest : public ToolsFixture {
protected:
    // Passes `in` straight to Find, so a test that opened a second main window can read that
    // window's own tape list instead of the fixture's.
    QTreeWidget* List(const TfrmCalc* in = nullptr) const
    {
        return Find<QTreeWidget>(QStringLiteral("TapeList"), in);
    }

    // The listed rows, each as its expression, amount and uppercase amount.
    std::vector<QStringList> Rows(const TfrmCalc* in = nullptr) const
    {
        // Columns 1 to 3 are read and column 0, the time, is left out, so rows can be compared
        // with fixed lists whatever the clock says; the time is checked on its own where needed.
        std::vector<QStringList> rows;
        QTreeWidget* list = List(in);
        for (int k = 0; k < list->topLevelItemCount(); ++k) {
            const QTreeWidgetItem* item = list->topLevelItem(k);
            rows.push_back({item->text(1), item->text(2), item->text(3)});
        }
        return rows;
    }

    // Acts on the fixture's own window only; making an item current also selects it, which the
    // delete test relies on when it adds a second selected row with setSelected.
    void Select(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }

    // The entries on disk, as a new store reads them.
    std::vector<calculator::TTapeEntry> OnDisk() const
    {
        // A fresh store on the same file reads what was committed to disk, not what the panel
        // happens to show.
        return calculator::TTapeStore(folders.TapeFile().toStdString()).Entries();
    }
};

TEST_F(TapePanelTest, EverySuccessfulCalculationIsListedNewestFirst)
{
    Start();
    // Taken before any calculation, so the newest entry's time text must compare at or after it.
    const QString before =
        QString::fromStdString(calculator::LocalTimeText(std::chrono::system_clock::now()));
    Calculate(QStringLiteral("(1000*3)-(100-3)*3/2"));
    Calculate(QStringLiteral("1/0"));  // fails: no entry
    Calculate(QStringLiteral("   "));  // blank: no entry
    // The line break is shown as a space in the list but kept in the stored expression, as checked
    // below.
    Calculate(QStringLiteral("x:=5\n+1"));
    // None of the four calculations, the failing one included, raised a message box.
    EXPECT_EQ(presenter.MessageBoxes.size(), 0u);
    OpenTools();
    // Only the two successful calculations are listed, the newest first; the failing division and
    // the blank box left no row.
    EXPECT_EQ(Rows(), (std::vector<QStringList>{
                          {"x:=5 +1", "6.00", "陆元整"},
                          {"(1000*3)-(100-3)*3/2", "2854.50", "贰仟捌佰伍拾肆元伍角"}}));
    EXPECT_EQ(List()->currentItem(), List()->topLevelItem(0)) << "the newest is current";
    const QString when = List()->topLevelItem(0)->text(0);
    // A plain string comparison orders these times correctly because the text is fixed-width, with
    // the most significant field first.
    EXPECT_GE(when, before);
    // Only the length is compared against a sample timestamp of 19 characters, since the exact
    // time cannot be known.
    EXPECT_EQ(when.size(), QStringLiteral("2026-01-15 09:30:00").size());
    EXPECT_EQ(OnDisk().front().Expression, "x:=5\n+1") << "the line break is kept";
    // isVisibleTo checks the label relative to the tool window, so it stays hidden whenever the
    // tape opened without trouble.
    EXPECT_FALSE(Find<QLabel>(QStringLiteral("TapeStatus"))->isVisibleTo(Tools()));
}

// A second window open at the same time, and a window opened after the first has gone, list
// what every window appended.
TEST_F(TapePanelTest, EveryWindowListsTheEntriesOfAllWindows)
{
    Start();
    // Both main windows write to the same tape file, so the rows interleave in the order the
    // entries were appended, whichever window made them.
    auto second = StartWindow();
    Calculate(QStringLiteral("1+1"));
    Calculate(QStringLiteral("2+2"), second.get());
    Calculate(QStringLiteral("3+3"));
    OpenTools();
    const std::vector<QStringList> all = {
        {"3+3", "6.00", "陆元整"}, {"2+2", "4.00", "肆元整"}, {"1+1", "2.00", "贰元整"}};
    EXPECT_EQ(Rows(), all);
    // The second window's tool window is shown and made active before its rows are read.
    second->activateWindow();
    Tools(second.get())->show();
    Tools(second.get())->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Tools(second.get())));
    EXPECT_EQ(Rows(second.get()), all);

    // Both windows are destroyed and a new one started; the first window's tools were left open,
    // so they come back by themselves.
    second.reset();
    window.reset();
    Start();
    // Waits up to 2000 ms for the tool window to reopen.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Tools()->isVisible(); }, 2000))
        << "left open, the tools reopen";
    EXPECT_EQ(Rows(), all) << "after a restart";
}

TEST_F(TapePanelTest, AnEntryGoesBackIntoTheBoxWhereTheHistoryCanUndoIt)
{
    Start();
    Calculate(QStringLiteral("1+\n2"));
    Calculate(QStringLiteral("3*4"));
    Calculate(QStringLiteral("5"));
    OpenTools();
    // Row 2 is the oldest entry, the expression with the line break.
    Select(2);
    Button("TapePutBack")->click();
    EXPECT_EQ(Expression()->toPlainText(), "1+\n2");
    // Putting an expression back does not recalculate, so the result still shows the value of 5,
    // with a tooltip that marks it as stale.
    EXPECT_TRUE(Result()->toolTip().contains("过期")) << "the result shown is 5's";
    // Ctrl+Z restores the previous text, so putting an entry back goes through the box's own undo
    // history.
    QTest::keyClick(Expression(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Expression()->toPlainText(), "5");

    // Activating an entry (a double click, Enter) puts it back too.
    emit List()->itemActivated(List()->topLevelItem(1), 0);
    EXPECT_EQ(Expression()->toPlainText(), "3*4");
}

TEST_F(TapePanelTest, EitherAmountOfAnEntryIsCopied)
{
    Start();
    Calculate(QStringLiteral("2854.5"));
    Calculate(QStringLiteral("-7"));
    OpenTools();
    // Row 1 is the older entry, 2854.5, which is shown with two decimals as 2854.50.
    Select(1);
    Button("TapeCopyResult")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2854.50");
    Button("TapeCopyUpCase")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "贰仟捌佰伍拾肆元伍角");
    Select(0);
    Button("TapeCopyUpCase")->click();
    // Row 0 is -7; the uppercase amount carries a prefix for the negative sign.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "负柒元整");
}

TEST_F(TapePanelTest, SelectedEntriesAreDeletedFromTheListAndTheFile)
{
    Start();
    for (const char* text : {"1", "2", "3", "4"})
        Calculate(QString::fromLatin1(text));
    OpenTools();
    // The list reads 4, 3, 2, 1: row 1 ("3") is made current and row 2 ("2") is added to the
    // selection, so both are deleted.
    Select(1);
    List()->topLevelItem(2)->setSelected(true);
    Button("TapeDelete")->click();
    EXPECT_EQ(Rows(), (std::vector<QStringList>{{"4", "4.00", "肆元整"}, {"1", "1.00", "壹元整"}}));
    // After the deletion, the current item moves to "1", the entry that followed the deleted ones.
    EXPECT_EQ(List()->currentItem(), List()->topLevelItem(1)) << "the entry after them";
    const auto onDisk = OnDisk();
    ASSERT_EQ(onDisk.size(), 2u);
    // Newest first on disk too, so index 1 is the older survivor, "1".
    EXPECT_EQ(onDisk[1].Expression, "1");
}

TEST_F(TapePanelTest, ClearingAsksFirstAndEmptiesTheTape)
{
    Start();
    Calculate(QStringLiteral("1"));
    Calculate(QStringLiteral("2"));
    OpenTools();
    QString asked;
    // The handler below captures `answer` by reference, so changing it later changes the reply to
    // the next dialog.
    int answer = dialogs::DialogButtonResult(dialogs::dbNo);
    presenter.OnModal = [&](QDialog& dialog) {
        // Reads the question from the dialog's label named Message and returns `answer` as the
        // button pressed.
        asked = dialog.findChild<QLabel*>(QStringLiteral("Message"))->text();
        return answer;
    };
    Button("TapeClear")->click();
    // The question includes the number of entries that would be cleared, here 2.
    EXPECT_EQ(asked, "清空全部 2 条计算记录？清空后不能恢复。");
    EXPECT_EQ(List()->topLevelItemCount(), 2) << "answered 否";
    EXPECT_EQ(OnDisk().size(), 2u);

    answer = dialogs::DialogButtonResult(dialogs::dbYes);
    Button("TapeClear")->click();
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_TRUE(OnDisk().empty());
    // With an empty tape, the buttons that act on entries or on the whole tape are disabled.
    for (const char* name : {"TapePutBack", "TapeDelete", "TapeClear", "TapeExport"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
}

TEST_F(TapePanelTest, TheExportedCsvReadsBackWithItsChineseCommasQuotesAndLines)
{
    Start();
    // The comma and the line break in this expression force the field to be quoted in the CSV; the
    // failing 1/0 below adds no row.
    Calculate(QStringLiteral("max(1,\n2)"));
    Calculate(QStringLiteral("1/0"));
    Calculate(QStringLiteral("1234.5"));
    OpenTools();
    // The path is given without an extension.
    const QString file = QDir(folders.DataHome()).filePath(QStringLiteral("导出"));
    // Chooses the first filter; the check on opening the file below shows that this CSV filter
    // appends .csv to the path.
    presenter.SaveChoice = dialogs::SaveFileDialog{{}, 0, file};
    Button("TapeExport")->click();
    ASSERT_EQ(presenter.SaveDialogsOffered.size(), 1u);
    EXPECT_EQ(presenter.SaveDialogsOffered[0].FileName, "计算记录.csv");
    EXPECT_TRUE(presenter.MessageBoxes.empty());

    QFile csv(file + QStringLiteral(".csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << "the CSV filter adds .csv";
    const QByteArray bytes = csv.readAll();
    const auto entries = OnDisk();
    ASSERT_EQ(entries.size(), 2u);
    // The expected file starts with the UTF-8 byte-order mark and ends each record with CRLF. The
    // quoted expression keeps its bare line break inside the quotes, and entries[0] is the newest
    // (1234.5). The times are taken from disk because the test cannot know them.
    const QByteArray expected = "\xEF\xBB\xBF" + QStringLiteral(
                                                     "时间,表达式,小写金额,大写金额\r\n"
                                                     "%1,1234.5,1234.50,壹仟贰佰叁拾肆元伍角\r\n"
                                                     "%2,\"max(1,\n2)\",2.00,贰元整\r\n")
                                                     .arg(QString::fromStdString(entries[0].When),
                                                          QString::fromStdString(entries[1].When))
                                                     .toUtf8();
    EXPECT_EQ(bytes, expected);
}

// Runs LibreOffice headless on a file, with a profile of its own and the converted file in
// the folder.
bool Convert(const QString& folder, const QStringList& arguments)
{
    QProcess office;
    // The process's error output goes straight to the test's own stderr.
    office.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    office.start(
        QStringLiteral("soffice"),
        QStringList{QStringLiteral("-env:UserInstallation=") +
                        QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString(),
                    QStringLiteral("--headless")} +
            arguments + QStringList{QStringLiteral("--outdir"), folder});
    // Waits up to 180 000 ms, three minutes. It succeeds only on a normal exit with code 0; a
    // timeout or a crash counts as failure.
    return office.waitForFinished(180'000) && office.exitStatus() == QProcess::NormalExit &&
           office.exitCode() == 0;
}

// A real spreadsheet reads the exported file as UTF-8 (its byte-order mark no part of the
// first cell), with the record breaks, the quoted commas and line breaks where they belong;
// turned into a workbook and back into a CSV in another encoding, the Chinese is intact.
TEST_F(TapePanelTest, ASpreadsheetOpensTheExportedCsvWithItsChineseIntact)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    Start();
    Calculate(QStringLiteral("(1000*3)-(100-3)*3/2"));
    Calculate(QStringLiteral("max(1,\n2)"));
    OpenTools();
    const QString folder = folders.DataHome();
    // Export to tape.csv in the data folder, with the first filter.
    presenter.SaveChoice = dialogs::SaveFileDialog{{}, 0, folder + QStringLiteral("/tape.csv")};
    Button("TapeExport")->click();

    // The import options ask LibreOffice to read the export as comma-separated UTF-8 text, and it
    // writes tape.xlsx beside it.
    ASSERT_TRUE(Convert(
        folder, {QStringLiteral("--infilter=CSV:44,34,76,1"), QStringLiteral("--convert-to"),
                 QStringLiteral("xlsx"), folder + QStringLiteral("/tape.csv")}));
    // The converted CSV gets its own folder because its name, tape.csv, would otherwise overwrite
    // the exported file.
    QDir().mkpath(folder + QStringLiteral("/back"));
    ASSERT_TRUE(Convert(folder + QStringLiteral("/back"),
                        {QStringLiteral("--convert-to"),
                         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,65535,1"),
                         folder + QStringLiteral("/tape.xlsx")}));
    QFile back(folder + QStringLiteral("/back/tape.csv"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const QByteArray utf16 = back.readAll();
    // The export options asked for UTF-16, and the output starts with the little-endian byte-order
    // mark.
    ASSERT_TRUE(utf16.startsWith("\xff\xfe")) << "UTF-16 as asked";
    QStringDecoder decode(QStringDecoder::Utf16);
    // Splitting on \n gives five parts: the header, the newest record spread over two lines
    // because of its quoted line break, the older record, and an empty string after the final
    // break.
    const QStringList lines = QString(decode(utf16)).split(QStringLiteral("\n"));
    ASSERT_EQ(lines.size(), 5) << "header, two records, one of them of two lines, and the end";
    EXPECT_EQ(lines[0], "\"时间\",\"表达式\",\"小写金额\",\"大写金额\"");
    // Only the end of each line is compared, since the time column depends on the clock.
    EXPECT_TRUE(lines[1].endsWith(",\"max(1,")) << lines[1].toStdString();
    // Through the workbook, 2.00 comes back as the number 2, while text fields stay quoted.
    EXPECT_EQ(lines[2], "2)\",2,\"贰元整\"");
    EXPECT_TRUE(lines[3].endsWith(",\"(1000*3)-(100-3)*3/2\",2854.5,\"贰仟捌佰伍拾肆元伍角\""))
        << lines[3].toStdString();
}

TEST_F(TapePanelTest, AnExportThatCannotBeWrittenIsReported)
{
    Start();
    Calculate(QStringLiteral("1"));
    OpenTools();
    // Filter 1 with a path that is a folder, so the file cannot be written and a message box
    // reports the failure.
    presenter.SaveChoice = dialogs::SaveFileDialog{{}, 1, folders.DataHome()};  // a folder
    Button("TapeExport")->click();
    ASSERT_EQ(presenter.MessageBoxes.size(), 1u);
    EXPECT_TRUE(presenter.MessageBoxes[0].Text.startsWith("无法导出文件"))
        << presenter.MessageBoxes[0].Text.toStdString();
}

TEST_F(TapePanelTest, TheListPrintsOrSaysWhyNot)
{
    Start();
    // 80 entries, each with 60 "+0" terms, make rows long enough to need more than one page.
    for (int k = 0; k < 80; ++k)
        Calculate(QString::number(k) + QStringLiteral("+0").repeated(60));
    OpenTools();
    // No printer is offered yet, so printing only reports why it cannot.
    Button("TapePrint")->click();
    ASSERT_EQ(presenter.MessageBoxes.size(), 1u);
    EXPECT_EQ(presenter.MessageBoxes[0].Text, "检测不到打印机，请先安装打印机再打印。");

    const QString pdf = QDir(folders.DataHome()).filePath(QStringLiteral("tape.pdf"));
    presenter.Printers = {QStringLiteral("PDF")};
    // The one printer offered writes a PDF to a file the test can read back.
    presenter.MakePrinter = [&pdf] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    };
    Button("TapePrint")->click();
    EXPECT_EQ(presenter.MessageBoxes.size(), 1u) << "no new report";
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Each page object has "/Type /Page" followed by a line break; requiring the break keeps
    // "/Type /Pages" from being counted.
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 2) << "more than a page";
}

// Whatever lies at the tape's place and is no tape is set aside and said so on the page; the
// calculator works on with a new tape.
TEST_F(TapePanelTest, ADamagedTapeIsSetAsideAndSaidSo)
{
    // The tape file is filled with 4096 bytes of 'z' before the calculator starts.
    QDir().mkpath(QFileInfo(folders.TapeFile()).path());
    QFile damaged(folders.TapeFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'z'));
    damaged.close();
    Start();
    // Even with the damaged file, calculating still works and gives 2.00.
    Calculate(QStringLiteral("1+1"));
    EXPECT_EQ(Result()->text(), "2.00");
    OpenTools();
    const auto* status = Find<QLabel>(QStringLiteral("TapeStatus"));
    EXPECT_TRUE(status->isVisible());
    // The status text includes the name the damaged file was renamed to.
    EXPECT_TRUE(status->text().contains(".damaged-")) << status->text().toStdString();
    EXPECT_EQ(Rows(), (std::vector<QStringList>{{"1+1", "2.00", "贰元整"}}));
    // Exactly one file set aside next to the new tape.
    const QStringList aside =
        QFileInfo(folders.TapeFile()).dir().entryList({QStringLiteral("tape.sqlite.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
}

// Where no tape can be kept the page says so, and everything else works as ever.
TEST_F(TapePanelTest, WithoutATapeTheCalculatorWorksOn)
{
    QDir().mkpath(folders.DataHome());
    // A plain file sits where the tape's folder would have to be created, so no tape can be made.
    QFile blocking(folders.DataHome() + QStringLiteral("/moneycalc"));  // a file, no folder
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    Start();
    Calculate(QStringLiteral("1+1"));
    EXPECT_EQ(Result()->text(), "2.00");
    OpenTools();
    EXPECT_TRUE(Find<QLabel>(QStringLiteral("TapeStatus"))->text().contains("本次运行不记录计算"));
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_TRUE(presenter.MessageBoxes.empty());
}

// F9 opens the tool window beside the main window and closes it again; the next start
// reopens it when it was left open.
TEST_F(TapePanelTest, F9OpensTheToolsBesideTheWindowAndTheNextStartRemembers)
{
    Start();
    // Placing the main window at the screen's corner leaves room beside it for the tool window.
    window->move(0, 0);
    OpenTools();
    const QRect main = window->frameGeometry();
    const QRect tools = Tools()->frameGeometry();
    EXPECT_FALSE(main.intersects(tools)) << "beside, not over, the main window";
    EXPECT_TRUE(window->screen()->availableGeometry().contains(tools));
    // Opening the tools does not resize the main window, which stays at 506 by 222.
    EXPECT_EQ(window->size(), QSize(506, 222)) << "the main window as ever";

    window.reset();
    Start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Tools()->isVisible(); }, 2000))
        << "reopened at start";
    Tools()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Tools()));
    // F9 pressed inside the tool window closes it again.
    QTest::keyClick(List(), Qt::Key_F9);
    EXPECT_FALSE(Tools()->isVisible());

    window.reset();
    Start();
    // Gives a reopening 50 ms to happen before checking that the window stays closed.
    QTest::qWait(50);
    EXPECT_FALSE(Tools()->isVisible()) << "closed by the user, it stays closed";
}

// The expression box's popup menu ends with an item per page of the tool window.
TEST_F(TapePanelTest, TheBoxsPopupOpensTheToolsAtTheirPage)
{
    Start();
    auto* popup = Find<QMenu>(QStringLiteral("PopupMenu1"));
    const QList<QAction*> items = popup->actions();
    // Actions 0 to 7 are the box's own items; index 8 is the separator and index 9 the tape item,
    // with its & mnemonic and F9 shortcut text.
    ASSERT_GE(items.size(), 10);
    EXPECT_TRUE(items[8]->isSeparator());
    EXPECT_EQ(items[9]->text(), "&J计算记录\tF9");
    items[9]->trigger();
    EXPECT_TRUE(Tools()->isVisible());
    // The tape is page 0 of the tool window.
    EXPECT_EQ(Find<QTabWidget>(QStringLiteral("ToolPages"))->currentIndex(), 0);
}

}  // namespace
