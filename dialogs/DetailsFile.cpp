#include "DetailsFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace dialogs {
namespace {

// A name taken by a folder, a pipe, a device, a socket or a link that leads nowhere is not
// written: the new file would take the place of what is there and destroy it.
std::optional<QString> RefusalOf(const QString& path)
{
    const QFileInfo target(path);
    const bool taken = target.exists() || target.isSymLink();
    if (taken && !target.isFile())
        return QStringLiteral("这不是普通文件，不能用来保存");
    return std::nullopt;
}

}  // namespace

std::optional<QString> WriteTextFile(const QString& path, const QString& text)
{
    return WriteFileBytes(path, text.toUtf8());
}

std::optional<QString> WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    if (auto refusal = RefusalOf(path))
        return refusal;
    // Unbuffered, so that a short write (a full disk, a size limit) shows here instead of
    // passing unnoticed in the final flush and replacing the file with a truncated one.
    QSaveFile file(path);
    // A file the user may write, in a folder where no new file can be made beside it, is
    // written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        if (chunk <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        written += chunk;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

}  // namespace dialogs
