// What a launched program was doing when a test gave up on it: whether it
// still runs or how it ended, what it printed, and, when it still runs and
// gdb is installed, where each of its threads stands. A window that never
// appears on a loaded machine is otherwise impossible to tell apart from a
// program that hung or died quietly.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <string>

namespace testing_support {

inline std::string describe(QProcess& p)
{
    QString report;
    // An ended program is only noticed when asked: give it that chance.
    p.waitForFinished(100);
    if (p.state() == QProcess::Running) {
        report = QStringLiteral("still running as process %1").arg(p.processId());
        const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
        if (!gdb.isEmpty()) {
            QProcess trace;
            trace.setProcessChannelMode(QProcess::MergedChannels);
            trace.start(gdb, {QStringLiteral("-p"), QString::number(p.processId()), QStringLiteral("-batch"),
                              QStringLiteral("-ex"), QStringLiteral("thread apply all bt 12")});
            if (trace.waitForFinished(30000))
                report += QStringLiteral("; its threads:\n") + QString::fromLocal8Bit(trace.readAll());
            else
                trace.kill();
        }
    } else if (p.exitStatus() == QProcess::CrashExit) {
        report = QStringLiteral("ended by a signal (%1)").arg(p.error());
    } else {
        report = QStringLiteral("ended with exit code %1").arg(p.exitCode());
    }
    // Output arrives only when asked for: nothing else reads it while a
    // test polls the X server.
    p.waitForReadyRead(200);
    report += QStringLiteral("\nit printed:\n") + QString::fromLocal8Bit(p.readAll());
    return report.toStdString();
}

}  // namespace testing_support
