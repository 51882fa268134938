/*
 * Checks the dialog resources. The four tool bitmaps are tested for their file headers, their
 * transparency and their legibility on light and dark toolbars through ForBackground and Contrast.
 * The caption translation file must hold every caption. Qt's own widget texts and the system error
 * reason returned by WriteTextFile must read in Chinese.
 */
#include "dialogs/Legibility.h"
#include "dialogs/DetailsFile.h"
#include "dialogs/ToolImages.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using namespace dialogs;

// Reads size bytes starting at offset, from the last byte down, so the first byte ends lowest;
// bytes 10 00 00 00 give 16.
std::uint32_t LittleEndian(const QByteArray& bytes, int offset, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

class ToolBitmaps : public testing::TestWithParam<const char*> {};

TEST_P(ToolBitmaps, AreSixteenColourBitmapsWhoseRedIsTransparent)
{
    QFile file(ToolImagePath(GetParam()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bmp = file.readAll();
    // 54 bytes covers the file header and the info header. Width sits at offset 18, height at 22
    // and bits per pixel at 28.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(LittleEndian(bmp, 18, 4), 16u) << "width";
    EXPECT_EQ(LittleEndian(bmp, 22, 4), 16u) << "height";
    EXPECT_EQ(LittleEndian(bmp, 28, 2), 4u) << "bits per pixel";

    const QImage image = LoadToolImage(ToolImagePath(GetParam()));
    ASSERT_EQ(image.size(), QSize(16, 16));
    // The corner pixel is taken to be background. Beyond it, no opaque pixel may remain pure red,
    // and more than 40 must be opaque.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the red background is transparent";
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                ++opaque;
                EXPECT_NE(image.pixel(x, y), qRgb(0xFF, 0, 0)) << "no red is left opaque";
            }
    EXPECT_GT(opaque, 40) << "there is a drawing";
}

// Outlined in black for a light toolbar, the shapes must keep their edges on a dark one too:
// most pixels at the edge of the drawing stand out from the toolbar (3:1 at least).
TEST_P(ToolBitmaps, KeepTheirEdgesOnLightAndDarkToolbars)
{
    const QImage image = LoadToolImage(ToolImagePath(GetParam()));
    const auto transparent = [](const QImage& shown, int x, int y) {
        return !shown.rect().contains(x, y) || shown.pixelColor(x, y).alpha() == 0;
    };
    for (const QColor background : {QColor(240, 240, 240), QColor(53, 53, 53)}) {
        SCOPED_TRACE(background.name().toStdString());
        const QImage shown = ForBackground(image, background);
        int edge = 0;
        int standingOut = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (transparent(shown, x, y) ||
                    !(transparent(shown, x - 1, y) || transparent(shown, x + 1, y) ||
                      transparent(shown, x, y - 1) || transparent(shown, x, y + 1)))
                    continue;
                ++edge;
                standingOut += dialogs::Contrast(shown.pixelColor(x, y), background) >= 3;
            }
        }
        EXPECT_GE(standingOut * 4, edge * 3) << standingOut << " of " << edge;
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, ToolBitmaps, testing::Values("COPY", "SAVE", "PRINT", "HELP"));

TEST(ToolBitmap, HelpBookCarriesABlueQuestionMark)
{
    const QImage help = LoadToolImage(ToolImagePath("HELP"));
    int blue = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            blue += help.pixel(x, y) == qRgb(0, 0, 0xFF);
    // Counts pixels that are exactly pure blue.
    EXPECT_GE(blue, 10);
}

TEST(ToolBitmap, MissingBitmapGivesANullImage)
{
    // A resource path that does not exist yields a null image rather than an error.
    EXPECT_TRUE(LoadToolImage(QStringLiteral(":/dialogs/MISSING")).isNull());
}

TEST(CaptionTranslations, CarryEveryLocalisableCaption)
{
    QTranslator translator;
    // QTranslator::translate returns an empty string for an absent entry, so equality with the
    // source caption proves that each entry exists.
    ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/dialogs_zh_CN.qm")));
    for (const char* caption : {"警告!", "错误!", "提示!", "确认?", "是(&Y)", "否(&N)", "确定",
                                "取消", "终止(&A)", "重试(&R)", "忽略(&I)", "全部(&A)", "全否(&o)",
                                "全是(&A)", "帮助(&H)", "详细信息>>", "<<详细信息"})
        EXPECT_EQ(translator.translate("DialogEx", caption), QString::fromUtf8(caption)) << caption;
}

// Qt's own texts are Chinese whatever the user's locale: the program carries no English.
bool IsChinese(const QString& text)
{
    // True when any character falls in the CJK Unified Ideographs block.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// Covers the message box's OK button, each non-separator action of a line edit's context menu, and
// every non-empty label of Qt's own save dialog. It also covers the reason WriteTextFile gives for
// a folder that does not exist.
TEST(QtTranslations, QtsOwnTextsReadInChinese)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示!"), QStringLiteral("x"),
                    QMessageBox::Ok);
    EXPECT_TRUE(IsChinese(box.button(QMessageBox::Ok)->text())) << "the message box's OK";

    QLineEdit field;
    field.setText(QStringLiteral("1.00"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            EXPECT_TRUE(IsChinese(action->text())) << action->text().toStdString();
        }
    }

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto labels = dialog.findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    for (const QLabel* label : labels) {
        if (!label->text().isEmpty()) {
            EXPECT_TRUE(IsChinese(label->text())) << label->text().toStdString();
        }
    }

    QTemporaryDir folder;
    // Writing into a missing folder must fail and return a reason.
    const auto reason = WriteTextFile(folder.filePath(QStringLiteral("missing/a.txt")), "x");
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(IsChinese(*reason)) << "the system's error text: " << reason->toStdString();
}

}  // namespace
