// GNOME's compositor, mutter, on X and on Wayland: its IdleMonitor on the
// session bus keeps an idle watch for the set time and a one-time watch
// for the user's return, and sees all input, the X server's and the
// compositor's own. When mutter is replaced its watches go with it: they
// are made again once the name has an owner again. And GNOME's session
// manager, where it runs, says whether an application holds off idleness.
#pragma once

#include <QObject>

#include <memory>

#include "programs/linux/background/idle_source.h"

class QDBusInterface;
class QDBusServiceWatcher;

namespace programs::background {

class MutterIdleSource final : public QObject, public IdleSource {
    Q_OBJECT

public:
    // Notes in `offers` whether mutter's IdleMonitor is on the session bus;
    // nullptr when it is not.
    static std::unique_ptr<MutterIdleSource> open(IdleOffers& offers);
    ~MutterIdleSource() override;

    bool watch(int idleMs, std::string& error) override;
    std::string name() const override { return "GNOME's org.gnome.Mutter.IdleMonitor"; }

private Q_SLOTS:
    void watchFired(uint id);

private:
    MutterIdleSource();
    bool addIdleWatch(QString& error);
    void addActiveWatch();

    std::unique_ptr<QDBusInterface> monitor_;
    QDBusServiceWatcher* owner_ = nullptr;
    quint64 idleMs_ = 0;
    uint idleWatch_ = 0;
    uint activeWatch_ = 0;
};

// Whether GNOME's session manager runs and an application holds off
// idleness through it (a video player in full screen).
bool sessionInhibitsIdleness();

}  // namespace programs::background
