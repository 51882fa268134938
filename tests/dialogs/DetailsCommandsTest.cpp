/*
 * Exercises the details toolbar of a message form built by BuildMessageForm, pressing its actions
 * by position and judging the result by what a RecordingPresenter records (message boxes, offered
 * save dialogs, printer requests) and by the files left in a per-test temporary folder. Before a
 * press, the fixture plants the presenter's answers: ChooseFile sets the save dialog's outcome and
 * PrintToPdf installs one printer whose jobs land in a PDF file. The save tests cover the naming
 * rule of the text filter, unwritable paths, targets that are not regular files, permissions and
 * links, and a write cut short by a file-size limit. A last test drives the platform
 * DialogPresenter's real file dialog from a zero-delay timer.
 */
#include "dialogs/DetailsPrinting.h"
#include "dialogs/DialogEx.h"
#include "dialogs/ToolImages.h"

#include "RecordingPresenter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <tuple>

namespace {

using namespace dialogs;
using testing::HasSubstr;

// The toolbar's positions, left to right.
enum ToolPosition { CopyPosition, SavePosition, PrintPosition, SeparatorPosition, HelpPosition };

// Mixes ASCII, CJK characters, a tab, a newline and a currency sign, so byte-exact comparisons
// catch any change of encoding or line ending.
const QString Details =
    QStringLiteral("Error in math expression: 第 7 个字符处缺少 \")\"\n\t下一行 ¥1,000.50");

// Returns a marker text rather than empty bytes when the file cannot be opened, so a missing file
// still fails a comparison with expected contents.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE in a void helper returns only from the helper; the failure is still recorded against
// the running test.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// gmock's HasSubstr matches std::string, so texts are compared as UTF-8.
std::string Utf8(const QString& text) { return text.toStdString(); }

class DetailsCommands : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        // A chosen name containing a dot anywhere in its path gets no ".txt" appended (see the
        // "my.folder/report" case), so a dot in the temporary folder's own path would make every
        // save look like it already had an extension.
        ASSERT_FALSE(Folder.path().contains(u'.')) << "the .txt rule needs a dot-free folder";
    }

    // Positions follow ToolPosition, and the separator counts as an action at index 3.
    void Press(int position) { Form->DetailsToolBar->actions().at(position)->trigger(); }
    QString InFolder(const QString& name) const { return Folder.filePath(name); }
    // The name is joined to the test folder, and SaveChoice becomes the presenter's answer to the
    // next save dialog; when SaveChoice is left unset, the dialog counts as cancelled.
    void ChooseFile(const QString& name, int filterIndex)
    {
        SaveFileDialog choice;
        choice.FilterIndex = filterIndex;
        choice.FileName = InFolder(name);
        Presenter.SaveChoice = choice;
    }
    // One printer installed, whose jobs go to the PDF file.
    void PrintToPdf(const QString& pdf)
    {
        Presenter.Printers = {QStringLiteral("Office")};
        // Each call builds a fresh PDF printer for the captured path, so every print job
        // overwrites the same file.
        Presenter.MakePrinter = [pdf] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        };
    }
    // Asserts exactly one box first, so the indexing that follows cannot go out of range; the text
    // only has to contain the fragment.
    void ExpectOneErrorBox(const QString& text)
    {
        ASSERT_EQ(Presenter.MessageBoxes.size(), 1u);
        EXPECT_EQ(Presenter.MessageBoxes[0].Icon, QMessageBox::Critical);
        EXPECT_EQ(Presenter.MessageBoxes[0].Caption, QStringLiteral("错误!"));
        EXPECT_THAT(Utf8(Presenter.MessageBoxes[0].Text), HasSubstr(Utf8(text)));
    }

    RecordingPresenter Presenter;
    // QTemporaryDir replaces the X's with random characters and deletes the folder and its
    // contents when the fixture is destroyed.
    QTemporaryDir Folder{QDir::tempPath() + QStringLiteral("/dialog-details-XXXXXX")};
    std::unique_ptr<TMessageForm> Form =
        BuildMessageForm(QStringLiteral("计算错误，请仔细检查表达式输入是否正确。"), Details,
                         dkError, {dbOK, dbDetails});
};

// Walks all five actions in order. The separator entry is marked by a null Hint and only needs to
// be 8 pixels wide. Every other entry needs the expected tooltip and an icon that, rendered at 16
// x 16 and converted to ARGB32, equals the loaded bitmap, so that both images share one pixel
// format for QImage equality.
TEST_F(DetailsCommands, ToolbarReadsCopySaveSeparatorPrintHelpWithTheirImages)
{
    struct Expected {
        const char* Hint;
        const char* Image;
    };
    const Expected expected[] = {{"复制", "COPY"},
                                 {"保存", "SAVE"},
                                 {"打印", "PRINT"},
                                 {nullptr, nullptr},
                                 {"帮助", "HELP"}};
    const QList<QAction*> actions = Form->DetailsToolBar->actions();
    ASSERT_EQ(actions.size(), 5);
    for (int position = 0; position < 5; ++position) {
        QAction* action = actions[position];
        if (!expected[position].Hint) {
            EXPECT_EQ(Form->DetailsToolBar->widgetForAction(action)->width(), 8);
            continue;
        }
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(expected[position].Hint)) << position;
        EXPECT_EQ(action->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
                  LoadToolImage(ToolImagePath(expected[position].Image)))
            << position;
    }
}

// The 16 x 16 images must not be squeezed to fit the 23-pixel strip.
TEST_F(DetailsCommands, ToolButtonsShowTheirImagesWholeInsideTheStrip)
{
    Form->show();
    QApplication::processEvents();
    // Each button's rectangle, mapped into strip coordinates, must lie inside the strip's
    // contents. Buttons carrying an icon need 2 pixels beyond the 16-pixel image.
    EXPECT_EQ(Form->ToolStrip->height(), 23);
    const QRect strip = Form->ToolStrip->contentsRect();
    for (QAction* action : Form->DetailsToolBar->actions()) {
        QWidget* button = Form->DetailsToolBar->widgetForAction(action);
        const QRect inStrip(button->mapTo(Form->ToolStrip, QPoint(0, 0)), button->size());
        EXPECT_TRUE(strip.contains(inStrip)) << action->toolTip().toStdString();
        if (!action->icon().isNull()) {
            EXPECT_GE(button->height(), 16 + 2) << action->toolTip().toStdString();
        }
    }
}

TEST_F(DetailsCommands, CopyPutsTheExactDetailsOnTheClipboardAndSelectsThemAll)
{
    // Clearing first ensures that any text found afterwards came from this press.
    QGuiApplication::clipboard()->clear();
    Press(CopyPosition);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Details);
    const QTextCursor selection = Form->DetailsMemo->textCursor();
    EXPECT_EQ(selection.selectionStart(), 0);
    // characterCount includes the final paragraph separator, so a selection of all the text ends
    // at count - 1.
    EXPECT_EQ(selection.selectionEnd(), Form->DetailsMemo->document()->characterCount() - 1);
}

TEST_F(DetailsCommands, SaveOffersBothFiltersTextFirst)
{
    // No choice is planted, so the dialog is cancelled and only what it was offered is checked.
    Press(SavePosition);
    ASSERT_EQ(Presenter.SaveDialogsOffered.size(), 1u);
    const SaveFileDialog& offered = Presenter.SaveDialogsOffered[0];
    EXPECT_EQ(offered.Filters,
              QStringList({QStringLiteral("文本文件(*.txt)"), QStringLiteral("所有文件(*.*)")}));
    EXPECT_EQ(offered.FilterIndex, 0);
    EXPECT_TRUE(offered.FileName.isEmpty());
    EXPECT_TRUE(QDir(Folder.path()).isEmpty()) << "a cancelled save writes nothing";
    EXPECT_TRUE(Presenter.MessageBoxes.empty());
}

// Chosen is a name relative to the test folder, FilterIndex is the picked filter, and Written is
// the one path expected to exist afterwards.
struct SaveCase {
    const char* Chosen;
    int FilterIndex;
    const char* Written;
};

// gtest uses this to print a readable parameter in failure messages.
void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.Chosen << " with filter " << c.FilterIndex << " as " << c.Written;
}

class DetailsSave : public DetailsCommands, public testing::WithParamInterface<SaveCase> {};

// Traces the naming rule. With filter 0, "report" gains ".txt"; "report.log" keeps its own
// extension; "my.folder/report" gains nothing because its path has a dot. With filter 1, "report"
// is used as given. After the save, both folders are listed to prove that only one file was made.
// A second, cancelled save must then offer the written path as the dialog's starting name.
TEST_P(DetailsSave, WritesTheExactTextUnderTheRuleOfTheTextFilter)
{
    // Made for every case, so the listing below can always look inside it.
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("my.folder")));
    ChooseFile(QString::fromUtf8(GetParam().Chosen), GetParam().FilterIndex);
    Press(SavePosition);

    const QString written = InFolder(QString::fromUtf8(GetParam().Written));
    EXPECT_EQ(ReadFile(written), Details.toUtf8()) << "UTF-8, no byte-order mark, nothing added";
    EXPECT_TRUE(Presenter.MessageBoxes.empty());
    QStringList files;
    for (const QString& dir : {QString(), QStringLiteral("my.folder")})
        for (const QString& name : QDir(InFolder(dir)).entryList(QDir::Files))
            files << (dir.isEmpty() ? name : dir + u'/' + name);
    EXPECT_EQ(files, QStringList{QString::fromUtf8(GetParam().Written)});

    // Resetting the choice cancels the second dialog, so only what it was offered is examined.
    Presenter.SaveChoice.reset();
    Press(SavePosition);
    EXPECT_EQ(Presenter.SaveDialogsOffered.back().FileName, written) << "the dialog keeps the name";
}

INSTANTIATE_TEST_SUITE_P(Names, DetailsSave,
                         testing::Values(SaveCase{"report", 0, "report.txt"},
                                         SaveCase{"report.log", 0, "report.log"},
                                         SaveCase{"my.folder/report", 0, "my.folder/report"},
                                         SaveCase{"report", 1, "report"}));

// Two targets that cannot be written: "plain/report.txt" sits under a regular file, and
// "report.txt" is a directory. Each must give one error box naming the native path, followed by a
// reason after the full-width colon, and the form must stay visible. Afterwards only the blocking
// file and directory exist, unchanged.
TEST_F(DetailsCommands, UnwritablePathIsReportedAndTheDialogStaysOpen)
{
    WriteFile(InFolder("plain"), "a file, not a folder");
    ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("report.txt/inside")));
    Form->show();

    for (const char* chosen : {"plain/report.txt", "report.txt"}) {
        // Cleared on each round, so the error-box check counts only this attempt.
        Presenter.MessageBoxes.clear();
        ChooseFile(QString::fromUtf8(chosen), 0);
        Press(SavePosition);
        ExpectOneErrorBox(QDir::toNativeSeparators(InFolder(chosen)));
        EXPECT_THAT(Utf8(Presenter.MessageBoxes[0].Text), testing::MatchesRegex(".*：.+"))
            << "the system's reason follows the name";
        EXPECT_TRUE(Form->isVisible());
    }
    EXPECT_EQ(ReadFile(InFolder("plain")), "a file, not a folder");
    EXPECT_TRUE(QFileInfo(InFolder("report.txt/inside")).isDir());
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"plain", "report.txt"}));
}

// A name taken by something that is not a regular file, made in the test folder.
struct SpecialEntry {
    const char* Name;
    bool (*Make)(const QString& path);  // false when this system cannot make one
};

bool MakePipe(const QString& path)
{
    // On failure, errno is left for the caller's EPERM check.
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A character device with the numbers of the null device, harmless should it be written.
bool MakeDevice(const QString& path)
{
    return mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

bool MakeSocket(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The address is zero-initialised, so a name shorter than sun_path keeps a terminating zero
    // after the copy.
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int socketHandle = socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket entry on disk, and the entry remains after the handle is closed.
    const bool bound =
        bind(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(socketHandle);
    return bound;
}

bool MakeDanglingLink(const QString& path)
{
    // The target is the path with ".gone" appended, which is never created.
    return QFile::link(path + QStringLiteral(".gone"), path);
}

bool MakeLinkToPipe(const QString& path)
{
    // The target is a real pipe beside the link, so the link resolves to something that is not a
    // regular file.
    return MakePipe(path + QStringLiteral(".pipe")) &&
           QFile::link(path + QStringLiteral(".pipe"), path);
}

// The kind and identity of a directory entry, without following a link.
std::tuple<mode_t, dev_t, ino_t> EntryIdentity(const QString& path)
{
    struct stat status {};
    // lstat describes a link itself rather than its target; on failure the tuple is
    // value-initialised.
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // st_mode carries the type and permissions, st_rdev the device numbers, and st_ino the entry,
    // so replacing or retyping the entry changes the tuple.
    return {status.st_mode, status.st_rdev, status.st_ino};
}

// For each kind, the test makes "<name>.txt", records its identity and the folder listing, then
// saves over it. It expects the not-a-regular-file error, an unchanged entry and an unchanged
// listing. QDir::System is needed for pipes, sockets, devices and broken links to appear in the
// listing.
TEST_F(DetailsCommands, SaveOverAnythingButARegularFileIsRefusedAndChangesNothing)
{
    const SpecialEntry entries[] = {
        {"pipe", MakePipe},
        {"device", MakeDevice},
        {"socket", MakeSocket},
        {"dangling link", MakeDanglingLink},
        {"link to a pipe", MakeLinkToPipe},
    };
    for (const SpecialEntry& entry : entries) {
        SCOPED_TRACE(entry.Name);
        const QString path = InFolder(QString::fromUtf8(entry.Name) + QStringLiteral(".txt"));
        if (!entry.Make(path)) {
            // A container or a normal user may not make device nodes: that case cannot be
            // tried here, which is no fault of the program.
            if (errno != EPERM)
                ADD_FAILURE() << "cannot make a " << entry.Name << " here: " << strerror(errno);
            continue;
        }
        const auto identity = EntryIdentity(path);
        const QStringList before =
            QDir(Folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        Presenter.MessageBoxes.clear();
        // Only the file name is passed, since ChooseFile joins it to the folder again.
        ChooseFile(QFileInfo(path).fileName(), 0);

        Press(SavePosition);

        ExpectOneErrorBox(
            QStringLiteral("无法保存文件“%1”：这不是普通文件").arg(QDir::toNativeSeparators(path)));
        EXPECT_EQ(EntryIdentity(path), identity);
        EXPECT_EQ(
            QDir(Folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            before);
    }
}

// Saving through the file's own name, or through a link to it, must rewrite its contents in place.
// The file must stay regular with mode 0604, and the link must remain a symlink rather than be
// replaced by a new file. The old contents are restored before each round.
TEST_F(DetailsCommands, SaveOverAFileKeepsItsPermissionsAndALinkStaysALink)
{
    const QString file = InFolder("report.txt");
    const QString link = InFolder("link.txt");
    WriteFile(file, "old contents");
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0604), 0);
    ASSERT_TRUE(QFile::link(file, link));

    for (const QString& chosen : {file, link}) {
        SCOPED_TRACE(Utf8(chosen));
        WriteFile(file, "old contents");
        ChooseFile(QFileInfo(chosen).fileName(), 0);
        Press(SavePosition);

        EXPECT_TRUE(Presenter.MessageBoxes.empty());
        EXPECT_EQ(ReadFile(file), Details.toUtf8());
        // st_mode includes the type bits, hence the comparison with S_IFREG | 0604.
        EXPECT_EQ(std::get<0>(EntryIdentity(file)), S_IFREG | 0604);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}

// Caps the size of files this process writes, as a full disk would; root is bound by it too.
class FileSizeLimit {
public:
    // Saves the current limit and SIGXFSZ handler, then ignores the signal so that an oversized
    // write fails with an error instead of ending the process. It lowers only the soft limit and
    // keeps the hard one.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        FSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, FSaved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the handler; copying is deleted so the restore happens once.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSavedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FSaved{};
    void (*FSavedHandler)(int) = nullptr;
};

TEST_F(DetailsCommands, FailedWriteLeavesTheExistingFileWhole)
{
    WriteFile(InFolder("report.txt"), "old contents");
    ChooseFile(QStringLiteral("report.txt"), 0);
    {
        // A 4-byte cap makes writing Details fail. The limit lives only around the press, so later
        // writes and teardown are not capped.
        const FileSizeLimit limit(4);
        Press(SavePosition);
    }
    ExpectOneErrorBox(QDir::toNativeSeparators(InFolder("report.txt")));
    EXPECT_EQ(ReadFile(InFolder("report.txt")), "old contents");
    // A leftover temporary or partial file would show up as a second entry.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), QStringList{"report.txt"})
        << "no partial file remains";
}

TEST_F(DetailsCommands, PrintWithoutPrintersReportsItAndStartsNoJob)
{
    // No printers are planted, so the press must report that none exist without requesting one.
    Press(PrintPosition);
    ExpectOneErrorBox(QStringLiteral("检测不到打印机，请先安装打印机再打印。"));
    EXPECT_EQ(Presenter.MessageBoxes[0].Text,
              QStringLiteral("检测不到打印机，请先安装打印机再打印。"));
    EXPECT_EQ(Presenter.PrintersRequested, 0);
}

// Counts the exact marker followed by a newline, so "/Type /Pages" entries do not match.
int PdfPageCount(const QByteArray& pdf) { return int(pdf.count("/Type /Page\n")); }

TEST_F(DetailsCommands, PrintWritesTheLinesThroughTheCurrentPrinter)
{
    const QString pdf = InFolder("details.pdf");
    PrintToPdf(pdf);
    Press(PrintPosition);
    EXPECT_TRUE(Presenter.MessageBoxes.empty());
    EXPECT_EQ(Presenter.PrintersRequested, 1);
    EXPECT_TRUE(ReadFile(pdf).startsWith("%PDF-"));
    EXPECT_EQ(PdfPageCount(ReadFile(pdf)), 1);

    // Printing reads the memo's current text, not Details; 300 lines rewrite the same PDF and must
    // spill onto a second page.
    Form->DetailsMemo->setPlainText(QStringLiteral("一行\n").repeated(300));
    Press(PrintPosition);
    EXPECT_GE(PdfPageCount(ReadFile(pdf)), 2) << "a full page continues on the next";
}

TEST_F(DetailsCommands, PrintJobThatCannotStartIsReported)
{
    // The PDF path lies under a regular file, so the printer cannot start the job and the
    // print-failure box results.
    WriteFile(InFolder("plain"), "a file, not a folder");
    const QString pdf = InFolder("plain/details.pdf");
    PrintToPdf(pdf);
    Press(PrintPosition);
    ExpectOneErrorBox(QStringLiteral("打印失败，详细信息没有打印出来。"));
}

// The memo holds a short line, an empty line and a long paragraph. Clicking Details and waiting
// for exposure gives the memo a real width, so the paragraph wraps. The wrapped pieces joined back
// must rebuild the paragraph exactly, which shows that no character, including spaces at break
// points, is lost.
TEST_F(DetailsCommands, PrintedLinesAreTheLinesTheMemoShows)
{
    const QString paragraph = QStringLiteral("Error in math expression: ").repeated(12);
    Form->DetailsMemo->setPlainText(QStringLiteral("short\n\n") + paragraph);
    Form->findChild<QPushButton*>("Details")->click();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));

    const QStringList lines = DisplayedLines(*Form->DetailsMemo);
    ASSERT_GE(lines.size(), 4) << "the long paragraph wraps";
    EXPECT_EQ(lines[0], QStringLiteral("short"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines.mid(2).join(QString()), paragraph);
}

TEST_F(DetailsCommands, HelpExplainsTheToolbarAndTheSeparatorDoesNothing)
{
    // Triggering the separator must produce no message box.
    Press(SeparatorPosition);
    EXPECT_TRUE(Presenter.MessageBoxes.empty());

    Press(HelpPosition);
    ASSERT_EQ(Presenter.MessageBoxes.size(), 1u);
    EXPECT_EQ(Presenter.MessageBoxes[0].Icon, QMessageBox::Information);
    EXPECT_EQ(Presenter.MessageBoxes[0].Caption, QStringLiteral("提示!"));
    EXPECT_EQ(Presenter.MessageBoxes[0].Text,
              QStringLiteral("点击工具栏上相应的按钮就可以将详细的错误信息\r\n复制到剪贴板、保存到"
                             "文件或者直接打印输出。"));
}

// ExecSaveDialog runs a modal loop. The zero-delay timer fires inside that loop, finds the active
// QFileDialog, records the offered and preselected filters, then picks the second filter and a
// file and accepts. Any other modal dialog is rejected so the test cannot hang. The chosen name
// and filter index 1 must come back in the SaveFileDialog.
TEST(PlatformPresenter, SaveDialogOffersTheFiltersAndReturnsTheChoice)
{
    DialogPresenter platform;
    QTemporaryDir folder;
    SaveFileDialog dialog;
    dialog.Filters = {QStringLiteral("文本文件(*.txt)"), QStringLiteral("所有文件(*.*)")};
    QStringList offeredFilters;
    QString offeredFilter;
    QTimer::singleShot(0, [&] {
        auto* fileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!fileDialog) {
            ADD_FAILURE() << "no file dialog is shown";
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->reject();
            return;
        }
        offeredFilters = fileDialog->nameFilters();
        offeredFilter = fileDialog->selectedNameFilter();
        fileDialog->selectNameFilter(offeredFilters.value(1));
        fileDialog->selectFile(folder.filePath(QStringLiteral("notes")));
        static_cast<QDialog*>(fileDialog)->accept();
    });

    ASSERT_TRUE(platform.ExecSaveDialog(dialog));
    EXPECT_EQ(offeredFilters, dialog.Filters);
    EXPECT_EQ(offeredFilter, QStringLiteral("文本文件(*.txt)"));
    EXPECT_EQ(dialog.FileName, folder.filePath(QStringLiteral("notes")));
    EXPECT_EQ(dialog.FilterIndex, 1);
}

}  // namespace
