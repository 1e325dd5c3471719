#include "runtime/qt/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace rt {

namespace {

const QString kGroup = QStringLiteral("Bells");
const QString kEnabled = QStringLiteral("Enabled");
const QString kQuietHours = QStringLiteral("QuietHours");
const QString kVolume = QStringLiteral("Volume");
const QString kWatches = QStringLiteral("Watches");
const QString kNewYear = QStringLiteral("NewYear");
constexpr qint64 kLongestLine = 4096;

// A value as the file wrote it. QSettings reads a value with commas as a
// list; the whole text is what the user meant, and it is never a good one.
QString textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}

// Whether a file in which QSettings found no key at all holds anything
// but blank lines, comments and group headers: then it is not an INI file
// (QSettings takes almost any bytes without complaint).
bool holdsSomethingElse(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(kLongestLine).trimmed();
        if (!line.isEmpty() && !line.startsWith(';') && !line.startsWith('#') &&
            !(line.startsWith('[') && line.endsWith(']')))
            return true;
    }
    return false;
}

}  // namespace

QString settingsFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("shipclock/shipclock.conf"));
}

bells::BellChoices readBellSettings(const QString& path, const std::function<void(const QString&)>& warn)
{
    bells::BellChoices choices;
    const QFileInfo info(path);
    if (!info.exists())
        return choices;
    if (!info.isFile() || !info.isReadable()) {
        warn(QStringLiteral("%1: cannot be read; the bells keep their defaults").arg(path));
        return choices;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError || (file.allKeys().isEmpty() && holdsSomethingElse(path))) {
        warn(QStringLiteral("%1: is not a settings file of the INI kind; the bells keep their defaults").arg(path));
        return choices;
    }
    file.beginGroup(kGroup);
    const auto bad = [&](const QString& key, const QString& value, const char* wants, const QString& fallback) {
        warn(QStringLiteral("%1: [%2] %3=%4 is not %5; using %6")
                 .arg(path, kGroup, key, value, QString::fromLatin1(wants), fallback));
    };
    const bells::BellSettings defaults;
    if (file.contains(kEnabled)) {
        const QString text = textOf(file.value(kEnabled));
        if (const auto enabled = bells::parseEnabled(text.toStdString()))
            choices.enabled = *enabled;
        else
            bad(kEnabled, text, "true or false", defaults.enabled ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (file.contains(kQuietHours)) {
        const QString text = textOf(file.value(kQuietHours));
        if (const auto hours = bells::QuietHours::parse(text.toStdString()))
            choices.quietHours = *hours;
        else
            bad(kQuietHours, text, "HH:MM-HH:MM", QStringLiteral("no quiet hours"));
    }
    if (file.contains(kVolume)) {
        const QString text = textOf(file.value(kVolume));
        if (const auto volume = bells::parseVolume(text.toStdString()))
            choices.volume = *volume;
        else
            bad(kVolume, text, "a whole percentage from 0 to 100", QString::number(defaults.volume));
    }
    if (file.contains(kWatches)) {
        const QString text = textOf(file.value(kWatches));
        if (const auto watches = bells::parseWatches(text.toStdString()))
            choices.watches = *watches;
        else
            bad(kWatches, text, bells::kWatchesChoices, QString::fromLatin1(bells::watchesText(defaults.watches)));
    }
    if (file.contains(kNewYear)) {
        const QString text = textOf(file.value(kNewYear));
        if (const auto newYear = bells::parseEnabled(text.toStdString()))
            choices.newYear = *newYear;
        else
            bad(kNewYear, text, "true or false", defaults.newYear ? QStringLiteral("true") : QStringLiteral("false"));
    }
    for (const QString& key : file.childKeys())
        if (key != kEnabled && key != kQuietHours && key != kVolume && key != kWatches && key != kNewYear)
            warn(QStringLiteral("%1: [%2] %3 is not a setting of the bells; ignored").arg(path, kGroup, key));
    return choices;
}

bool writeBellSettings(const QString& path, const bells::BellSettings& settings, QString& error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(kGroup);
    file.setValue(kEnabled, settings.enabled ? QStringLiteral("true") : QStringLiteral("false"));
    file.setValue(kQuietHours, QString::fromStdString(settings.quietHours.text()));
    file.setValue(kVolume, settings.volume);
    file.setValue(kWatches, QString::fromLatin1(bells::watchesText(settings.watches)));
    file.setValue(kNewYear, settings.newYear ? QStringLiteral("true") : QStringLiteral("false"));
    file.endGroup();
    file.sync();
    if (file.status() != QSettings::NoError || (file.allKeys().isEmpty() && holdsSomethingElse(path))) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

}  // namespace rt
