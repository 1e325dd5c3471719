/*
 * Reads and writes three groups of one INI file through QSettings. Each reader opens the file
 * anew, checks that it makes sense as INI, then hands the text of each value it finds to a parser:
 * a good value goes into the returned choices, a bad one only into a warning that names the
 * fallback. The writers turn settings back into text and go through writeGroup, which reports
 * failure in words. AllDay sits in the bells' group but is read and written with the background
 * settings, so the bells' reader has to know its name too.
 */
#include "runtime/qt/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace rt {

namespace {

// Readers and writers share these names, so renaming one orphans the values already saved under
// the old name.
const QString kGroup = QStringLiteral("Bells");
const QString kWatches = QStringLiteral("Watches");
const QString kNewYear = QStringLiteral("NewYear");
const QString kDisplayGroup = QStringLiteral("Display");
const QString kMonitors = QStringLiteral("Monitors");
const QString kNightBrightness = QStringLiteral("NightBrightness");
const QString kDrift = QStringLiteral("Drift");
const QString kEnabled = QStringLiteral("Enabled");
const QString kQuietHours = QStringLiteral("QuietHours");
const QString kVolume = QStringLiteral("Volume");
const QString kAllDay = QStringLiteral("AllDay");
const QString kScreenSaverGroup = QStringLiteral("ScreenSaver");
const QString kIdleMinutes = QStringLiteral("IdleMinutes");
// Bounds how many bytes are read at once, so a large file without line breaks is not loaded whole.
constexpr qint64 kLongestLine = 4096;

// A value as the file wrote it. QSettings reads a value with commas as a
// list; the whole text is what the user meant, and it is never a good one.
QString textOf(const QVariant& value)
{
    // Volume=50,60 arrives as a list of two and comes back as "50, 60". Plain toString() on such a
    // list gives an empty string, and the warning would then not show what the user wrote.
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
    // A file that will not open counts as no INI file, so the caller rejects it.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(kLongestLine).trimmed();
        if (!line.isEmpty() && !line.startsWith(';') && !line.startsWith('#') &&
            !(line.startsWith('[') && line.endsWith(']')))
            return true;
    }
    // Reached for an empty file or one with only comments and headers: a valid settings file that
    // sets nothing.
    return false;
}

// Whether QSettings made sense of the file: an INI file, read or written.
bool readsAsSettings(const QSettings& file, const QString& path)
{
    // allKeys() looks only inside the group that is open, so this is called before beginGroup() or
    // after endGroup(). The file is scanned by hand only when there is no error and no key; a
    // single key found is enough to accept it.
    return file.status() == QSettings::NoError && !(file.allKeys().isEmpty() && holdsSomethingElse(path));
}

// The file opened to read a group other than the bells', or nothing: a
// file that cannot be read at all is left to readBellSettings to report.
std::unique_ptr<QSettings> openBesideTheBells(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return nullptr;
    // QSettings can be neither copied nor moved, so it is handed back through a pointer. No group
    // is open yet; the caller chooses one.
    auto file = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (!readsAsSettings(*file, path))
        return nullptr;
    return file;
}

// The spelling used both in the saved file and in the fallback named by a warning.
QString trueOrFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Writes a whole group, making the folder when needed; the file's other
// groups stay as they are.
bool writeGroup(const QString& path, const QString& group, const std::vector<std::pair<QString, QVariant>>& values,
                QString& error)
{
    // mkpath() also succeeds when the folder is already there, so only a real failure ends here,
    // before the file is touched.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(group);
    // Only the listed keys are set and none is removed. That is why saving the bells leaves AllDay
    // in their group, and saving AllDay leaves the bells' own keys.
    for (const auto& [key, value] : values)
        file.setValue(key, value);
    file.endGroup();
    // Writes the changes out now. Without it they would wait until the object is destroyed, after
    // the status below had been checked, and a failed write would pass for a success.
    file.sync();
    if (!readsAsSettings(file, path)) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

}  // namespace

QString settingsFilePath()
{
    // The generic location adds no application name, so programs with different names arrive at
    // the same file.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("shipclock/shipclock.conf"));
}

bells::BellChoices readBellSettings(const QString& path, const std::function<void(const QString&)>& warn)
{
    bells::BellChoices choices;
    const QFileInfo info(path);
    // No file yet is an ordinary state, so it passes without a warning.
    if (!info.exists())
        return choices;
    // A folder in the file's place ends here as well as a file without read permission.
    if (!info.isFile() || !info.isReadable()) {
        warn(QStringLiteral("%1: cannot be read; the bells keep their defaults").arg(path));
        return choices;
    }
    QSettings file(path, QSettings::IniFormat);
    if (!readsAsSettings(file, path)) {
        warn(QStringLiteral("%1: is not a settings file of the INI kind; the bells keep their defaults").arg(path));
        return choices;
    }
    file.beginGroup(kGroup);
    const auto bad = [&](const QString& key, const QString& value, const char* wants, const QString& fallback) {
        // One arg() call with all the texts replaces the markers in a single pass. Chained calls
        // would also replace a "%1" that happened to stand in the path or in the user's value.
        warn(QStringLiteral("%1: [%2] %3=%4 is not %5; using %6")
                 .arg(path, kGroup, key, value, QString::fromLatin1(wants), fallback));
    };
    // Used only to name the fallback in warnings. After a bad value the field in choices is left
    // untouched, so the default is not passed off as the user's choice.
    const bells::BellSettings defaults;
    if (file.contains(kEnabled)) {
        const QString text = textOf(file.value(kEnabled));
        if (const auto enabled = bells::parseEnabled(text.toStdString()))
            choices.enabled = *enabled;
        else
            bad(kEnabled, text, "true or false", trueOrFalse(defaults.enabled));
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
            bad(kNewYear, text, "true or false", trueOrFalse(defaults.newYear));
    }
    // Catches misspelt keys, which would otherwise have no effect and no explanation. AllDay is
    // let through because readBackgroundSettings reads it; a new key in this group must be added
    // here too, or it is reported as unknown.
    for (const QString& key : file.childKeys())
        if (key != kEnabled && key != kQuietHours && key != kVolume && key != kWatches && key != kNewYear &&
            key != kAllDay)
            warn(QStringLiteral("%1: [%2] %3 is not a setting of the bells; ignored").arg(path, kGroup, key));
    return choices;
}

bool writeBellSettings(const QString& path, const bells::BellSettings& settings, QString& error)
{
    // AllDay is not in this list, because BackgroundSettings carries it and
    // writeBackgroundSettings saves it.
    return writeGroup(path, kGroup,
                      {{kEnabled, trueOrFalse(settings.enabled)},
                       {kQuietHours, QString::fromStdString(settings.quietHours.text())},
                       {kVolume, settings.volume},
                       {kWatches, QString::fromLatin1(bells::watchesText(settings.watches))},
                       {kNewYear, trueOrFalse(settings.newYear)}},
                      error);
}

display::DisplayChoices readDisplaySettings(const QString& path, const std::function<void(const QString&)>& warn)
{
    display::DisplayChoices choices;
    const std::unique_ptr<QSettings> opened = openBesideTheBells(path);
    // Returns without a warning, so a caller that wants a broken file reported must also call
    // readBellSettings; calling both gives one report instead of two.
    if (!opened)
        return choices;
    QSettings& file = *opened;
    file.beginGroup(kDisplayGroup);
    const auto bad = [&](const QString& key, const QString& value, const char* wants, const QString& fallback) {
        warn(QStringLiteral("%1: [%2] %3=%4 is not %5; using %6")
                 .arg(path, kDisplayGroup, key, value, QString::fromLatin1(wants), fallback));
    };
    const display::DisplaySettings defaults;
    if (file.contains(kMonitors)) {
        const QString text = textOf(file.value(kMonitors));
        if (const auto monitors = display::parseMonitors(text.toStdString()))
            choices.monitors = *monitors;
        else
            bad(kMonitors, text, display::kMonitorsWords, QString::fromLatin1(display::monitorsText(defaults.monitors)));
    }
    if (file.contains(kNightBrightness)) {
        const QString text = textOf(file.value(kNightBrightness));
        if (const auto percent = display::parseNightBrightness(text.toStdString()))
            choices.nightBrightness = *percent;
        else
            bad(kNightBrightness, text, "a whole percentage from 10 to 100", QString::number(defaults.nightBrightness));
    }
    if (file.contains(kDrift)) {
        const QString text = textOf(file.value(kDrift));
        // Drift is a plain true or false, so it shares the parser of the bells' Enabled key.
        if (const auto drift = bells::parseEnabled(text.toStdString()))
            choices.drift = *drift;
        else
            bad(kDrift, text, "true or false", trueOrFalse(defaults.drift));
    }
    // The list must match the keys read above, or a valid setting would be used and still reported
    // as ignored.
    for (const QString& key : file.childKeys())
        if (key != kMonitors && key != kNightBrightness && key != kDrift)
            warn(QStringLiteral("%1: [%2] %3 is not a setting of the display; ignored").arg(path, kDisplayGroup, key));
    return choices;
}

bool writeDisplaySettings(const QString& path, const display::DisplaySettings& settings, QString& error)
{
    return writeGroup(path, kDisplayGroup,
                      {{kMonitors, QString::fromLatin1(display::monitorsText(settings.monitors))},
                       {kNightBrightness, settings.nightBrightness},
                       {kDrift, trueOrFalse(settings.drift)}},
                      error);
}

background::BackgroundChoices readBackgroundSettings(const QString& path,
                                                     const std::function<void(const QString&)>& warn)
{
    background::BackgroundChoices choices;
    const std::unique_ptr<QSettings> opened = openBesideTheBells(path);
    if (!opened)
        return choices;
    QSettings& file = *opened;
    const auto bad = [&](const QString& group, const QString& key, const QString& value, const char* wants,
                         const QString& fallback) {
        warn(QStringLiteral("%1: [%2] %3=%4 is not %5; using %6")
                 .arg(path, group, key, value, QString::fromLatin1(wants), fallback));
    };
    // A full "group/key" path works only while no group is open. After the beginGroup() below, the
    // same text would be looked up inside the screen saver's group and not found.
    const QString allDay = kGroup + QLatin1Char('/') + kAllDay;
    if (file.contains(allDay)) {
        const QString text = textOf(file.value(allDay));
        if (const auto on = bells::parseEnabled(text.toStdString()))
            choices.bellsAllDay = *on;
        else
            bad(kGroup, kAllDay, text, "true or false", QStringLiteral("false"));
    }
    file.beginGroup(kScreenSaverGroup);
    if (file.contains(kIdleMinutes)) {
        const QString text = textOf(file.value(kIdleMinutes));
        if (const auto minutes = background::parseIdleMinutes(text.toStdString()))
            choices.idleSeconds = *minutes * background::kSecondsPerMinute;
        else
            bad(kScreenSaverGroup, kIdleMinutes, text, "whole minutes from 1 to 1440",
                QString::number(background::kDefaultIdleMinutes));
    }
    for (const QString& key : file.childKeys())
        if (key != kIdleMinutes)
            warn(QStringLiteral("%1: [%2] %3 is not a setting of the screen saver; ignored").arg(path, kScreenSaverGroup, key));
    return choices;
}

bool writeBackgroundSettings(const QString& path, const background::BackgroundSettings& settings, QString& error)
{
    // Whole minutes are kept and the rest is dropped: 150 seconds are saved as 2 and read back as
    // 120. Anything under a minute would give 0, which is below the range the reader names, so it
    // is raised to 1.
    const int minutes = std::max(1, settings.idleSeconds / background::kSecondsPerMinute);
    // Two separate writes, each with its own sync. If the first fails the second is not tried and
    // error keeps the first reason; if only the second fails, AllDay has already been saved
    // although the result is false.
    return writeGroup(path, kGroup, {{kAllDay, trueOrFalse(settings.bellsAllDay)}}, error) &&
           writeGroup(path, kScreenSaverGroup, {{kIdleMinutes, minutes}}, error);
}

}  // namespace rt
