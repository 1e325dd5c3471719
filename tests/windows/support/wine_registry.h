// The Wine prefix's registry, read and written with Wine's own reg tool.
// The tool runs without the session's display: its wineserver must be
// ended (endWineServer) before a session's programs start, or they would
// come up on no display at all.
#pragma once

#include <QMap>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <optional>

#include "support/wine_session.h"

namespace windows_test {

// Wine's reg tool, tried again where it did not answer itself: a Wine that
// starts while the prefix's last wineserver is still going away, or beside
// other tests' Wines on a loaded machine, now and then ends at once, or
// dies, before reg has run. Whatever reg says itself ("reg: ...", a key
// that is not there among it) is its answer.
inline CommandResult runReg(const QString& prefix, const QStringList& args)
{
    CommandResult r;
    for (int attempt = 0; attempt < 4; ++attempt) {
        r = runWineTool(prefix, QStringLiteral("wine"), QStringList{QStringLiteral("reg")} + args);
        if (r.exitCode == 0 || r.out.contains(QLatin1String("reg:")))
            break;
        waitForWineServer(prefix);
    }
    return r;
}

// A key's values, a number as 0x followed by eight hex digits, or nothing
// when the key is not there. Read from an export, which is UTF-16: what reg
// prints goes through the console's code page, which loses Cyrillic.
inline std::optional<QMap<QString, QString>> registryKey(const QString& prefix, const QString& key)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("key.reg"));
    // Wine's drive Z: is the host's root.
    const QString windowsFile = QStringLiteral("Z:") + QString(file).replace(QLatin1Char('/'), QLatin1Char('\\'));
    const CommandResult r = runReg(prefix, {QStringLiteral("export"), key, windowsFile, QStringLiteral("/y")});
    QFile exported(file);
    if (r.exitCode != 0 || !exported.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = exported.readAll();
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    // "name"="text" or "name"=dword:0000abcd, with \\ and \" escaped; the
    // key's own values come first, before any of its subkeys.
    static const QRegularExpression row(
        QStringLiteral(R"re(^"((?:[^"\\]|\\.)*)"=(?:"((?:[^"\\]|\\.)*)"|dword:([0-9a-f]{8}))$)re"));
    static const QRegularExpression escaped(QStringLiteral(R"re(\\(.))re"));
    QMap<QString, QString> values;
    int sections = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (line.startsWith(QLatin1Char('[')) && ++sections > 1)
            break;
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch())
            continue;
        const QString name = QString(m.captured(1)).replace(escaped, QStringLiteral("\\1"));
        values.insert(name, m.capturedLength(3) ? QStringLiteral("0x") + m.captured(3)
                                                : QString(m.captured(2)).replace(escaped, QStringLiteral("\\1")));
    }
    return values;
}

// One value, or nothing when it or its key is not there.
inline std::optional<QString> registryValue(const QString& prefix, const QString& key, const QString& name)
{
    const auto values = registryKey(prefix, key);
    if (!values || !values->contains(name))
        return std::nullopt;
    return values->value(name);
}

inline bool setRegistryValue(const QString& prefix, const QString& key, const QString& name, const QString& value)
{
    return runReg(prefix, {QStringLiteral("add"), key, QStringLiteral("/v"), name, QStringLiteral("/d"), value,
                           QStringLiteral("/f")})
               .exitCode == 0;
}

inline void deleteRegistryValue(const QString& prefix, const QString& key, const QString& name)
{
    runReg(prefix, {QStringLiteral("delete"), key, QStringLiteral("/v"), name, QStringLiteral("/f")});
}

inline void deleteRegistryKey(const QString& prefix, const QString& key)
{
    runReg(prefix, {QStringLiteral("delete"), key, QStringLiteral("/f")});
}

// The clock's own key, where its settings dialog keeps the settings.
inline const QString kClockSettingsKey = QStringLiteral("HKCU\\Software\\shipclock");

// The prefix is shared by every Wine test: the clock's settings go when the
// test goes, so that the other tests' clocks ring as they expect.
struct RegistryKeyRemoved {
    QString prefix;
    void remove() const
    {
        deleteRegistryKey(prefix, kClockSettingsKey);
        endWineServer(prefix);
    }
    ~RegistryKeyRemoved() { remove(); }
};

// Sets a value, or removes it when `value` is nothing; whether it is so.
inline bool putRegistryValue(const QString& prefix, const QString& key, const QString& name,
                             const std::optional<QString>& value)
{
    if (value)
        return setRegistryValue(prefix, key, name, *value);
    deleteRegistryValue(prefix, key, name);
    const auto values = registryKey(prefix, key);
    return !values || !values->contains(name);
}

}  // namespace windows_test
