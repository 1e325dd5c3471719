// The user's own files that the clock reads: where each lives on this
// platform, and reading one in pieces, so that a huge file costs no more
// than the part that is wanted. The platform gives them
// (Platform::userFiles).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {

enum class FileRead { Read, Missing, Unreadable };

class UserFiles {
public:
    virtual ~UserFiles() = default;

    // Hands the file's bytes to `take` in pieces, in order, until the file
    // ends or `take` returns false.
    virtual FileRead readInPieces(const std::string& path, const std::function<bool(std::string_view)>& take) = 0;

    // The user's own dates: $XDG_CONFIG_HOME/shipclock/dates.txt on Linux,
    // %APPDATA%\shipclock\dates.txt on Windows.
    virtual std::string ownDatesPath() = 0;

    // Makes the file with `text` in it, and its folder, unless the file is
    // there already. False when it is missing and cannot be made.
    virtual bool ensureFile(const std::string& path, std::string_view text) = 0;
};

}  // namespace rt
