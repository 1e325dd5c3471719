// The Wine prefix the Wine tests copy, booted before them: ctest runs this
// first as their fixture, so that tests side by side do not each wait on
// one boot, and a boot that fails is one failure saying why.
#include <gtest/gtest.h>

#include <exception>

#include "support/wine_session.h"

TEST(WinePrefix, BootsOnceForTheRun)
{
    try {
        const QString prefix = windows_test::bootedPrefix();
        EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("/system.reg")));
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
}
