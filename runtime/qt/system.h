// The system on Qt Core alone: the local clock, the desktop's sound server,
// the scheduler over one precise QTimer and the program's file. The
// waiting program makes it by itself, needing no Qt Gui; QtPlatform gives
// it to the clock as part of the platform.
#pragma once

#include <memory>
#include <string>

#include "runtime/qt/services.h"
#include "runtime/scheduler.h"
#include "runtime/system.h"

namespace rt::qt {

class QtSystem final : public System {
public:
    // Under the application object there is already.
    QtSystem();

    Clock& clock() override { return clock_; }
    std::unique_ptr<SoundPlayer> makeSoundPlayer(int volumePercent) override;
    Scheduler& scheduler() override { return scheduler_; }
    std::string programFile() override;
    std::string programFolder() override;

private:
    QtClock clock_;
    Scheduler scheduler_;
};

}  // namespace rt::qt
