// The settings file, read as the programs read it (the INI file through its
// store): the input is the file, which the clock reads with every part
// (programs::desktop::readSettingsFile) and the waiting program, as the
// user's own file under $XDG_CONFIG_HOME, with the bells' and its own
// (readUserSettings). Each warning is one line naming the file; the
// settings read are within their rows' ranges, and both programs read the
// parts they share alike; written into the same file (as the settings
// window does, the file's other keys kept) and read again they are the
// same, without a warning; and so they are from a new file. Where the file
// cannot be: its folder's place taken by a file, the write fails and says
// why in one line; its own place taken by a folder, the read gives the
// defaults with one warning, and the write fails and says why.
// Each copy of the input is read once, with a modification time of its
// own: Qt keeps a file it has read, and takes it again without reading
// while its size and time are the same (an input of the same length
// written within the same millisecond), and a second reader of it is not
// told of its faults again. No program here reads its file twice.
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdlib>

#include "fuzz/settings_checks.h"
#include "programs/linux/settings_store.h"

namespace {

constexpr std::initializer_list<settings::Part> kParts = {settings::Part::Bells, settings::Part::Display,
                                                          settings::Part::Background};

// A folder of this process's own, made once and removed at the end (the
// path is never destroyed, so that the removal can still name it); it is
// the user's config folder, and holds the places no file can be written.
const QString& folder()
{
    static const QString* const made = [] {
        auto* path = new QString(QDir::temp().filePath(QStringLiteral("shipclock-fuzz-%1").arg(getpid())));
        const QDir dir(*path);
        dir.mkpath(QStringLiteral("config/shipclock"));
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        // A file where a folder should be, and a folder where a file should.
        QFile(dir.filePath(QStringLiteral("a-file"))).open(QIODevice::WriteOnly);
        dir.mkpath(QStringLiteral("a-folder.conf"));
        std::atexit([] { QDir(folder()).removeRecursively(); });
        return path;
    }();
    return *made;
}

// The input as the file, at a time no file had before.
void put(const QString& path, std::string_view bytes)
{
    static qint64 written = 0;
    QFile file(path);
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the fuzz folder is writable");
    file.write(bytes.data(), qint64(bytes.size()));
    fuzz::require(file.flush() &&
                      file.setFileTime(QDateTime::fromMSecsSinceEpoch(++written), QFileDevice::FileModificationTime),
                  "the fuzz folder's files take a time");
}

void requireWarning(const QString& path, const std::string& line)
{
    fuzz::requireOneLine(line);
    fuzz::require(line.rfind(path.toStdString() + ":", 0) == 0, "a warning names the file", line);
}

settings::Settings readFile(const QString& path, int& warnings)
{
    warnings = 0;
    const settings::Choices choices = programs::desktop::readSettingsFile(path, kParts, [&](const QString& w) {
        requireWarning(path, w.toStdString());
        ++warnings;
    });
    return settings::settle(choices, {});
}

void requireWriteFails(const QString& path, const settings::Settings& settings)
{
    QString error;
    fuzz::require(!programs::desktop::writeSettingsFile(path, settings, kParts, error),
                  "a file that cannot be written is not", path.toStdString());
    fuzz::requireOneLine(error.toStdString());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QDir dir(folder());
    const QString path = dir.filePath(QStringLiteral("shipclock.conf"));
    put(path, fuzz::text(data, size));
    int warnings = 0;
    const settings::Settings read = readFile(path, warnings);
    fuzz::requireUsable(read);

    // The waiting program reads the bells' settings and its own, from the
    // user's file.
    const QString users = programs::desktop::settingsFilePath();
    fuzz::require(users == dir.filePath(QStringLiteral("config/shipclock/shipclock.conf")),
                  "the user's file is under $XDG_CONFIG_HOME", users.toStdString());
    put(users, fuzz::text(data, size));
    int itsWarnings = 0;
    const settings::Settings waiting = settings::settle(
        programs::desktop::readUserSettings({settings::Part::Bells, settings::Part::Background},
                                            [&](const std::string& w) {
                                                requireWarning(users, w);
                                                ++itsWarnings;
                                            }),
        {});
    fuzz::require(waiting.bells == read.bells && waiting.background == read.background,
                  "both programs read the settings they share alike");
    fuzz::require(itsWarnings <= warnings, "the waiting program warns of no more than the clock does");

    QString error;
    const QString fresh = dir.filePath(QStringLiteral("fresh.conf"));
    QFile::remove(fresh);
    fuzz::require(programs::desktop::writeSettingsFile(fresh, read, kParts, error), "a new file is written",
                  error.toStdString());
    fuzz::require(readFile(fresh, warnings) == read && warnings == 0,
                  "what was read, written to a new file, reads the same without a warning");

    requireWriteFails(dir.filePath(QStringLiteral("a-file/shipclock/shipclock.conf")), read);
    const QString taken = dir.filePath(QStringLiteral("a-folder.conf"));
    fuzz::require(readFile(taken, warnings) == settings::Settings{} && warnings == 1,
                  "a file that cannot be read gives the defaults, with one warning");
    requireWriteFails(taken, read);

    // The settings window writes into the user's own file, whatever it holds.
    if (programs::desktop::writeSettingsFile(path, read, kParts, error)) {
        const settings::Settings again = readFile(path, warnings);
        fuzz::require(again == read, "what was read, written back into the file, reads the same");
    }
    return 0;
}
