/*
 * Serves files from a map by exact path.
 */
#include "runtime/null/user_files.h"

namespace rt::null {

FileRead NullUserFiles::readInPieces(const std::string& path, const std::function<bool(std::string_view)>& take)
{
    const auto file = files_.find(path);
    if (file == files_.end())
        return FileRead::Missing;
    // An empty file is read without a call to take, whose answer is not used.
    if (!file->second.empty())
        take(file->second);
    return FileRead::Read;
}

bool NullUserFiles::ensureFile(const std::string& path, std::string_view text)
{
    // A file already there keeps its bytes.
    files_.try_emplace(path, text);
    return true;
}

}  // namespace rt::null
