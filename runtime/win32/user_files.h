// The user's own files on Windows: under the roaming application data
// folder, read through the wide file calls, so that a user name with
// letters outside the ANSI code page is no trouble.
#pragma once

#include "runtime/user_files.h"

namespace rt::win32 {

class Win32UserFiles final : public UserFiles {
public:
    FileRead readInPieces(const std::string& path, const std::function<bool(std::string_view)>& take) override;
    std::string ownDatesPath() override;
    bool ensureFile(const std::string& path, std::string_view text) override;
};

}  // namespace rt::win32
