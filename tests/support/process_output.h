// What a process has printed so far, read as it comes. A process's output
// is only seen once it is read, and a line can arrive in pieces: a test
// waits for words in all that has come, not in one read.
#pragma once

#include <QByteArray>
#include <QProcess>

#include <string>

#include "support/wait.h"

namespace testing_support {

class ProcessOutput {
public:
    explicit ProcessOutput(QProcess& p) : p_(p) {}

    // Whether `what` is, or comes within `timeoutMs`, in what it printed.
    bool waitFor(const QByteArray& what, int timeoutMs = 30000)
    {
        return waitUntil(
            [&] {
                p_.waitForReadyRead(100);
                all_ += p_.readAll();
                return all_.contains(what);
            },
            timeoutMs);
    }

    // Forgets what has come, so that the next wait sees only what follows.
    void clear() { all_.clear(); }

    const QByteArray& all() const { return all_; }

    // Its last lines, to show on a failure: a whole debug log would bury
    // the assertion.
    std::string tail() const { return all_.right(4000).toStdString(); }

private:
    QProcess& p_;
    QByteArray all_;
};

}  // namespace testing_support
