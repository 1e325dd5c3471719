// Waiting for something another thread or process does, without a fixed
// sleep that is too short on a loaded machine.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace testing_support {

// Polls a condition until it holds or the time runs out.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000, int stepMs = 50)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(stepMs);
    }
    return true;
}

// The same for something this thread's own event loop brings: the loop runs
// while it waits.
inline bool waitRunningEvents(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace testing_support
