// The notification-area icon of the bells all day: the program's icon, a
// tip that says whether the bells are on, in the user's language, and a
// menu at the pointer: "Strike the bells" (checked while they are on),
// "Settings…" and "Quit". Explorer forgets every icon when it restarts:
// the owner adds it again when the taskbar says it is back.
#pragma once

#include "runtime/win32/win32.h"

namespace programs::windows {

class TrayIcon {
public:
    // The icon's clicks come to `owner` as `callbackMessage`, with the
    // mouse message in the low word of lParam.
    TrayIcon(HWND owner, UINT callbackMessage);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows the icon with the tip for the bells on or off; again after the
    // taskbar came back, it adds the icon anew.
    void show(bool bellsOn);
    void remove();

    // The menu, until the user chooses or leaves it: the command chosen
    // (IDM_STRIKE, IDM_SETTINGS, IDM_QUIT) or 0.
    UINT menu(bool bellsOn) const;

private:
    HWND owner_;
    UINT callbackMessage_;
    HICON icon_;
    bool shown_ = false;
};

}  // namespace programs::windows
