#include "programs/windows/tray_icon.h"

#include <shellapi.h>

#include <cwchar>

#include "programs/windows/settings_dialog_ids.h"
#include "programs/windows/texts.h"

namespace programs::windows {

namespace {

// The program's icon, the first icon group of its resources.
constexpr int kIconGroup = 1;
constexpr UINT kIconId = 1;

}  // namespace

TrayIcon::TrayIcon(HWND owner, UINT callbackMessage)
    : owner_(owner),
      callbackMessage_(callbackMessage),
      icon_(static_cast<HICON>(LoadImageW(rt::win32::instance(), MAKEINTRESOURCEW(kIconGroup), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)))
{
}

TrayIcon::~TrayIcon()
{
    remove();
    if (icon_)
        DestroyIcon(icon_);
}

void TrayIcon::show(bool bellsOn)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner_;
    data.uID = kIconId;
    data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = callbackMessage_;
    data.hIcon = icon_;
    const std::wstring tip = loadText(bellsOn ? IDS_TIP_BELLS_ON : IDS_TIP_BELLS_OFF);
    std::wcsncpy(data.szTip, tip.c_str(), std::size(data.szTip) - 1);
    // Modified where it is shown; added where it is not, or no longer is
    // (Explorer restarted, or was not up yet when the session started us).
    if (shown_ && Shell_NotifyIconW(NIM_MODIFY, &data))
        return;
    shown_ = Shell_NotifyIconW(NIM_ADD, &data);
}

void TrayIcon::remove()
{
    if (!shown_)
        return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner_;
    data.uID = kIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
    shown_ = false;
}

UINT TrayIcon::menu(bool bellsOn) const
{
    HMENU menus = LoadMenuW(rt::win32::instance(), MAKEINTRESOURCEW(IDM_RINGER));
    if (!menus)
        return 0;
    HMENU menu = GetSubMenu(menus, 0);
    CheckMenuItem(menu, IDM_STRIKE, MF_BYCOMMAND | (bellsOn ? MF_CHECKED : MF_UNCHECKED));
    POINT at{};
    GetCursorPos(&at);
    // Without being the foreground window, the menu would not close when
    // the user clicks elsewhere; the message after it lets it close at once.
    SetForegroundWindow(owner_);
    const UINT chosen = UINT(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, owner_,
                                              nullptr));
    PostMessageW(owner_, WM_NULL, 0, 0);
    DestroyMenu(menus);
    return chosen;
}

}  // namespace programs::windows
