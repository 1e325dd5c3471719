/*
 * Builds the settings window from a settings::DialogModel and reads the widgets back into one. The
 * constructor fills the controls once; from then on the widgets hold the state, and shown() is the
 * one way back from them, used both to save and to decide which controls are enabled. A change in
 * a control that others depend on runs enableControls(), which also refreshes the warning about
 * the desktop's own times. On OK, accept() writes the settings first and then brings the autostart
 * entry and the waiting program in line with the switch. The translation must be installed before
 * the window is built, as its texts are looked up then.
 */
#include "programs/linux/clock/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "programs/linux/autostart.h"
#include "programs/linux/desktop_settings.h"
#include "runtime/user_files.h"
#include "settings/dialog_model.h"
#include "settings/stored_settings.h"

namespace programs::clock {

namespace {

constexpr const char* kTimeFormat = "HH:mm";
// Where the build puts the compiled translations among the resources.
constexpr const char* kTranslations = ":/i18n";

// Minutes are counted from midnight, 0 to 1439: 1290 gives 21:30. 1440 would make hour 24, which
// QTime holds as an invalid time.
QTime timeOf(int minutes)
{
    return QTime(minutes / 60, minutes % 60);
}

// The inverse of timeOf(): 21:30 gives 21 * 60 + 30 = 1290. Seconds are dropped, and the edit's
// format does not show them.
int minutesOf(const QTime& time)
{
    return time.hour() * 60 + time.minute();
}

QTimeEdit* timeEdit(const QString& name, int minutes, QWidget* parent)
{
    auto* edit = new QTimeEdit(timeOf(minutes), parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QString::fromLatin1(kTimeFormat));
    // Stepping up from the last value goes on at the first, so a quiet time can be moved across
    // midnight with the arrows.
    edit->setWrapping(true);
    return edit;
}

// Leaves the value at the low end of the range; the caller sets it afterwards. The range has to
// come first, because a slider clamps its value to the range it has at that moment.
QSlider* percentSlider(const QString& name, const settings::Slider& model, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(model.low, model.high);
    slider->setSingleStep(1);
    slider->setPageStep(model.page);
    slider->setTickInterval(model.tick);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

// What each list item says, by its value.
QString watchesLabel(settings::Watches watches)
{
    return watches == settings::Watches::Dog ? SettingsDialog::tr("Dog watches: one to three bells again from 18:30")
                                          : SettingsDialog::tr("Continuous: one to eight bells in every watch");
}

// The switch has no default, so a compiler that checks enum switches can point out a new value
// left without a label. All, and a number outside the enum, get the last text.
QString monitorsLabel(settings::Monitors monitors)
{
    switch (monitors) {
    case settings::Monitors::Primary:
        return SettingsDialog::tr("The primary monitor only");
    case settings::Monitors::PrimaryDark:
        return SettingsDialog::tr("The primary monitor only, the others dark");
    case settings::Monitors::All:
        break;
    }
    return SettingsDialog::tr("All monitors");
}

// How long, as the sentences about the desktop's times say it: "5 minutes",
// "4 minutes 30 seconds", "45 seconds".
QString duration(int seconds)
{
    const int minutes = seconds / settings::kSecondsPerMinute;
    const int rest = seconds % settings::kSecondsPerMinute;
    QStringList parts;
    if (minutes > 0)
        parts << (minutes == 1 ? SettingsDialog::tr("%n minute", nullptr, minutes)
                               : SettingsDialog::tr("%n minutes", nullptr, minutes));
    if (rest > 0 || minutes == 0)
        parts << (rest == 1 ? SettingsDialog::tr("%n second", nullptr, rest) : SettingsDialog::tr("%n seconds", nullptr, rest));
    return parts.join(QLatin1Char(' '));
}

QString lockLabel(settings::LockChoice choice)
{
    switch (choice) {
    case settings::LockChoice::Always:
        return SettingsDialog::tr("Always");
    case settings::LockChoice::Never:
        return SettingsDialog::tr("Never");
    case settings::LockChoice::Desktop:
        break;
    }
    return SettingsDialog::tr("Where the desktop would have locked it");
}

}  // namespace

// Desktop times passed in are used as they are; without them they are read here, with warnings
// going to standard error. They have to be in place before addIdleControls(), which words its
// labels from them.
SettingsDialog::SettingsDialog(const programs::SettingsWindowInput& input, QWidget* parent, QString program,
                               std::optional<programs::desktop::DesktopTimes> desktop)
    : QDialog(parent), store_(input.store), files_(input.files),
      program_(std::move(program)),
      striker_(input.bell, input.makePlayer),
      datesExample_(input.datesExample),
      desktop_(desktop ? std::move(*desktop) : programs::desktop::readDesktopTimes([](const std::string& warning) {
          std::fprintf(stderr, "shipclock: %s\n", warning.c_str());
      })),
      lockCommand_(input.settings.background.lockCommand)
{
    // Whether the clock waits in the background is taken from the autostart entry, not from the
    // settings passed in. The answer is kept, because applyBackground() needs to know on OK
    // whether there was something to switch off.
    backgroundBefore_ = programs::desktop::autostartEnabled();
    const settings::DialogModel model = settings::DialogModel::of(input.settings, backgroundBefore_);
    const settings::BellSettings& bellSettings = model.settings.bells;
    const settings::BackgroundSettings& waiting = model.settings.background;

    setWindowTitle(tr("Ship Clock Settings"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("shipclock")));

    bells_ = new QCheckBox(tr("Strike the ship's bells every half hour"), this);
    bells_->setObjectName(QStringLiteral("bells"));
    bells_->setChecked(bellSettings.enabled);

    quiet_ = new QCheckBox(tr("Quiet hours"), this);
    quiet_->setObjectName(QStringLiteral("quiet"));
    quiet_->setChecked(model.quiet);
    quietFrom_ = timeEdit(QStringLiteral("quietFrom"), model.quietShown.from, this);
    // The times shown come from the model even when quiet hours are off, so the edits have values
    // to start from once the box is ticked.
    quietTo_ = timeEdit(QStringLiteral("quietTo"), model.quietShown.to, this);
    auto* quietRow = new QHBoxLayout;
    quietRow->addWidget(quiet_);
    quietRow->addWidget(new QLabel(tr("from"), this));
    quietRow->addWidget(quietFrom_);
    quietRow->addWidget(new QLabel(tr("to"), this));
    quietRow->addWidget(quietTo_);
    quietRow->addStretch();

    volume_ = percentSlider(QStringLiteral("volume"), settings::volumeSlider(), this);
    volume_->setValue(bellSettings.volume);
    volumeText_ = new QLabel(this);
    volumeText_->setObjectName(QStringLiteral("volumeText"));
    // Room for the widest text, so the slider does not change its length as the number goes from
    // one digit to three.
    volumeText_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    auto* tryBell = new QPushButton(tr("Strike a bell"), this);
    tryBell->setObjectName(QStringLiteral("strike"));
    auto* volumeRow = new QHBoxLayout;
    volumeRow->addWidget(new QLabel(tr("Volume"), this));
    volumeRow->addWidget(volume_, 1);
    volumeRow->addWidget(volumeText_);
    volumeRow->addWidget(tryBell);

    watches_ = new QComboBox(this);
    watches_->setObjectName(QStringLiteral("watches"));
    for (const settings::Watches watches : settings::watchesShown())
        watches_->addItem(watchesLabel(watches), int(watches));
    // The enum value travels as the item's data, so the current entry is found by value, and the
    // order of the list is free to differ from that of the enum.
    watches_->setCurrentIndex(watches_->findData(int(bellSettings.watches)));
    auto* watchesRow = new QHBoxLayout;
    watchesRow->addWidget(new QLabel(tr("Watches"), this));
    watchesRow->addWidget(watches_, 1);

    newYear_ = new QCheckBox(tr("Sixteen bells at midnight of the New Year"), this);
    newYear_->setObjectName(QStringLiteral("newYear"));
    newYear_->setChecked(bellSettings.newYear);

    auto* dates = new QPushButton(tr("Your dates…"), this);
    dates->setObjectName(QStringLiteral("dates"));
    dates->setToolTip(tr("Days of your own to show with the holidays, kept in %1")
                          .arg(QFile::decodeName(QByteArray::fromStdString(files_.ownDatesPath()))));
    background_ = new QCheckBox(tr("Show the clock after idleness"), this);
    background_->setObjectName(QStringLiteral("background"));
    background_->setChecked(backgroundBefore_);
    // Makes idleBox_ and the controls in it, but puts the box into no layout. It must therefore
    // run before the layout takes the box and before the connections to the idle controls below.
    addIdleControls(model);
    bellsAllDay_ = new QCheckBox(tr("Strike the bells all day"), this);
    bellsAllDay_->setObjectName(QStringLiteral("bellsAllDay"));
    bellsAllDay_->setToolTip(tr("Also while the clock is not on screen"));
    bellsAllDay_->setChecked(waiting.bellsAllDay);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(dates, QDialogButtonBox::ActionRole);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bells_);
    layout->addLayout(quietRow);
    layout->addLayout(volumeRow);
    layout->addLayout(watchesRow);
    layout->addWidget(newYear_);
    addDisplayControls(layout, model.settings.display);
    layout->addWidget(background_);
    layout->addLayout(idleBox_);
    layout->addWidget(bellsAllDay_);
    layout->addWidget(buttons);

    // Connected only now, with the controls made and filled: enableControls() reads nearly the
    // whole window through shown(), and a signal from a half-built window would lead it to
    // pointers not yet set. The calls at the end do the first update by hand.
    connect(bells_, &QCheckBox::toggled, this, &SettingsDialog::enableControls);
    connect(quiet_, &QCheckBox::toggled, this, &SettingsDialog::enableControls);
    connect(background_, &QCheckBox::toggled, this, &SettingsDialog::enableControls);
    // One of the two radio buttons is enough. They share a parent and so exclude each other, which
    // means that choosing either one toggles this one.
    connect(idleBeforeDesktop_, &QRadioButton::toggled, this, &SettingsDialog::enableControls);
    connect(idleMinutes_, &QSpinBox::valueChanged, this, &SettingsDialog::enableControls);
    connect(volume_, &QSlider::valueChanged, this, &SettingsDialog::showVolume);
    // Strikes at the volume the slider has at the click, so a new volume can be heard before it is
    // saved.
    connect(tryBell, &QPushButton::clicked, this, [this] { striker_.strike(volume_->value()); });
    connect(dates, &QPushButton::clicked, this, &SettingsDialog::openOwnDates);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    showVolume(bellSettings.volume);
    enableControls();
}

// Starts from a fresh model and fills it from the widgets, disabled ones included, since disabling
// a control leaves its value alone. A setting added to the window has to be read here too, or OK
// would save its default.
settings::DialogModel SettingsDialog::shown() const
{
    settings::DialogModel m;
    settings::BellSettings& b = m.settings.bells;
    b.enabled = bells_->isChecked();
    b.volume = volume_->value();
    b.watches = settings::Watches(watches_->currentData().toInt());
    b.newYear = newYear_->isChecked();
    m.quiet = quiet_->isChecked();
    m.quietShown = {minutesOf(quietFrom_->time()), minutesOf(quietTo_->time())};
    settings::DisplaySettings& d = m.settings.display;
    d.monitors = settings::Monitors(monitors_->currentData().toInt());
    d.nightBrightness = nightBrightness_->value();
    d.drift = drift_->isChecked();
    m.background = background_->isChecked();
    settings::BackgroundSettings& w = m.settings.background;
    m.idleMinutesShown = idleMinutes_->value();
    // No number means "before the desktop". A set time is stored in seconds, so 7 minutes become
    // 420; the minutes are also kept in idleMinutesShown whichever button is chosen.
    if (idleBeforeDesktop_->isChecked())
        w.idleSeconds.reset();
    else
        w.idleSeconds = m.idleMinutesShown * settings::kSecondsPerMinute;
    w.bellsAllDay = bellsAllDay_->isChecked();
    w.lock = settings::LockChoice(lock_->currentData().toInt());
    // No control shows the lock command. It is carried over from the settings the window was
    // opened with, as the model made here would otherwise hold only its default.
    w.lockCommand = lockCommand_;
    w.screenOffSeconds = screenOffMinutes_->value() * settings::kSecondsPerMinute;
    return m;
}

// What OK would save at this moment, read afresh from the widgets; nothing is written.
settings::Settings SettingsDialog::chosen() const
{
    return shown().chosen();
}

// Which monitors, the night's brightness and the drift, under the bells'.
void SettingsDialog::addDisplayControls(QBoxLayout* layout, const settings::DisplaySettings& display)
{
    monitors_ = new QComboBox(this);
    monitors_->setObjectName(QStringLiteral("monitors"));
    for (const settings::Monitors monitors : settings::monitorsShown())
        monitors_->addItem(monitorsLabel(monitors), int(monitors));
    auto* monitorsRow = new QHBoxLayout;
    monitorsRow->addWidget(new QLabel(tr("Monitors"), this));
    monitorsRow->addWidget(monitors_, 1);

    nightBrightness_ = percentSlider(QStringLiteral("nightBrightness"), settings::nightBrightnessSlider(), this);
    nightBrightnessText_ = new QLabel(this);
    nightBrightnessText_->setObjectName(QStringLiteral("nightBrightnessText"));
    nightBrightnessText_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    auto* nightRow = new QHBoxLayout;
    nightRow->addWidget(new QLabel(tr("Brightness during quiet hours"), this));
    nightRow->addWidget(nightBrightness_, 1);
    nightRow->addWidget(nightBrightnessText_);

    drift_ = new QCheckBox(tr("Move the clock a little now and then, against burn-in"), this);
    drift_->setObjectName(QStringLiteral("drift"));

    layout->addLayout(monitorsRow);
    layout->addLayout(nightRow);
    layout->addWidget(drift_);
    // Safe to connect before the value is set, as the slot touches only the label made above.
    connect(nightBrightness_, &QSlider::valueChanged, this, &SettingsDialog::showNightBrightness);
    monitors_->setCurrentIndex(monitors_->findData(int(display.monitors)));
    nightBrightness_->setValue(display.nightBrightness);
    // Called directly as well, because the slider sends no signal when the value set is the one it
    // already has, here the low end of its range, and the label would stay empty.
    showNightBrightness(display.nightBrightness);
    drift_->setChecked(display.drift);
}

void SettingsDialog::showNightBrightness(int percent)
{
    nightBrightnessText_->setText(tr("%1 %").arg(percent));
}

// What the desktop does by itself beside what the clock does: when it
// locks and blanks, the clock's idle time before it or set, the lock on the
// user's return and the time on screen before the screens are left to the
// desktop.
void SettingsDialog::addIdleControls(const settings::DialogModel& model)
{
    const settings::BackgroundSettings& waiting = model.settings.background;
    // Used for the label alone. Choosing that button stores no number of seconds, so the figure
    // shown is what follows from the desktop's times as read for this window.
    const int before = programs::desktop::idleSecondsBefore(desktop_);

    desktopTimes_ = new QLabel(desktopTimesText(desktop_), this);
    desktopTimes_->setObjectName(QStringLiteral("desktopTimes"));
    desktopTimes_->setWordWrap(true);

    // With neither a lock nor a blank time there is nothing to come before, so the button then
    // says that the desktop does nothing by itself.
    idleBeforeDesktop_ = new QRadioButton(
        desktop_.lockSeconds || desktop_.blankSeconds
            ? tr("A little before the desktop: after %1 of idleness").arg(duration(before))
            : tr("After %1 of idleness, as the desktop does nothing by itself").arg(duration(before)),
        this);
    idleBeforeDesktop_->setObjectName(QStringLiteral("idleBeforeDesktop"));
    idleSet_ = new QRadioButton(tr("After"), this);
    idleSet_->setObjectName(QStringLiteral("idleSet"));
    (waiting.idleSeconds ? idleSet_ : idleBeforeDesktop_)->setChecked(true);
    idleMinutes_ = new QSpinBox(this);
    idleMinutes_->setObjectName(QStringLiteral("idleMinutes"));
    idleMinutes_->setRange(settings::idleMinutesRange().low, settings::idleMinutesRange().high);
    // Filled even when the other button is chosen, so there is a sensible number at hand when the
    // user switches to a set time.
    idleMinutes_->setValue(model.idleMinutesShown);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(idleSet_);
    setRow->addWidget(idleMinutes_);
    setRow->addWidget(new QLabel(tr("minutes of idleness"), this));
    setRow->addStretch();

    idleWarning_ = new QLabel(this);
    idleWarning_->setObjectName(QStringLiteral("idleWarning"));
    idleWarning_->setWordWrap(true);
    idleWarning_->setStyleSheet(QStringLiteral("color: #b00000"));

    lock_ = new QComboBox(this);
    lock_->setObjectName(QStringLiteral("lock"));
    for (const settings::LockChoice choice : settings::lockShown())
        lock_->addItem(lockLabel(choice), int(choice));
    lock_->setCurrentIndex(lock_->findData(int(waiting.lock)));
    auto* lockRow = new QHBoxLayout;
    lockRow->addWidget(new QLabel(tr("Lock the session when you come back"), this));
    lockRow->addWidget(lock_, 1);

    screenOffMinutes_ = new QSpinBox(this);
    screenOffMinutes_->setObjectName(QStringLiteral("screenOffMinutes"));
    screenOffMinutes_->setRange(settings::screenOffMinutesRange().low, settings::screenOffMinutesRange().high);
    // A spin box shows this text in place of the number at the lowest value of its range, so the
    // range's low end is what reads as "never".
    screenOffMinutes_->setSpecialValueText(tr("never"));
    screenOffMinutes_->setValue(waiting.screenOffSeconds / settings::kSecondsPerMinute);
    auto* screenOffRow = new QHBoxLayout;
    screenOffRow->addWidget(new QLabel(tr("Leave the screens to the desktop after"), this));
    screenOffRow->addWidget(screenOffMinutes_);
    screenOffRow->addWidget(new QLabel(tr("minutes on screen"), this));
    screenOffRow->addStretch();

    // Under the switch that turns them on.
    idleBox_ = new QVBoxLayout;
    // The indent is two wide letters of the window's font, so it grows with the text size.
    idleBox_->setContentsMargins(fontMetrics().horizontalAdvance(QStringLiteral("MM")), 0, 0, 0);
    idleBox_->addWidget(desktopTimes_);
    idleBox_->addWidget(idleBeforeDesktop_);
    idleBox_->addLayout(setRow);
    idleBox_->addWidget(idleWarning_);
    idleBox_->addLayout(lockRow);
    idleBox_->addLayout(screenOffRow);
}

// Speaks of the blank time only when it comes before the lock. Lock 600 and blank 300 give two
// sentences, 10 minutes and then 5; lock 300 and blank 600, or equal times, give the lock alone.
// The second sentence says "It" only when the first has named the desktop.
QString SettingsDialog::desktopTimesText(const programs::desktop::DesktopTimes& desktop)
{
    QStringList said;
    if (desktop.lockSeconds)
        said << tr("Your desktop locks the screen after %1.").arg(duration(*desktop.lockSeconds));
    if (desktop.blankSeconds && (!desktop.lockSeconds || *desktop.blankSeconds < *desktop.lockSeconds))
        said << (desktop.lockSeconds ? tr("It dims or blanks the screens after %1.")
                                     : tr("Your desktop dims or blanks the screens after %1."))
                    .arg(duration(*desktop.blankSeconds));
    if (said.isEmpty())
        said << tr("Your desktop neither blanks nor locks the screens by itself.");
    return said.join(QLatin1Char(' '));
}

// A set idle time that the desktop's lock or blank comes before: the clock
// would start under the lock, or on screens already dark.
void SettingsDialog::showIdleWarning(std::optional<int> idleSeconds)
{
    QString warning;
    // Without a set time the clock comes before the desktop by choice, and with the switch off it
    // does not come on by itself, so neither case has anything to warn about.
    if (idleSeconds && background_->isChecked()) {
        // The lock is tested first, as the more serious of the two, and an equal time already
        // counts as too late. With lock 600 and blank 300, a set time of 600 warns of the lock,
        // 300 of the blank and 240 of nothing.
        if (desktop_.lockSeconds && *idleSeconds >= *desktop_.lockSeconds)
            warning = tr("The clock would come on after your desktop has locked the screen, under its lock.");
        else if (desktop_.blankSeconds && *idleSeconds >= *desktop_.blankSeconds)
            warning = tr("The clock would come on after your desktop has dimmed or blanked the screens.");
    }
    idleWarning_->setText(warning);
    // A hidden label takes no room in the layout, so no gap is left when there is no warning.
    idleWarning_->setVisible(!warning.isEmpty());
}

// Writes the settings before applyBackground() starts the waiting program, so that it starts with
// the new ones. If writing fails, the background is left untouched. After either failure the
// window stays open with the user's choices in it, because QDialog::accept() is not reached.
void SettingsDialog::accept()
{
    std::string why;
    QString error;
    const bool saved = settings::write(store_, shown().chosen(),
                                       {settings::Part::Bells, settings::Part::Display, settings::Part::Background},
                                       why);
    if (!saved)
        error = QString::fromStdString(why);
    if (!saved || !applyBackground(error)) {
        QMessageBox::warning(this, windowTitle(), tr("The settings could not be saved: %1").arg(error));
        return;
    }
    QDialog::accept();
}

// Three cases: switched on, the waiting program is ended and started again even if it was on
// before; switched off after being on, it is ended and its entry removed; off before and after,
// nothing is touched. On failure the reason is left in error for accept() to show.
bool SettingsDialog::applyBackground(QString& error)
{
    if (background_->isChecked()) {
        // The one running now started with the settings of before.
        programs::desktop::endBackground();
        // The entry comes first, and the program is not started when it could not be written.
        return programs::desktop::writeAutostartEntry(program_, error) && programs::desktop::startBackground(program_, error);
    }
    if (backgroundBefore_) {
        programs::desktop::endBackground();
        return programs::desktop::removeAutostartEntry(error);
    }
    return true;
}

void SettingsDialog::showVolume(int percent)
{
    volumeText_->setText(tr("%1 %").arg(percent));
}

void SettingsDialog::enableControls()
{
    using settings::Control;
    // Judged from what the widgets say now, not from the saved settings. Enabling or disabling
    // toggles no box and changes no number, so this does not set itself off again through the
    // connected signals.
    const settings::DialogModel model = shown();
    // The two radio buttons share one rule, so the choice is enabled or disabled as a whole.
    // Controls not listed here, such as the volume, stay enabled.
    const std::pair<QWidget*, Control> controls[] = {
        {quiet_, Control::Quiet},        {quietFrom_, Control::QuietFrom},     {quietTo_, Control::QuietTo},
        {watches_, Control::Watches},    {newYear_, Control::NewYear},         {idleMinutes_, Control::IdleMinutes},
        {idleBeforeDesktop_, Control::IdleWhen}, {idleSet_, Control::IdleWhen}, {bellsAllDay_, Control::BellsAllDay},
        {lock_, Control::Lock},          {screenOffMinutes_, Control::ScreenOffMinutes},
    };
    for (const auto& [widget, control] : controls)
        widget->setEnabled(model.enabled(control));
    // Also depends on the background switch, the radio buttons and the minutes, whose signals all
    // lead here.
    showIdleWarning(model.settings.background.idleSeconds);
}

// Makes the file with a commented example when the user has none yet, so
// that the editor opens on how to write a date.
void SettingsDialog::openOwnDates()
{
    const std::string path = files_.ownDatesPath();
    // Decoded as a file name, in the encoding Qt uses for paths, since the path comes as plain
    // bytes.
    const QString shown = QFile::decodeName(QByteArray::fromStdString(path));
    if (!files_.ensureFile(path, datesExample_)) {
        QMessageBox::warning(this, windowTitle(), tr("Your dates file could not be made: %1").arg(shown));
        return;
    }
    // fromLocalFile escapes characters that mean something in a URL; a "#" in a folder's name
    // would otherwise cut the path short.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(shown)))
        QMessageBox::warning(this, windowTitle(), tr("No program was found to open %1").arg(shown));
}

// Needs the application object, which owns the translator and keeps it alive, since installing one
// does not take ownership. If no file matches the user's languages, the translator is deleted and
// the texts stay as written in the source.
void installSettingsTranslation()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("shipclock"), QStringLiteral("_"), QString::fromLatin1(kTranslations)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace programs::clock
