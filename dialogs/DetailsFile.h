#pragma once
// Writing the details text to a file.
#include <QByteArray>
#include <QString>

#include <optional>

namespace dialogs {

// Creates or replaces the file with the text as UTF-8, no byte-order mark, nothing added.
// The file is replaced only once the whole text is written, so a failure leaves an existing
// file as it was; a replaced file keeps its permissions, and a link to a file stays a link.
// A name that stands for anything but a regular file is refused and left alone. Returns the
// reason, the system's where it has one, when the file cannot be written.
std::optional<QString> WriteTextFile(const QString& path, const QString& text);

// The same for bytes written as they are.
std::optional<QString> WriteFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace dialogs
