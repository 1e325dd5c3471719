// The user's own files on Qt: under the desktop's folder of settings, read
// through QFile.
#pragma once

#include "runtime/user_files.h"

namespace rt::qt {

class QtUserFiles final : public UserFiles {
public:
    FileRead readInPieces(const std::string& path, const std::function<bool(std::string_view)>& take) override;
    std::string ownDatesPath() override;
    bool ensureFile(const std::string& path, std::string_view text) override;
};

}  // namespace rt::qt
