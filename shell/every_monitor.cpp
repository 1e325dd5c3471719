#include "shell/every_monitor.h"

#include <algorithm>

#include "runtime/form.h"

namespace shell {

namespace {
// Hands a form's bell requests on while its form is the ringer.
class SeatPlayer final : public rt::SoundPlayer {
public:
    explicit SeatPlayer(rt::SoundPlayer& bells) : bells_(bells) {}
    bool ringing = false;

protected:
    void start(const std::string& path, const std::string& name, int times) override
    {
        if (ringing)
            bells_.play(path, name, times);
    }

private:
    rt::SoundPlayer& bells_;
};

int primaryOf(const std::vector<rt::Monitor>& monitors)
{
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const rt::Monitor& m) { return m.primary; });
    return primary == monitors.end() ? -1 : int(primary - monitors.begin());
}
}  // namespace

struct FormsOnEveryMonitor::Seat {
    rt::Monitor monitor;
    settings::MonitorRole role = settings::MonitorRole::Clock;
    std::unique_ptr<SeatPlayer> player;  // outlives the form that plays through it
    std::unique_ptr<rt::Form> form;
};

FormsOnEveryMonitor::FormsOnEveryMonitor(rt::Monitors& monitors, rt::Services services, MakeForm make, settings::Monitors use,
                                         MakeForm makeDark)
    : monitors_(monitors), services_(std::move(services)), make_(std::move(make)), makeDark_(std::move(makeDark)),
      use_(use)
{
    // Any form that ends ends the program, and with it all the others.
    services_.end = [this, end = std::move(services_.end)] {
        ended_ = true;
        if (end)
            end();
    };
}

FormsOnEveryMonitor::~FormsOnEveryMonitor()
{
    monitors_.onChanged({});
    // Forms first: each plays through its seat's player until it is gone.
    for (auto& seat : seats_)
        seat->form.reset();
}

bool FormsOnEveryMonitor::start()
{
    follow();
    monitors_.onChanged([this] { follow(); });
    return !ended_;
}

void FormsOnEveryMonitor::follow()
{
    if (ended_)
        return;
    const std::vector<rt::Monitor> now = monitors_.list();
    std::vector<settings::MonitorRole> roles = settings::monitorRoles(use_, int(now.size()), primaryOf(now));
    if (!makeDark_)
        std::replace(roles.begin(), roles.end(), settings::MonitorRole::Dark, settings::MonitorRole::Desktop);
    const auto shown = [&](const rt::Monitor& monitor) {
        return std::find_if(now.begin(), now.end(), [&](const rt::Monitor& m) { return m.sameAs(monitor); });
    };
    // A seat goes with its monitor, or when its monitor is to show something
    // else now (the primary has moved).
    std::erase_if(seats_, [&](const auto& seat) {
        const auto at = shown(seat->monitor);
        return at == now.end() || roles[size_t(at - now.begin())] != seat->role;
    });
    // The primary may have moved to a monitor whose form stays.
    for (auto& seat : seats_)
        seat->monitor.primary = shown(seat->monitor)->primary;
    // Dark monitors first, so that where monitors overlap (a part of the
    // desktop shown twice) the clock made after them is above them. The
    // ringer is chosen before any new form runs, the primary's clock if it
    // is among them.
    std::vector<rt::Form*> made;
    for (const settings::MonitorRole role : {settings::MonitorRole::Dark, settings::MonitorRole::Clock})
        for (size_t i = 0; i < now.size(); ++i) {
            const rt::Monitor& monitor = now[i];
            if (roles[i] == role && std::none_of(seats_.begin(), seats_.end(), [&](const auto& seat) {
                    return seat->monitor.sameAs(monitor);
                }))
                made.push_back(&add(monitor, roles[i]));
        }
    chooseRinger();
    for (rt::Form* form : made) {
        if (ended_)
            return;
        form->run();
    }
}

rt::Form& FormsOnEveryMonitor::add(const rt::Monitor& monitor, settings::MonitorRole role)
{
    auto seat = std::make_unique<Seat>();
    seat->monitor = monitor;
    seat->role = role;
    seat->player = std::make_unique<SeatPlayer>(services_.sound);
    rt::ScreenInfo screen = monitor.screen;
    screen.pixelWidth = monitor.size.width;
    screen.pixelHeight = monitor.size.height;
    rt::Services services{services_.platform, services_.clock,   services_.locale, *seat->player,
                          screen,             services_.appPath, services_.end,    services_.mayEnd};
    seat->form = role == settings::MonitorRole::Dark ? makeDark_(std::move(services)) : make_(std::move(services));
    seat->form->window().placeOn(monitor);
    rt::Form& form = *seat->form;
    seats_.push_back(std::move(seat));
    return form;
}

// The ringer stays the ringer while its monitor lasts, so that no point is
// struck twice; the forms all count the same ticks, so whichever takes over
// strikes the next point, once.
void FormsOnEveryMonitor::chooseRinger()
{
    if (std::any_of(seats_.begin(), seats_.end(), [](const auto& s) { return s->player->ringing; }))
        return;
    // Only a clock rings; a dark monitor has no bells.
    const auto clock = [](const auto& s) { return s->role == settings::MonitorRole::Clock; };
    const auto primary =
        std::find_if(seats_.begin(), seats_.end(), [&](const auto& s) { return clock(s) && s->monitor.primary; });
    const auto first = std::find_if(seats_.begin(), seats_.end(), clock);
    if (primary != seats_.end())
        (*primary)->player->ringing = true;
    else if (first != seats_.end())
        (*first)->player->ringing = true;
}

}  // namespace shell
