#include "runtime/qt/program_file.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace rt {

QString executableFile()
{
    // /proc/self/exe names the real file even when we were started through a
    // symlink or from another working directory.
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString path = exe.canonicalFilePath();
    if (path.isEmpty())
        path = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return path;
}

std::string executableFolder()
{
    return QFileInfo(executableFile()).absolutePath().toStdString();
}

}  // namespace rt
