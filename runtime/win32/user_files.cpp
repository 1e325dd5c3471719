/*
 * Reads files piece by piece, finds the user's dates file in the roaming application data folder,
 * and makes a file with starting text where none exists. Paths come in as narrow strings and are
 * widened for the Win32 calls.
 */
#include "runtime/win32/user_files.h"

#include "runtime/win32/win32.h"

#include <shlobj.h>

#include <string>

namespace rt::win32 {
namespace {

constexpr DWORD kPieceBytes = 64 * 1024;

std::wstring appDataFolder()
{
    PWSTR folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)))
        path = folder;
    // Needed after a failed call too; a null pointer is accepted.
    CoTaskMemFree(folder);
    return path;
}

}  // namespace

FileRead Win32UserFiles::readInPieces(const std::string& path, const std::function<bool(std::string_view)>& take)
{
    // Sharing for writing lets the file be read while an editor has it open for writing.
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead::Missing
                                                                               : FileRead::Unreadable;
    }
    std::string piece(kPieceBytes, '\0');
    FileRead result = FileRead::Read;
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, piece.data(), kPieceBytes, &n, nullptr)) {
            result = FileRead::Unreadable;
            break;
        }
        // Zero bytes mean the end of the file. `take` can stop early by returning false, and the
        // result is still Read. Pieces are cut by size, so a line or a character may be split
        // between two; each view lasts only for its call, as the buffer is used again.
        if (n == 0 || !take(std::string_view(piece.data(), n)))
            break;
    }
    CloseHandle(file);
    return result;
}

std::string Win32UserFiles::ownDatesPath()
{
    const std::wstring folder = appDataFolder();
    return folder.empty() ? std::string() : narrow(folder + L"\\shipclock\\dates.txt");
}

bool Win32UserFiles::ensureFile(const std::string& path, std::string_view text)
{
    const std::wstring name = widen(path);
    // Whatever already has this name, even a folder, counts as present and is left untouched.
    if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const size_t slash = name.find_last_of(L"\\/");
    // Makes the missing parent folders as well. The result is not needed: without the folder,
    // creating the file fails below.
    if (slash != std::wstring::npos)
        SHCreateDirectoryExW(nullptr, name.substr(0, slash).c_str(), nullptr);
    // CREATE_NEW fails if the file has appeared since the check, so its contents are not
    // overwritten.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    CloseHandle(file);
    return ok;
}

}  // namespace rt::win32
