/*
 * Shows the settings in a modal dialog and saves them when the user presses OK. The starting
 * values travel in a DialogState on runSettingsDialog's stack, whose address the dialog keeps in
 * DWLP_USER. After filling, the controls alone hold what the user has changed: OK reads them back
 * and writes both groups of settings, while Cancel just closes. Striking a bell and opening the
 * dates file act at once and do not wait for OK.
 */
#include "runtime/win32/settings_dialog.h"

#include "runtime/win32/win32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runtime/win32/services.h"
#include "runtime/win32/settings_dialog_ids.h"
#include "runtime/win32/settings_store.h"
#include "runtime/win32/sound.h"
#include "runtime/user_files.h"

namespace rt::win32 {

namespace {

constexpr int kVolumeStep = 5;
// Unset quiet hours suggest a night's rest.
constexpr bells::QuietHours kSuggestedQuietHours{22 * 60, 7 * 60};
// In characters, with room to spare for "22:00" and its closing null.
constexpr int kLongestTime = 16;

// What the dialog holds while it is open.
struct DialogState {
    bells::BellSettings settings;
    display::DisplaySettings display;
    const char* datesExample = "";
    std::unique_ptr<SoundPlayer> player;
    // The volume player was made for; -1 while there is none.
    int playerVolume = -1;
};

// The dialog's list of watch systems, in this order.
constexpr struct {
    bells::Watches watches;
    UINT text;
} kWatchChoices[] = {{bells::Watches::Continuous, IDS_WATCHES_CONTINUOUS}, {bells::Watches::Dog, IDS_WATCHES_DOG}};

std::wstring loadText(UINT id)
{
    const wchar_t* text = nullptr;
    // With a buffer length of 0, LoadStringW hands out a pointer into the resource itself instead
    // of copying. That text has no closing null, so its length must come from n.
    const int n = LoadStringW(instance(), id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 ? std::wstring(text, size_t(n)) : std::wstring();
}

std::wstring clockText(int minutes)
{
    wchar_t text[kLongestTime];
    // Minutes since midnight: 1320 gives 22:00 and 425 gives 07:05.
    std::swprintf(text, kLongestTime, L"%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

std::string itemText(HWND dialog, int id)
{
    wchar_t text[kLongestTime + 1] = {};
    const int n = GetDlgItemTextW(dialog, id, text, kLongestTime);
    return narrow(text, n);
}

int volumeOf(HWND dialog)
{
    return int(SendDlgItemMessageW(dialog, IDC_VOLUME, TBM_GETPOS, 0, 0));
}

void showVolume(HWND dialog)
{
    SetDlgItemTextW(dialog, IDC_VOLUME_TEXT, (std::to_wstring(volumeOf(dialog)) + L" %").c_str());
}

bool checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void enableControls(HWND dialog)
{
    // The two times need both boxes ticked, the rest only the bells. Disabling a control keeps its
    // value, and read() still reads it, so switching the bells off loses no other setting.
    const bool on = checked(dialog, IDC_BELLS);
    EnableWindow(GetDlgItem(dialog, IDC_QUIET), on);
    EnableWindow(GetDlgItem(dialog, IDC_QUIET_FROM), on && checked(dialog, IDC_QUIET));
    EnableWindow(GetDlgItem(dialog, IDC_QUIET_TO), on && checked(dialog, IDC_QUIET));
    EnableWindow(GetDlgItem(dialog, IDC_WATCHES), on);
    EnableWindow(GetDlgItem(dialog, IDC_NEW_YEAR), on);
}

// A message of the string table with its "%s" replaced.
std::wstring textWith(UINT id, const std::string& value)
{
    std::wstring text = loadText(id);
    const size_t at = text.find(L"%s");
    // Only the first "%s" is replaced; a text without one is shown as it stands.
    if (at != std::wstring::npos)
        text.replace(at, 2, widen(value));
    return text;
}

// A slider of whole percentages with a tick every ten.
void setUpPercentSlider(HWND slider, int low, int high, int value)
{
    // The range must come before the position, which the slider forces into the range it has at
    // that moment.
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(low, high));
    SendMessageW(slider, TBM_SETTICFREQ, kVolumeStep * 2, 0);
    SendMessageW(slider, TBM_SETPAGESIZE, 0, kVolumeStep * 2);
    SendMessageW(slider, TBM_SETPOS, TRUE, value);
}

void fill(HWND dialog, const bells::BellSettings& s)
{
    CheckDlgButton(dialog, IDC_BELLS, s.enabled ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_QUIET, s.quietHours.none() ? BST_UNCHECKED : BST_CHECKED);
    // With no quiet hours set, the suggestion stands in the boxes but the tick is off, so it
    // counts only once the user ticks it.
    const bells::QuietHours shown = s.quietHours.none() ? kSuggestedQuietHours : s.quietHours;
    SetDlgItemTextW(dialog, IDC_QUIET_FROM, clockText(shown.from).c_str());
    SetDlgItemTextW(dialog, IDC_QUIET_TO, clockText(shown.to).c_str());
    // Five characters hold a time such as "22:00". The limit applies to typing, not to text set by
    // the program.
    SendDlgItemMessageW(dialog, IDC_QUIET_FROM, EM_LIMITTEXT, 5, 0);
    SendDlgItemMessageW(dialog, IDC_QUIET_TO, EM_LIMITTEXT, 5, 0);
    setUpPercentSlider(GetDlgItem(dialog, IDC_VOLUME), bells::kMinVolume, bells::kMaxVolume, s.volume);
    for (const auto& choice : kWatchChoices) {
        SendDlgItemMessageW(dialog, IDC_WATCHES, CB_ADDSTRING, 0, LPARAM(loadText(choice.text).c_str()));
        // The place in the array is the place in the list, and read() turns it back the same way,
        // so the list must not be sorted. choice has to be a reference for the subtraction to give
        // that place.
        if (choice.watches == s.watches)
            SendDlgItemMessageW(dialog, IDC_WATCHES, CB_SETCURSEL, WPARAM(&choice - kWatchChoices), 0);
    }
    CheckDlgButton(dialog, IDC_NEW_YEAR, s.newYear ? BST_CHECKED : BST_UNCHECKED);
    // These two read the controls, so they come after the slider and the boxes are set.
    showVolume(dialog);
    enableControls(dialog);
}

// The monitor choices in the order the list shows them.
constexpr std::pair<display::Monitors, UINT> kMonitorChoices[] = {
    {display::Monitors::All, IDS_MONITORS_ALL},
    {display::Monitors::Primary, IDS_MONITORS_PRIMARY},
    {display::Monitors::PrimaryDark, IDS_MONITORS_PRIMARY_DARK},
};

void showNightBrightness(HWND dialog)
{
    const auto percent = SendDlgItemMessageW(dialog, IDC_NIGHT, TBM_GETPOS, 0, 0);
    SetDlgItemTextW(dialog, IDC_NIGHT_TEXT, (std::to_wstring(percent) + L" %").c_str());
}

void fillDisplay(HWND dialog, const display::DisplaySettings& s)
{
    HWND monitors = GetDlgItem(dialog, IDC_MONITORS);
    for (size_t i = 0; i < std::size(kMonitorChoices); ++i) {
        SendMessageW(monitors, CB_ADDSTRING, 0, LPARAM(loadText(kMonitorChoices[i].second).c_str()));
        if (kMonitorChoices[i].first == s.monitors)
            SendMessageW(monitors, CB_SETCURSEL, WPARAM(i), 0);
    }
    setUpPercentSlider(GetDlgItem(dialog, IDC_NIGHT), display::kMinNightBrightness, display::kMaxNightBrightness,
                       s.nightBrightness);
    showNightBrightness(dialog);
    CheckDlgButton(dialog, IDC_DRIFT, s.drift ? BST_CHECKED : BST_UNCHECKED);
}

display::DisplaySettings readDisplay(HWND dialog)
{
    display::DisplaySettings s;
    const auto chosen = SendDlgItemMessageW(dialog, IDC_MONITORS, CB_GETCURSEL, 0, 0);
    // The index is negative when nothing is chosen; the default from DisplaySettings then stays.
    // read() treats the watches alike.
    if (chosen >= 0 && size_t(chosen) < std::size(kMonitorChoices))
        s.monitors = kMonitorChoices[chosen].first;
    s.nightBrightness = int(SendDlgItemMessageW(dialog, IDC_NIGHT, TBM_GETPOS, 0, 0));
    s.drift = checked(dialog, IDC_DRIFT);
    return s;
}

// The settings the dialog shows, or nothing when a quiet-hours time is not
// a time of day.
std::optional<bells::BellSettings> read(HWND dialog)
{
    bells::BellSettings s;
    s.enabled = checked(dialog, IDC_BELLS);
    s.volume = volumeOf(dialog);
    const LRESULT watches = SendDlgItemMessageW(dialog, IDC_WATCHES, CB_GETCURSEL, 0, 0);
    if (watches >= 0 && size_t(watches) < std::size(kWatchChoices))
        s.watches = kWatchChoices[watches].watches;
    s.newYear = checked(dialog, IDC_NEW_YEAR);
    if (checked(dialog, IDC_QUIET)) {
        // The two boxes are joined into one text such as "22:00-07:00". With the box unticked they
        // are not read at all, so a bad time there does no harm and quietHours keeps its default.
        const auto hours = bells::QuietHours::parse(itemText(dialog, IDC_QUIET_FROM) + "-" +
                                                    itemText(dialog, IDC_QUIET_TO));
        if (!hours)
            return std::nullopt;
        s.quietHours = *hours;
    }
    return s;
}

void complain(HWND dialog, const std::wstring& text)
{
    wchar_t title[128] = {};
    // The message takes the dialog's own title.
    GetWindowTextW(dialog, title, int(std::size(title)));
    MessageBoxW(dialog, text.c_str(), title, MB_OK | MB_ICONWARNING);
}

// The first bell of the watch, at the volume the slider shows.
void strike(HWND dialog, DialogState& state)
{
    const int volume = volumeOf(dialog);
    // A player has its volume from when it is made, so a moved slider needs a new one; otherwise
    // the last is used again.
    if (!state.player || volume != state.playerVolume) {
        state.player = makeSystemSoundPlayer(volume);
        state.playerVolume = volume;
    }
    state.player->play(programFolder() + "\\sound\\1.wav", "Ship's bells: one bell");
}

void accept(HWND dialog)
{
    // Read before anything is written, so a bad time saves nothing and leaves the dialog open for
    // correction.
    const std::optional<bells::BellSettings> s = read(dialog);
    if (!s) {
        complain(dialog, loadText(IDS_BAD_TIME));
        return;
    }
    std::string error;
    // The bells are written first, and the display settings only if that succeeded. On either
    // failure the dialog stays open with what the user entered.
    if (!writeBellSettings(*s, error) || !writeDisplaySettings(readDisplay(dialog), error)) {
        complain(dialog, textWith(IDS_NOT_SAVED, error));
        return;
    }
    EndDialog(dialog, IDOK);
}

// Makes the file with a commented example when the user has none yet, so
// that the editor opens on how to write a date.
void openOwnDates(HWND dialog, const DialogState& state)
{
    const std::string path = ownDatesPath();
    // The empty path is tested first, so ensureFile is not called with one.
    if (path.empty() || !ensureFile(path, state.datesExample)) {
        complain(dialog, textWith(IDS_DATES_NOT_MADE, path));
        return;
    }
    // The editor the user chose for text files; where none is chosen, the
    // Notepad every Windows has. (ShellExecute says it failed with 32 or less.)
    const std::wstring file = widen(path);
    if (reinterpret_cast<INT_PTR>(ShellExecuteW(dialog, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32)
        return;
    // Quoted so that a path with spaces reaches the editor as one argument.
    const std::wstring quoted = L"\"" + file + L"\"";
    if (reinterpret_cast<INT_PTR>(ShellExecuteW(dialog, L"open", L"notepad.exe", quoted.c_str(), nullptr,
                                                SW_SHOWNORMAL)) <= 32)
        complain(dialog, textWith(IDS_DATES_NOT_OPENED, path));
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive before WM_INITDIALOG has stored the pointer, which is why the
    // buttons below test it. WM_INITDIALOG itself must use lParam, as state was read before the
    // store.
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        fill(dialog, reinterpret_cast<DialogState*>(lParam)->settings);
        fillDisplay(dialog, reinterpret_cast<DialogState*>(lParam)->display);
        return TRUE;
    // Both sliders send this message; refreshing both texts saves finding out which one moved.
    case WM_HSCROLL:
        showVolume(dialog);
        showNightBrightness(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_BELLS:
        case IDC_QUIET:
            enableControls(dialog);
            return TRUE;
        case IDC_STRIKE:
            if (state)
                strike(dialog, *state);
            return TRUE;
        case IDC_DATES:
            if (state)
                openOwnDates(dialog, *state);
            return TRUE;
        case IDOK:
            accept(dialog);
            return TRUE;
        // Escape and the close box arrive here too, as the dialog manager turns them into
        // IDCANCEL.
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    // Leaves the message to the dialog manager's own handling.
    return FALSE;
}

}  // namespace

int runSettingsDialog(uint64_t owner, const bells::BellSettings& settings,
                      const display::DisplaySettings& displaySettings, const char* datesExample)
{
    // The slider's window class must be registered before the dialog is made, or making it fails.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    HWND parent = HWND(uintptr_t(owner));
    // An owner that has gone meanwhile would keep the dialog from opening, so it opens without
    // one.
    if (parent && !IsWindow(parent))
        parent = nullptr;
    // May live on the stack, since DialogBoxParamW returns only once the dialog has closed.
    DialogState state{settings, displaySettings, datesExample, nullptr, -1};
    const INT_PTR result = DialogBoxParamW(instance(), MAKEINTRESOURCEW(IDD_SETTINGS), parent, &dialogProc,
                                           LPARAM(&state));
    // -1 means the dialog could not be made. OK and Cancel both give 0.
    return result == -1 ? 1 : 0;
}

}  // namespace rt::win32
