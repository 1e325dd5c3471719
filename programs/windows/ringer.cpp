#include "programs/windows/ringer.h"

#include "programs/windows/autostart.h"

namespace programs::windows {

namespace {

constexpr UINT kAnswerMs = 5000;

std::string lastError(const char* what)
{
    return std::string(what) + " (error " + std::to_string(GetLastError()) + ")";
}

HWND ringerWindow()
{
    return FindWindowW(kRingerWindowClass, nullptr);
}

}  // namespace

bool ringerRuns()
{
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kRingerMutex);
    if (!mutex)
        return false;
    CloseHandle(mutex);
    return true;
}

UINT settingsChangedMessage()
{
    static const UINT message = RegisterWindowMessageW(L"shipclock: the settings have changed");
    return message;
}

bool startBellsAllDay(std::string& error)
{
    if (!setStartWithSession(error))
        return false;
    if (ringerRuns()) {
        tellRingerSettingsChanged();
        return true;
    }
    const std::wstring program = ringerProgram(error);
    std::wstring command = ringerCommand(program);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        error = lastError("the bells cannot be started");
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool stopBellsAllDay(std::string& error)
{
    const bool removed = removeStartWithSession(error);
    if (HWND window = ringerWindow())
        SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, nullptr);
    return removed;
}

void tellRingerSettingsChanged()
{
    if (HWND window = ringerWindow())
        PostMessageW(window, settingsChangedMessage(), 0, 0);
}

}  // namespace programs::windows
