#include "runtime/qt/command_line.h"

#include <cstring>

namespace rt {

std::optional<uint32_t> parseWindowId(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    qulonglong value = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toULongLong(&ok, 16);
    else if (!t.isEmpty() && t.at(0).isDigit())
        value = t.toULongLong(&ok, 10);
    if (!ok || value == 0 || value > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(value);
}

std::optional<QString> parseCommandLine(int argc, char** argv, HostRequest& request)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--root") || arg == QLatin1String("-root")) {
            request.root = true;
        } else if (arg == QLatin1String("--window-id") || arg == QLatin1String("-window-id")) {
            if (i + 1 >= argc)
                return QStringLiteral("%1 needs a window id, in hexadecimal with 0x or in decimal").arg(arg);
            request.windowId = QString::fromLocal8Bit(argv[++i]);
        } else if (arg.startsWith(QLatin1String("--window-id="))) {
            request.windowId = arg.mid(int(std::strlen("--window-id=")));
        }
    }
    return std::nullopt;
}

}  // namespace rt
