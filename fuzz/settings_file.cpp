// The settings file, read as the program reads it (the INI file through its
// store, programs::desktop::readSettingsFile): the input is the file. Each
// warning is one line naming the file; the settings read are within their
// rows' ranges; written into the same file (as the settings window does,
// the file's other keys kept) and read again they are the same, without a
// warning; and so they are from a new file.
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <cstdlib>

#include "fuzz/settings_checks.h"
#include "programs/linux/settings_store.h"

namespace {

constexpr std::initializer_list<settings::Part> kParts = {settings::Part::Bells, settings::Part::Display,
                                                          settings::Part::Background};

// A folder of this process's own, made once and removed at the end (the
// path is never destroyed, so that the removal can still name it).
const QString& folder()
{
    static const QString* const made = [] {
        auto* path = new QString(QDir::temp().filePath(QStringLiteral("shipclock-fuzz-%1").arg(getpid())));
        QDir().mkpath(*path);
        std::atexit([] { QDir(folder()).removeRecursively(); });
        return path;
    }();
    return *made;
}

void put(const QString& path, std::string_view bytes)
{
    QFile file(path);
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the fuzz folder is writable");
    file.write(bytes.data(), qint64(bytes.size()));
}

settings::Settings readFile(const QString& path, int& warnings)
{
    warnings = 0;
    const settings::Choices choices = programs::desktop::readSettingsFile(path, kParts, [&](const QString& w) {
        const std::string line = w.toStdString();
        fuzz::requireOneLine(line);
        fuzz::require(line.rfind(path.toStdString() + ":", 0) == 0, "a warning names the file", line);
        ++warnings;
    });
    return settings::settle(choices, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QDir(folder()).filePath(QStringLiteral("shipclock.conf"));
    put(path, fuzz::text(data, size));
    int warnings = 0;
    const settings::Settings read = readFile(path, warnings);
    fuzz::requireInRange(read);

    QString error;
    const QString fresh = QDir(folder()).filePath(QStringLiteral("fresh.conf"));
    QFile::remove(fresh);
    fuzz::require(programs::desktop::writeSettingsFile(fresh, read, kParts, error), "a new file is written",
                  error.toStdString());
    fuzz::require(readFile(fresh, warnings) == read && warnings == 0,
                  "what was read, written to a new file, reads the same without a warning");

    // The settings window writes into the user's own file, whatever it holds.
    if (programs::desktop::writeSettingsFile(path, read, kParts, error)) {
        const settings::Settings again = readFile(path, warnings);
        fuzz::require(again == read, "what was read, written back into the file, reads the same");
    }
    return 0;
}
