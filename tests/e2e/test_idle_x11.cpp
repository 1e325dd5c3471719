// The X server's idle time watched in this process, on a private Xvfb: over
// many rounds of idleness and input, each idleness and each return of the
// user is heard once, wherever within a millisecond the server raises the
// alarm. A watcher that misses one notice goes deaf for good, and the clock
// would then never come on again in that session.
#include <gtest/gtest.h>

#include <QThread>

#include <random>
#include <string>

#include "programs/linux/background/idle_x11.h"
#include "support/wait.h"
#include "support/xsession.h"

using namespace programs::background;

namespace {

constexpr int kIdleMs = 300;
constexpr int kRounds = 120;
constexpr int kHearWithinMs = 5000;

}  // namespace

TEST(XIdleTime, HearsEveryIdlenessAndEveryReturn)
{
    testing_support::XSession x(640, 480, false);
    const QByteArray before = qgetenv("DISPLAY");
    qputenv("DISPLAY", x.display().toLocal8Bit());
    programs::background::IdleOffers offers;
    const std::unique_ptr<programs::background::XIdleTimeSource> idle = programs::background::XIdleTimeSource::open(offers);
    qputenv("DISPLAY", before);
    ASSERT_TRUE(idle) << "Xvfb has no IDLETIME counter";

    int idlenesses = 0, returns = 0;
    idle->onIdle = [&] { ++idlenesses; };
    idle->onActive = [&] { ++returns; };
    std::string error;
    ASSERT_TRUE(idle->watch(kIdleMs, error)) << error;

    // Input at varying moments after each idleness, so that the server's
    // alarms fall on every phase of its millisecond clock.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(0, 150);
    for (int round = 1; round <= kRounds; ++round) {
        ASSERT_TRUE(testing_support::waitRunningEvents([&] { return idlenesses == round; }, kHearWithinMs))
            << "idleness " << round << " was not heard (" << idlenesses << " idlenesses, " << returns << " returns)";
        QThread::msleep(pause(random));
        ASSERT_TRUE(x.xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("1"),
                               QStringLiteral("0"), QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                               QStringLiteral("-1"), QStringLiteral("0")}));
        ASSERT_TRUE(testing_support::waitRunningEvents([&] { return returns == round; }, kHearWithinMs))
            << "the return after idleness " << round << " was not heard (" << returns << " returns)";
    }
    EXPECT_EQ(idlenesses, kRounds);
    EXPECT_EQ(returns, kRounds);
}
