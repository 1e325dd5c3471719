/*
 * Wraps one QProcess that can be started again after each end. Its signals become two callbacks:
 * onFailedToStart when the program could not be run, onEnded when it ran and ended.
 */
#include "programs/linux/background/child_program.h"

namespace programs::background {

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& arguments)
    : program_(program)
{
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    process_.setProgram(QString::fromStdString(program));
    process_.setArguments(args);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    // Other errors are passed over: a crash also comes through finished, and would be told twice.
    QObject::connect(&process_, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && onFailedToStart)
            onFailedToStart(process_.errorString().toStdString());
    });
    QObject::connect(&process_, &QProcess::finished, [this](int code, QProcess::ExitStatus status) {
        if (onEnded)
            onEnded(status == QProcess::CrashExit, code);
    });
}

ChildProgram::~ChildProgram()
{
    // Told nothing more once its starter is going.
    onEnded = nullptr;
    // process_ is destroyed after this body and kills a program still running, which could call
    // back.
    onFailedToStart = nullptr;
}

void ChildProgram::stop(int graceMs)
{
    if (!running())
        return;
    process_.terminate();
    // The wait can itself call onEnded, before stop() returns.
    if (!process_.waitForFinished(graceMs))
        process_.kill();
}

}  // namespace programs::background
