#include "programs/windows/settings_dialog.h"

#include "runtime/win32/win32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "programs/windows/ringer.h"
#include "programs/windows/settings_dialog_ids.h"
#include "programs/windows/texts.h"
#include "runtime/user_files.h"
#include "runtime/win32/services.h"
#include "runtime/win32/sound.h"
#include "settings/dialog_model.h"
#include "settings/stored_settings.h"

namespace programs::windows {

namespace {

using rt::win32::instance;
using rt::win32::narrow;
using rt::win32::widen;
using settings::Control;

constexpr int kLongestTime = 16;

// What the dialog holds while it is open.
struct DialogState {
    const programs::SettingsWindowInput& input;  // the settings as the dialog opened
    programs::BellStriker striker;
};

// The controls whose enabling the model says.
constexpr std::pair<int, Control> kEnabledControls[] = {
    {IDC_QUIET, Control::Quiet},     {IDC_QUIET_FROM, Control::QuietFrom}, {IDC_QUIET_TO, Control::QuietTo},
    {IDC_WATCHES, Control::Watches}, {IDC_NEW_YEAR, Control::NewYear},   {IDC_ALL_DAY, Control::BellsAllDay},
};

// The system's screen saver is what waits for the idle desktop here: the
// bells all day are there to choose whenever the bells are on.
constexpr bool kWaitsInTheBackground = true;

UINT watchesLabel(settings::Watches watches)
{
    return watches == settings::Watches::Dog ? IDS_WATCHES_DOG : IDS_WATCHES_CONTINUOUS;
}

UINT monitorsLabel(settings::Monitors monitors)
{
    switch (monitors) {
    case settings::Monitors::Primary:
        return IDS_MONITORS_PRIMARY;
    case settings::Monitors::PrimaryDark:
        return IDS_MONITORS_PRIMARY_DARK;
    case settings::Monitors::All:
        break;
    }
    return IDS_MONITORS_ALL;
}

std::wstring clockText(int minutes)
{
    wchar_t text[kLongestTime];
    std::swprintf(text, kLongestTime, L"%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

std::string itemText(HWND dialog, int id)
{
    wchar_t text[kLongestTime + 1] = {};
    const int n = GetDlgItemTextW(dialog, id, text, kLongestTime);
    return rt::win32::narrow(text, n);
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
    settings::DialogModel model;
    model.background = kWaitsInTheBackground;
    model.settings.bells.enabled = checked(dialog, IDC_BELLS);
    model.quiet = checked(dialog, IDC_QUIET);
    for (const auto& [id, control] : kEnabledControls)
        EnableWindow(GetDlgItem(dialog, id), model.enabled(control));
}

// A message of the string table with its "%s" replaced.
std::wstring textWith(UINT id, const std::string& value)
{
    std::wstring text = loadText(id);
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos)
        text.replace(at, 2, rt::win32::widen(value));
    return text;
}

void setUpPercentSlider(HWND slider, const settings::Slider& model, int value)
{
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(model.low, model.high));
    SendMessageW(slider, TBM_SETTICFREQ, model.tick, 0);
    SendMessageW(slider, TBM_SETPAGESIZE, 0, model.page);
    SendMessageW(slider, TBM_SETPOS, TRUE, value);
}

// Fills a drop-down list with the model's choices and selects the one given.
template <typename Value>
void fillList(HWND list, std::span<const Value> shown, Value chosen, UINT (*text)(Value))
{
    for (size_t i = 0; i < shown.size(); ++i) {
        SendMessageW(list, CB_ADDSTRING, 0, LPARAM(loadText(text(shown[i])).c_str()));
        if (shown[i] == chosen)
            SendMessageW(list, CB_SETCURSEL, WPARAM(i), 0);
    }
}

// The list's selected value, or `otherwise` when none is selected.
template <typename Value>
Value chosenOf(HWND list, std::span<const Value> shown, Value otherwise)
{
    const LRESULT chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
    return chosen >= 0 && size_t(chosen) < shown.size() ? shown[size_t(chosen)] : otherwise;
}

void fill(HWND dialog, const settings::DialogModel& model)
{
    const settings::BellSettings& s = model.settings.bells;
    CheckDlgButton(dialog, IDC_BELLS, s.enabled ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_QUIET, model.quiet ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextW(dialog, IDC_QUIET_FROM, clockText(model.quietShown.from).c_str());
    SetDlgItemTextW(dialog, IDC_QUIET_TO, clockText(model.quietShown.to).c_str());
    SendDlgItemMessageW(dialog, IDC_QUIET_FROM, EM_LIMITTEXT, 5, 0);
    SendDlgItemMessageW(dialog, IDC_QUIET_TO, EM_LIMITTEXT, 5, 0);
    setUpPercentSlider(GetDlgItem(dialog, IDC_VOLUME), settings::volumeSlider(), s.volume);
    fillList(GetDlgItem(dialog, IDC_WATCHES), settings::watchesShown(), s.watches, &watchesLabel);
    CheckDlgButton(dialog, IDC_NEW_YEAR, s.newYear ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_ALL_DAY, model.settings.background.bellsAllDay ? BST_CHECKED : BST_UNCHECKED);
    showVolume(dialog);
    enableControls(dialog);
}

void showNightBrightness(HWND dialog)
{
    const auto percent = SendDlgItemMessageW(dialog, IDC_NIGHT, TBM_GETPOS, 0, 0);
    SetDlgItemTextW(dialog, IDC_NIGHT_TEXT, (std::to_wstring(percent) + L" %").c_str());
}

void fillDisplay(HWND dialog, const settings::DisplaySettings& s)
{
    fillList(GetDlgItem(dialog, IDC_MONITORS), settings::monitorsShown(), s.monitors, &monitorsLabel);
    setUpPercentSlider(GetDlgItem(dialog, IDC_NIGHT), settings::nightBrightnessSlider(), s.nightBrightness);
    showNightBrightness(dialog);
    CheckDlgButton(dialog, IDC_DRIFT, s.drift ? BST_CHECKED : BST_UNCHECKED);
}

// The settings the dialog shows, or nothing when a quiet-hours time is not
// a time of day. What the dialog does not show stays as it was.
std::optional<settings::Settings> read(HWND dialog, const settings::Settings& before)
{
    settings::DialogModel model = settings::DialogModel::of(before, kWaitsInTheBackground);
    settings::BellSettings& s = model.settings.bells;
    s.enabled = checked(dialog, IDC_BELLS);
    s.volume = volumeOf(dialog);
    s.watches = chosenOf(GetDlgItem(dialog, IDC_WATCHES), settings::watchesShown(), settings::BellSettings{}.watches);
    s.newYear = checked(dialog, IDC_NEW_YEAR);
    model.settings.background.bellsAllDay = checked(dialog, IDC_ALL_DAY);
    model.quiet = checked(dialog, IDC_QUIET);
    if (model.quiet) {
        const auto hours = settings::QuietHours::parse(itemText(dialog, IDC_QUIET_FROM) + "-" +
                                                    itemText(dialog, IDC_QUIET_TO));
        if (!hours)
            return std::nullopt;
        model.quietShown = *hours;
    }
    settings::DisplaySettings& d = model.settings.display;
    d.monitors = chosenOf(GetDlgItem(dialog, IDC_MONITORS), settings::monitorsShown(), settings::DisplaySettings{}.monitors);
    d.nightBrightness = int(SendDlgItemMessageW(dialog, IDC_NIGHT, TBM_GETPOS, 0, 0));
    d.drift = checked(dialog, IDC_DRIFT);
    return model.chosen();
}

void complain(HWND dialog, const std::wstring& text)
{
    wchar_t title[128] = {};
    GetWindowTextW(dialog, title, int(std::size(title)));
    MessageBoxW(dialog, text.c_str(), title, MB_OK | MB_ICONWARNING);
}

// The one row of the waiting program's settings that Windows has: the rest
// of them are the system's screen saver's.
bool writeAllDay(settings::Store& store, const settings::Settings& s, std::string& error)
{
    const settings::Key* key = settings::findKey("Bells", "AllDay");
    return store.write(key->section, {{key->name, key->text(s)}}, error);
}

void accept(HWND dialog, DialogState& state)
{
    const std::optional<settings::Settings> s = read(dialog, state.input.settings);
    if (!s) {
        complain(dialog, loadText(IDS_BAD_TIME));
        return;
    }
    std::string error;
    if (!settings::write(state.input.store, *s, {settings::Part::Bells, settings::Part::Display}, error) ||
        !writeAllDay(state.input.store, *s, error)) {
        complain(dialog, textWith(IDS_NOT_SAVED, error));
        return;
    }
    const bool allDay = s->background.bellsAllDay;
    if (!(allDay ? startBellsAllDay(error) : stopBellsAllDay(error))) {
        complain(dialog, textWith(IDS_ALL_DAY_NOT_SET, error));
        return;
    }
    EndDialog(dialog, IDOK);
}

// Makes the file with a commented example when the user has none yet, so
// that the editor opens on how to write a date.
void openOwnDates(HWND dialog, const DialogState& state)
{
    const std::string path = state.input.files.ownDatesPath();
    if (path.empty() || !state.input.files.ensureFile(path, state.input.datesExample)) {
        complain(dialog, textWith(IDS_DATES_NOT_MADE, path));
        return;
    }
    // The editor the user chose for text files; where none is chosen, the
    // Notepad every Windows has. (ShellExecute says it failed with 32 or less.)
    const std::wstring file = rt::win32::widen(path);
    if (reinterpret_cast<INT_PTR>(ShellExecuteW(dialog, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32)
        return;
    const std::wstring quoted = L"\"" + file + L"\"";
    if (reinterpret_cast<INT_PTR>(ShellExecuteW(dialog, L"open", L"notepad.exe", quoted.c_str(), nullptr,
                                                SW_SHOWNORMAL)) <= 32)
        complain(dialog, textWith(IDS_DATES_NOT_OPENED, path));
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<DialogState*>(lParam);
        fill(dialog, settings::DialogModel::of(state->input.settings, false));
        fillDisplay(dialog, state->input.settings.display);
        return TRUE;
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
                state->striker.strike(volumeOf(dialog));
            return TRUE;
        case IDC_DATES:
            if (state)
                openOwnDates(dialog, *state);
            return TRUE;
        case IDOK:
            if (state)
                accept(dialog, *state);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

int runSettingsDialog(uint64_t owner, const programs::SettingsWindowInput& input)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    HWND parent = HWND(uintptr_t(owner));
    if (parent && !IsWindow(parent))
        parent = nullptr;
    DialogState state{input, programs::BellStriker(input.bell, input.makePlayer)};
    const INT_PTR result = DialogBoxParamW(rt::win32::instance(), MAKEINTRESOURCEW(IDD_SETTINGS), parent, &dialogProc,
                                           LPARAM(&state));
    return result == -1 ? 1 : 0;
}

}  // namespace programs::windows
