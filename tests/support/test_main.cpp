// Test main: Qt needs its application object before any form exists.
#include <gtest/gtest.h>

#include "support/deadline.h"
#include "support/form_fixture.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::startDeadline();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing_support::app();
    return RUN_ALL_TESTS();
}
