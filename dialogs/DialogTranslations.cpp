#include "DialogTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace dialogs {
namespace {

// The application owns the translator once it is installed.
void Install(std::unique_ptr<QTranslator> translator)
{
    translator->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(translator.release());
}

}  // namespace

// Every text of the program is simplified Chinese whatever the user's locale, so Qt's texts
// are too.
void InstallQtTranslations()
{
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        Install(std::move(translator));
}

void InstallCaptionTranslations()
{
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLocale(), QStringLiteral("dialogs"), QStringLiteral("_"),
                         QStringLiteral(":/i18n")))
        Install(std::move(translator));
}

}  // namespace dialogs
