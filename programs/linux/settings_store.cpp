#include "programs/linux/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "settings/stored_settings.h"

namespace programs::desktop {

namespace {

constexpr qint64 kLongestLine = 4096;

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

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

// Whether QSettings made sense of the file: an INI file, read or written.
bool readsAsSettings(const QSettings& file, const QString& path)
{
    return file.status() == QSettings::NoError && !(file.allKeys().isEmpty() && holdsSomethingElse(path));
}

}  // namespace

QString settingsFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("shipclock/shipclock.conf"));
}

QtSettingsStore::QtSettingsStore(const QString& path, const std::function<void(const QString&)>& warn) : path_(path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    if (!info.isFile() || !info.isReadable()) {
        if (warn)
            warn(QStringLiteral("%1: cannot be read; the bells keep their defaults").arg(path));
        return;
    }
    auto file = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (!readsAsSettings(*file, path)) {
        if (warn)
            warn(QStringLiteral("%1: is not a settings file of the INI kind; the bells keep their defaults").arg(path));
        return;
    }
    read_ = std::move(file);
}

QtSettingsStore::~QtSettingsStore() = default;

std::string QtSettingsStore::place() const
{
    return path_.toStdString();
}

std::string QtSettingsStore::keyName(const std::string& section, const std::string& name) const
{
    return "[" + section + "] " + name;
}

std::optional<std::string> QtSettingsStore::value(const std::string& section, const std::string& name) const
{
    const QString key = qt(section) + QLatin1Char('/') + qt(name);
    if (!read_ || !read_->contains(key))
        return std::nullopt;
    return textOf(read_->value(key)).toStdString();
}

std::vector<std::string> QtSettingsStore::names(const std::string& section) const
{
    std::vector<std::string> found;
    if (!read_)
        return found;
    read_->beginGroup(qt(section));
    for (const QString& key : read_->childKeys())
        found.push_back(key.toStdString());
    read_->endGroup();
    return found;
}

// Writes a whole group, making the folder when needed; the file's other
// groups stay as they are.
bool QtSettingsStore::write(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values,
                         std::string& error)
{
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot make the folder %1").arg(folder).toStdString();
        return false;
    }
    QSettings file(path_, QSettings::IniFormat);
    file.beginGroup(qt(section));
    for (const auto& [key, value] : values)
        if (value.empty())
            file.remove(qt(key));
        else
            file.setValue(qt(key), qt(value));
    file.endGroup();
    file.sync();
    if (!readsAsSettings(file, path_)) {
        error = QStringLiteral("cannot write %1").arg(path_).toStdString();
        return false;
    }
    return true;
}

settings::Choices readSettingsFile(const QString& path, std::initializer_list<settings::Part> parts,
                                   const std::function<void(const QString&)>& warn)
{
    const QtSettingsStore file(path, warn);
    return settings::read(file, parts, [&warn](const std::string& line) { warn(qt(line)); });
}

settings::Choices readUserSettings(std::initializer_list<settings::Part> parts,
                                   const std::function<void(const std::string&)>& warn)
{
    return readSettingsFile(settingsFilePath(), parts, [&warn](const QString& line) { warn(line.toStdString()); });
}

bool writeSettingsFile(const QString& path, const settings::Settings& settings,
                       std::initializer_list<settings::Part> parts, QString& error)
{
    QtSettingsStore file(path);
    std::string why;
    if (settings::write(file, settings, parts, why))
        return true;
    error = qt(why);
    return false;
}

}  // namespace programs::desktop
