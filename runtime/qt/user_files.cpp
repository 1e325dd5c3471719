/*
 * Reads and creates files whose paths come and go as byte strings, decoded and encoded by Qt's
 * rules for file names. Reading feeds a callback piece by piece; creating leaves a file that
 * exists as it is.
 */
#include "runtime/qt/user_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace rt::qt {

namespace {
constexpr qint64 kPieceBytes = 64 * 1024;
}

FileRead QtUserFiles::readInPieces(const std::string& path, const std::function<bool(std::string_view)>& take)
{
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    const QFileInfo info(name);
    if (!info.exists())
        return FileRead::Missing;
    QFile file(name);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return FileRead::Unreadable;
    // One buffer serves the whole read, so the view given to take holds good only during that
    // call.
    QByteArray piece(kPieceBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            return FileRead::Unreadable;
        // A callback that returns false stops the reading early, which still counts as Read.
        if (n == 0 || !take(std::string_view(piece.constData(), size_t(n))))
            return FileRead::Read;
    }
}

std::string QtUserFiles::ownDatesPath()
{
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                             .filePath(QStringLiteral("shipclock/dates.txt"));
    return QFile::encodeName(path).toStdString();
}

bool QtUserFiles::ensureFile(const std::string& path, std::string_view text)
{
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    if (QFileInfo::exists(name))
        return true;
    if (!QDir().mkpath(QFileInfo(name).absolutePath()))
        return false;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false without putting the file in place.
    file.write(text.data(), qint64(text.size()));
    return file.commit();
}

}  // namespace rt::qt
