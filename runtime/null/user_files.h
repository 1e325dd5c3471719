// The user's files in tests: held in memory, as the test puts them, and
// read in one piece.
#pragma once

#include <map>
#include <string>

#include "runtime/user_files.h"

namespace rt::null {

class NullUserFiles final : public UserFiles {
public:
    // Where the user's own dates are looked for.
    static constexpr const char* kOwnDatesPath = "config/shipclock/dates.txt";

    FileRead readInPieces(const std::string& path, const std::function<bool(std::string_view)>& take) override;
    std::string ownDatesPath() override { return kOwnDatesPath; }
    bool ensureFile(const std::string& path, std::string_view text) override;

    // The user has a file of these bytes at `path`.
    void put(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }
    // The files there are, by path.
    const std::map<std::string, std::string>& files() const { return files_; }

private:
    std::map<std::string, std::string> files_;
};

}  // namespace rt::null
