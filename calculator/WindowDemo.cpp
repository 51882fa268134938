// Shows the main window on its own, to look at it; --dark shows it under a dark theme.
#include "calculator/untCalc.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include <cstring>

namespace {

void UseDarkTheme()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    dark.setColor(QPalette::ToolTipText, Qt::white);
    QApplication::setPalette(dark);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--dark") == 0)
        UseDarkTheme();
    TfrmCalc window;
    window.show();
    return QApplication::exec();
}
