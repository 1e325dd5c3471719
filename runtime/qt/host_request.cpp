/*
 * Turns the text of a window id into its number, and gives nullopt for whatever does not read as
 * one.
 */
#include "runtime/qt/host_request.h"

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
    // Reading into 64 bits first lets 0x100000000 be refused here, where a cut to 32 bits would
    // make it 0.
    if (!ok || value == 0 || value > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(value);
}

}  // namespace rt
