// A program run to its end with its output and errors as one, for a test
// that looks at how it ended and what it said.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

namespace testing_support {

struct CommandResult {
    // -1 where a signal ended it or it did not end in time.
    int exitCode = -1;
    QString out;
    // How it ended, in words, for a failure's message: an exit code of -1
    // alone does not tell a crash from a hang.
    std::string ended;
};

// Runs `program` in `env`; killed where it has not ended in `timeoutMs`.
inline CommandResult runCommand(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                                int timeoutMs = 20000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    CommandResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.ended = "did not start or end within " + std::to_string(timeoutMs) + " ms";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAll());
    r.ended = p.exitStatus() == QProcess::NormalExit ? "exit code " + std::to_string(p.exitCode())
                                                     : std::string("ended by a signal");
    return r;
}

}  // namespace testing_support
