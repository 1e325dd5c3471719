// The system timer under the scheduler on Qt: one precise single-shot
// QTimer.
#pragma once

#include <QTimer>

#include <functional>

#include "runtime/system.h"

namespace rt::qt {

class QtWakeUp final : public WakeUp {
public:
    explicit QtWakeUp(std::function<void()> woken);
    void start(int ms) override { timer_.start(ms); }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

}  // namespace rt::qt
