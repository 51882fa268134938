#pragma once
// A fresh data folder (XDG_DATA_HOME, where the tape lies) and settings folder for the program
// while the object lives, so that no test reads what another left, nor touches the user's own.
#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

class UserFolders {
public:
    UserFolders()
    {
        qputenv("XDG_DATA_HOME", DataHome().toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("moneycalc"));
        QCoreApplication::setApplicationName(QStringLiteral("moneycalc"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           FFolder.filePath(QStringLiteral("config")));
    }
    ~UserFolders()
    {
        if (FDataHomeWasSet)
            qputenv("XDG_DATA_HOME", FSavedDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    QString DataHome() const { return FFolder.filePath(QStringLiteral("data")); }
    QString TapeFile() const { return DataHome() + QStringLiteral("/moneycalc/tape.sqlite"); }

private:
    const bool FDataHomeWasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray FSavedDataHome = qgetenv("XDG_DATA_HOME");
    QTemporaryDir FFolder;
};
