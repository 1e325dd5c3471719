#include "runtime/qt/every_screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "runtime/form.h"
#include "runtime/qt/form_view.h"
#include "runtime/qt/services.h"

namespace rt {

namespace {
// Hands a form's bell requests on while its form is the ringer.
class SeatPlayer final : public SoundPlayer {
public:
    explicit SeatPlayer(SoundPlayer& bells) : bells_(bells) {}
    bool ringing = false;

protected:
    void start(const std::string& path, const std::string& name, int times) override
    {
        if (ringing)
            bells_.play(path, name, times);
    }

private:
    SoundPlayer& bells_;
};
}  // namespace

struct FormsOnEveryScreen::Seat {
    Monitor monitor;
    display::MonitorRole role = display::MonitorRole::Clock;
    std::unique_ptr<SeatPlayer> player;  // outlives the form that plays through it
    std::unique_ptr<Form> form;
};

FormsOnEveryScreen::FormsOnEveryScreen(Services services, MakeForm make, display::Monitors use,
                                       MakeForm makeDark)
    : services_(std::move(services)), make_(std::move(make)), makeDark_(std::move(makeDark)), use_(use)
{
    // Any form that ends ends the program, and with it all the others.
    services_.end = [this, end = std::move(services_.end)] {
        ended_ = true;
        if (end)
            end();
    };
}

FormsOnEveryScreen::~FormsOnEveryScreen()
{
    // Forms first: each plays through its seat's player until it is gone.
    for (auto& seat : seats_)
        seat->form.reset();
}

bool FormsOnEveryScreen::start()
{
    follow();
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &FormsOnEveryScreen::follow, Qt::UniqueConnection);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        follow();
    });
    // Qt still lists the screen while it tells of its removal.
    connect(qApp, &QGuiApplication::screenRemoved, this, &FormsOnEveryScreen::follow, Qt::QueuedConnection);
    // The clock kept to the primary monitor goes where the primary goes.
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &FormsOnEveryScreen::follow, Qt::QueuedConnection);
    return !ended_;
}

void FormsOnEveryScreen::follow()
{
    if (ended_)
        return;
    const std::vector<Monitor> now = monitors();
    std::vector<display::MonitorRole> roles = display::monitorRoles(use_, int(now.size()), primaryMonitor(now));
    if (!makeDark_)
        std::replace(roles.begin(), roles.end(), display::MonitorRole::Dark, display::MonitorRole::Desktop);
    // A seat goes with its monitor, or when its monitor is to show something
    // else now (the primary has moved).
    std::erase_if(seats_, [&](const auto& seat) {
        const auto at = std::find(now.begin(), now.end(), seat->monitor);
        return at == now.end() || roles[size_t(at - now.begin())] != seat->role;
    });
    chooseRinger();
    // Dark monitors first, so that where monitors overlap (a part of the
    // desktop shown twice) the clock made after them is above them.
    for (const display::MonitorRole role : {display::MonitorRole::Dark, display::MonitorRole::Clock})
        for (size_t i = 0; i < now.size(); ++i) {
            if (ended_)
                return;
            const Monitor& monitor = now[i];
            if (roles[i] == role &&
                std::none_of(seats_.begin(), seats_.end(), [&](const auto& seat) { return seat->monitor == monitor; }))
                add(monitor, roles[i]);
        }
}

void FormsOnEveryScreen::add(const Monitor& monitor, display::MonitorRole role)
{
    auto seat = std::make_unique<Seat>();
    seat->monitor = monitor;
    seat->role = role;
    seat->player = std::make_unique<SeatPlayer>(services_.sound);
    ScreenInfo screen = screenInfo(monitor.screen);
    screen.pixelWidth = monitor.geometry.width();
    screen.pixelHeight = monitor.geometry.height();
    Services services{services_.platform, services_.clock, services_.locale, *seat->player, screen, services_.appPath, services_.end};
    seat->form = role == display::MonitorRole::Dark ? makeDark_(std::move(services)) : make_(std::move(services));
    static_cast<FormView&>(seat->form->window()).placeOn(monitor.screen, monitor.geometry);
    Form& form = *seat->form;
    seats_.push_back(std::move(seat));
    chooseRinger();
    form.run();
}

// The ringer stays the ringer while its monitor lasts, so that no point is
// struck twice; the forms all count the same ticks, so whichever takes over
// strikes the next point, once.
void FormsOnEveryScreen::chooseRinger()
{
    if (std::any_of(seats_.begin(), seats_.end(), [](const auto& s) { return s->player->ringing; }))
        return;
    // Only a clock rings; a dark monitor has no bells.
    const auto clock = [](const auto& s) { return s->role == display::MonitorRole::Clock; };
    const auto primary = std::find_if(seats_.begin(), seats_.end(), [&](const auto& s) {
        return clock(s) && s->monitor.screen == QGuiApplication::primaryScreen();
    });
    const auto first = std::find_if(seats_.begin(), seats_.end(), clock);
    if (primary != seats_.end())
        (*primary)->player->ringing = true;
    else if (first != seats_.end())
        (*first)->player->ringing = true;
}

const Form* FormsOnEveryScreen::ringer() const
{
    for (const auto& seat : seats_)
        if (seat->player->ringing)
            return seat->form.get();
    return nullptr;
}

}  // namespace rt
