/*
 * Builds the check page: a field for the uppercase text, a label for the amount it reads and a
 * label comparing that amount with the main window's result field. Check runs once at construction
 * and again whenever either text changes. It reads the trimmed text with UpCaseToCents and writes
 * it with CentsToTwoDecimals, or shows the reader's error message instead.
 */
#include "calculator/UpCaseCheckPanel.h"

#include "calculator/UpCaseReading.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace {

QLabel* ResultLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// The result field is held by reference, so it must outlive the panel.
TUpCaseCheckPanel::TUpCaseCheckPanel(const QLineEdit& result, QWidget* parent)
    : QWidget(parent), FResult(result), FText(new QLineEdit(this)),
      FAmount(ResultLabel("CheckAmount", this)), FMatch(ResultLabel("CheckMatch", this))
{
    FText->setObjectName(QStringLiteral("CheckText"));
    FText->setAccessibleName(QStringLiteral("要核对的大写金额"));
    FText->setPlaceholderText(QStringLiteral("粘贴或输入大写金额，如 人民币贰仟捌佰伍拾肆元伍角"));
    FText->setClearButtonEnabled(true);
    setFocusProxy(FText);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("大写金额："), FText);
    layout->addRow(QStringLiteral("读出金额："), FAmount);
    layout->addRow(QStringLiteral("当前结果："), FMatch);
    connect(FText, &QLineEdit::textChanged, this, &TUpCaseCheckPanel::Check);
    connect(&result, &QLineEdit::textChanged, this, &TUpCaseCheckPanel::Check);
    // Fills both labels before any edit.
    Check();
}

// Spaces and line ends around a pasted text are no part of the amount.
void TUpCaseCheckPanel::Check()
{
    const QString text = FText->text().trimmed();
    std::optional<QString> amount;
    if (text.isEmpty()) {
        FAmount->clear();
    } else {
        try {
            amount = QString::fromStdString(
                calculator::CentsToTwoDecimals(calculator::UpCaseToCents(text.toStdString())));
            FAmount->setText(*amount);
        } catch (const calculator::EUpCaseTextError& error) {
            FAmount->setText(QString::fromStdString(error.what()));
        }
    }
    const QString result = FResult.text();
    // When nothing was read, the result is shown without a verdict.
    if (!amount)
        FMatch->setText(result.isEmpty() ? QString() : result);
    else if (result.isEmpty())
        FMatch->setText(QStringLiteral("没有结果可以核对"));
    else if (*amount == result)
        FMatch->setText(QStringLiteral("%1，相符").arg(result));
    else
        FMatch->setText(QStringLiteral("%1，不相符").arg(result));
}
