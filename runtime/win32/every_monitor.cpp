/*
 * Makes, places and runs a form for each monitor whose role calls for one, and owns them until it
 * is destroyed. Each form gets its own copy of the services, with its own monitor and a player
 * that either passes sounds to the shared bells or drops them. All the forms share one end
 * callback, which sets ended_ so that start() stops making more.
 */
#include "runtime/win32/every_monitor.h"

#include <algorithm>

#include "runtime/form.h"
#include "runtime/win32/form_window.h"
#include "runtime/win32/services.h"

namespace rt::win32 {

namespace {
// Hands a form's bell requests on while its form is the ringer.
class SeatPlayer final : public SoundPlayer {
public:
    SeatPlayer(SoundPlayer& bells, bool ringing) : bells_(bells), ringing_(ringing) {}

protected:
    void start(const std::string& path, const std::string& name, int times) override
    {
        if (ringing_)
            bells_.play(path, name, times);
    }

private:
    SoundPlayer& bells_;
    bool ringing_;
};
}  // namespace

struct FormsOnEveryMonitor::Seat {
    std::unique_ptr<SeatPlayer> player;  // outlives the form that plays through it
    std::unique_ptr<Form> form;
};

FormsOnEveryMonitor::FormsOnEveryMonitor(Services services, MakeForm make, display::Monitors use,
                                         MakeForm makeDark)
    : services_(std::move(services)), make_(std::move(make)), makeDark_(std::move(makeDark)), use_(use)
{
    // Any form that ends ends the program, and with it all the others.
    services_.end = [this, end = std::move(services_.end)] {
        // Set before the shared end is called, so start() sees it if that call returns. The
        // callback keeps this object's address, so the object must outlive the forms' use of it.
        ended_ = true;
        if (end)
            end();
    };
}

FormsOnEveryMonitor::~FormsOnEveryMonitor()
{
    // All forms go while every player and the shared services still exist.
    for (auto& seat : seats_)
        seat->form.reset();
}

bool FormsOnEveryMonitor::start()
{
    // The primary monitor comes first, and its form rings.
    const std::vector<Monitor> found = monitors();
    const auto primary = std::find_if(found.begin(), found.end(), [](const Monitor& m) { return m.primary; });
    const std::vector<display::MonitorRole> roles = display::monitorRoles(
        use_, int(found.size()), primary == found.end() ? -1 : int(primary - found.begin()));
    bool ringer = true;
    for (size_t i = 0; i < found.size(); ++i) {
        if (ended_)
            return false;
        const Monitor& monitor = found[i];
        const bool dark = roles[i] == display::MonitorRole::Dark && makeDark_;
        if (roles[i] != display::MonitorRole::Clock && !dark)
            continue;
        auto seat = std::make_unique<Seat>();
        seat->player = std::make_unique<SeatPlayer>(services_.sound, ringer && !dark);
        // Stays true past dark forms and turns false at the first clock: with roles Dark, Clock,
        // Clock, the second monitor's form rings.
        ringer = ringer && dark;
        Services services{services_.platform, services_.clock, services_.locale, *seat->player,
                          screenInfo(monitor), services_.appPath, services_.end};
        seat->form = dark ? makeDark_(std::move(services)) : make_(std::move(services));
        // The cast is unchecked, so both makers must return forms whose window is a
        // Win32FormWindow.
        static_cast<Win32FormWindow&>(seat->form->window()).placeOn(monitor.origin);
        Form& form = *seat->form;
        // The seat is stored before the form runs; `form` stays valid because the vector moves
        // only the pointers.
        seats_.push_back(std::move(seat));
        form.run();
    }
    return !ended_;
}

}  // namespace rt::win32
