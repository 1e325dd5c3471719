#include "runtime/qt/program_file.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace rt::qt {

namespace {

QString executablePath()
{
    // /proc/self/exe names the real file even when we were started through a
    // symlink or from another working directory.
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString path = exe.canonicalFilePath();
    if (path.isEmpty())
        path = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return path;
}

}  // namespace

std::string executableFile()
{
    return executablePath().toStdString();
}

std::string executableFolder()
{
    return QFileInfo(executablePath()).absolutePath().toStdString();
}

}  // namespace rt::qt
