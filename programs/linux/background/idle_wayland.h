// A Wayland compositor's own word on idleness: ext_idle_notifier_v1 (KWin
// of KDE Plasma 5.27, newer wlroots compositors) or the older
// org_kde_kwin_idle (sway 1.7). Either honours the idle inhibitors that
// video players hold, and tells of the user's return as well.
#pragma once

#include <QObject>

#include <memory>

#include "programs/linux/background/idle_source.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;
class QSocketNotifier;

namespace programs::background {

class WaylandIdleSource final : public QObject, public IdleSource {
public:
    // Connects to the compositor of WAYLAND_DISPLAY and notes in `offers`
    // which of the two it offers; nullptr when it cannot be reached.
    static std::unique_ptr<WaylandIdleSource> open(IdleOffers& offers);
    ~WaylandIdleSource() override;

    // Which of the two protocols to watch with.
    void use(IdleSourceKind kind) { kind_ = kind; }
    bool watch(int idleMs, std::string& error) override;
    std::string name() const override;

private:
    explicit WaylandIdleSource(wl_display* display);
    void readEvents();
    void lost();

    static void global(void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t version);
    static void globalRemove(void*, wl_registry*, uint32_t) {}
    static void idled(void* data, ext_idle_notification_v1*);
    static void resumed(void* data, ext_idle_notification_v1*);
    static void kdeIdle(void* data, org_kde_kwin_idle_timeout*);
    static void kdeResumed(void* data, org_kde_kwin_idle_timeout*);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    ext_idle_notifier_v1* notifier_ = nullptr;
    ext_idle_notification_v1* notification_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    IdleSourceKind kind_ = IdleSourceKind::ExtIdleNotifier;
    QSocketNotifier* socket_ = nullptr;
};

}  // namespace programs::background
