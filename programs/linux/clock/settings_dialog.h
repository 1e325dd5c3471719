// The settings window (shipclock --settings): the bells on or off, quiet
// hours from and to, the volume, a bell to try it with, the watch system,
// the New Year's sixteen bells; which monitors show the clock, its
// brightness during the quiet hours and its drift; the clock that comes on
// by itself after idleness, beside the desktop's own times (a little before
// them, or after minutes of the user's, with a warning where those come
// after the desktop has locked or blanked), the lock on the user's return,
// the time on screen before the screens are left to the desktop, and the
// bells struck all day; a
// button that opens the user's own dates file in the desktop's editor; and
// OK, which saves the settings file (and starts or ends the clock that
// waits in the background), or Cancel, which leaves it all as it was.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

#include "programs/linux/desktop_times.h"
#include "programs/settings_window.h"

namespace settings {
struct DialogModel;
}

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class QSlider;
class QSpinBox;
class QTimeEdit;

namespace programs::clock {

class SettingsDialog final : public QDialog {
    Q_OBJECT

public:
    // `program` is the clock's program file, which waits in the background
    // (the platform's programFile()); `desktop`, the desktop's own times
    // shown beside the clock's (read from the desktop's settings when not
    // given).
    explicit SettingsDialog(const programs::SettingsWindowInput& input, QWidget* parent = nullptr,
                            QString program = {}, std::optional<programs::desktop::DesktopTimes> desktop = {});

    // What the window says of the desktop's own times.
    static QString desktopTimesText(const programs::desktop::DesktopTimes& desktop);

    // The settings the controls say now.
    settings::Settings chosen() const;

    void accept() override;

private:
    // What the controls say now, with which of them are enabled.
    settings::DialogModel shown() const;
    void showVolume(int percent);
    void enableControls();
    void addDisplayControls(QBoxLayout* layout, const settings::DisplaySettings& display);
    void showNightBrightness(int percent);
    void addIdleControls(const settings::DialogModel& model);
    void showIdleWarning(std::optional<int> idleSeconds);
    void openOwnDates();
    // Saves the background's settings and starts, restarts or ends it as
    // the user chose. False, with the reason in `error`, when it could not.
    bool applyBackground(QString& error);

    settings::Store& store_;
    rt::UserFiles& files_;
    QString program_;
    programs::BellStriker striker_;
    const char* datesExample_;
    QCheckBox* bells_;
    QCheckBox* quiet_;
    QTimeEdit* quietFrom_;
    QTimeEdit* quietTo_;
    QSlider* volume_;
    QLabel* volumeText_;
    QComboBox* monitors_;
    QSlider* nightBrightness_;
    QLabel* nightBrightnessText_;
    QCheckBox* drift_;
    QComboBox* watches_;
    QCheckBox* newYear_;
    QCheckBox* background_;
    programs::desktop::DesktopTimes desktop_;
    // Not shown: kept as it was given.
    std::string lockCommand_;
    QLabel* desktopTimes_;
    QRadioButton* idleBeforeDesktop_;
    QRadioButton* idleSet_;
    QSpinBox* idleMinutes_;
    QLabel* idleWarning_;
    QComboBox* lock_;
    QSpinBox* screenOffMinutes_;
    QVBoxLayout* idleBox_;
    QCheckBox* bellsAllDay_;
    bool backgroundBefore_;
};

// Installs the dialog's texts in the language of the user's locale, where
// there is a translation; English otherwise.
void installSettingsTranslation();

}  // namespace programs::clock
