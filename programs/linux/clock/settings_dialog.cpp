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
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "programs/linux/autostart.h"
#include "runtime/qt/program_file.h"
#include "runtime/user_files.h"
#include "settings/dialog_model.h"
#include "settings/stored_settings.h"

namespace programs::clock {

namespace {

constexpr const char* kTimeFormat = "HH:mm";
// Where the build puts the compiled translations among the resources.
constexpr const char* kTranslations = ":/i18n";

QTime timeOf(int minutes)
{
    return QTime(minutes / 60, minutes % 60);
}

int minutesOf(const QTime& time)
{
    return time.hour() * 60 + time.minute();
}

QTimeEdit* timeEdit(const QString& name, int minutes, QWidget* parent)
{
    auto* edit = new QTimeEdit(timeOf(minutes), parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QString::fromLatin1(kTimeFormat));
    edit->setWrapping(true);
    return edit;
}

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

}  // namespace

SettingsDialog::SettingsDialog(const programs::SettingsWindowInput& input, QWidget* parent, QString program)
    : QDialog(parent), store_(input.store), files_(input.files),
      program_(program.isEmpty() ? QString::fromStdString(rt::qt::executableFile()) : std::move(program)),
      striker_(input.bell, input.makePlayer),
      datesExample_(input.datesExample), backgroundGiven_(input.settings.background)
{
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
    background_ = new QCheckBox(tr("Show the clock after"), this);
    background_->setObjectName(QStringLiteral("background"));
    background_->setChecked(backgroundBefore_);
    idleMinutes_ = new QSpinBox(this);
    idleMinutes_->setObjectName(QStringLiteral("idleMinutes"));
    idleMinutes_->setRange(settings::idleMinutesRange().low, settings::idleMinutesRange().high);
    idleMinutes_->setValue(std::max(1, waiting.idleSeconds / settings::kSecondsPerMinute));
    auto* backgroundRow = new QHBoxLayout;
    backgroundRow->addWidget(background_);
    backgroundRow->addWidget(idleMinutes_);
    backgroundRow->addWidget(new QLabel(tr("minutes of idleness"), this));
    backgroundRow->addStretch();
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
    layout->addLayout(backgroundRow);
    layout->addWidget(bellsAllDay_);
    layout->addWidget(buttons);

    connect(bells_, &QCheckBox::toggled, this, &SettingsDialog::enableControls);
    connect(quiet_, &QCheckBox::toggled, this, &SettingsDialog::enableControls);
    connect(background_, &QCheckBox::toggled, this, &SettingsDialog::enableControls);
    connect(volume_, &QSlider::valueChanged, this, &SettingsDialog::showVolume);
    connect(tryBell, &QPushButton::clicked, this, [this] { striker_.strike(volume_->value()); });
    connect(dates, &QPushButton::clicked, this, &SettingsDialog::openOwnDates);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    showVolume(bellSettings.volume);
    enableControls();
}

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
    // What the window has no control for stays as it was given.
    m.settings.background = backgroundGiven_;
    m.settings.background.idleSeconds = idleMinutes_->value() * settings::kSecondsPerMinute;
    m.settings.background.bellsAllDay = bellsAllDay_->isChecked();
    return m;
}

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
    connect(nightBrightness_, &QSlider::valueChanged, this, &SettingsDialog::showNightBrightness);
    monitors_->setCurrentIndex(monitors_->findData(int(display.monitors)));
    nightBrightness_->setValue(display.nightBrightness);
    showNightBrightness(display.nightBrightness);
    drift_->setChecked(display.drift);
}

void SettingsDialog::showNightBrightness(int percent)
{
    nightBrightnessText_->setText(tr("%1 %").arg(percent));
}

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

bool SettingsDialog::applyBackground(QString& error)
{
    if (background_->isChecked()) {
        // The one running now started with the settings of before.
        programs::desktop::endBackground();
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
    const settings::DialogModel model = shown();
    const std::pair<QWidget*, Control> controls[] = {
        {quiet_, Control::Quiet},        {quietFrom_, Control::QuietFrom},     {quietTo_, Control::QuietTo},
        {watches_, Control::Watches},    {newYear_, Control::NewYear},         {idleMinutes_, Control::IdleMinutes},
        {bellsAllDay_, Control::BellsAllDay},
    };
    for (const auto& [widget, control] : controls)
        widget->setEnabled(model.enabled(control));
}

// Makes the file with a commented example when the user has none yet, so
// that the editor opens on how to write a date.
void SettingsDialog::openOwnDates()
{
    const std::string path = files_.ownDatesPath();
    const QString shown = QFile::decodeName(QByteArray::fromStdString(path));
    if (!files_.ensureFile(path, datesExample_)) {
        QMessageBox::warning(this, windowTitle(), tr("Your dates file could not be made: %1").arg(shown));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(shown)))
        QMessageBox::warning(this, windowTitle(), tr("No program was found to open %1").arg(shown));
}

void installSettingsTranslation()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("shipclock"), QStringLiteral("_"), QString::fromLatin1(kTranslations)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace programs::clock
