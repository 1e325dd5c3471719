#include "runtime/timer.h"

#include "runtime/form.h"

namespace rt {

namespace {
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
}  // namespace

bool TickAligner::due(qint64 nowMs)
{
    const qint64 period = floorDiv(nowMs, interval_);
    if (period == lastPeriod_)
        return false;
    lastPeriod_ = period;
    return true;
}

int TickAligner::delayMs(qint64 nowMs) const
{
    const qint64 next = (floorDiv(nowMs, interval_) + 1) * interval_;
    return int(next - nowMs) + kSlackMs;
}

Timer::Timer(Form& form, QString name, int intervalMs, bool enabled, std::function<void()> handler)
    : Control(form, std::move(name)),
      Interval([this] { return interval_; },
               [this](int ms) {
                   if (ms < 0)
                       throw Error("invalid interval");
                   interval_ = ms;
                   arm();
               }),
      Enabled([this] { return enabled_; },
              [this](bool on) {
                  enabled_ = on;
                  arm();
              }),
      aligner_(intervalMs),
      handler_(std::move(handler)),
      interval_(intervalMs),
      enabled_(enabled)
{
    qtimer_.setSingleShot(true);
    qtimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&qtimer_, &QTimer::timeout, [this] { wake(); });
    form.registerTimer(this);
    arm();
}

void Timer::stop()
{
    enabled_ = false;
    qtimer_.stop();
}

void Timer::arm()
{
    qtimer_.stop();
    if (!enabled_ || interval_ <= 0 || form_.ended())
        return;
    aligner_.setInterval(interval_);
    qtimer_.start(aligner_.delayMs(form_.services().clock.now().toMSecsSinceEpoch()));
}

void Timer::wake()
{
    if (!enabled_ || form_.ended())
        return;
    if (aligner_.due(form_.services().clock.now().toMSecsSinceEpoch())) {
        ++ticks_;
        handler_();
    }
    arm();
}

}  // namespace rt
