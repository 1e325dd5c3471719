/*
 * Runs the given callback once for each start of a precise timer.
 */
#include "runtime/qt/wake_up.h"

namespace rt::qt {

QtWakeUp::QtWakeUp(std::function<void()> woken)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(woken));
}

}  // namespace rt::qt
