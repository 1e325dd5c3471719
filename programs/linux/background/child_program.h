// A program this one starts and keeps an eye on: its output is ours, and
// its end, however it comes, is told back, so that the starter can start
// it again later.
#pragma once

#include <QProcess>

#include <functional>
#include <string>
#include <vector>

namespace programs::background {

class ChildProgram {
public:
    ChildProgram(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildProgram();

    const std::string& program() const { return program_; }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Starts it, with this variable set in its environment over ours.
    void start(const std::string& name, const std::string& value)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
        process_.setProcessEnvironment(environment);
        process_.start();
    }
    // Asks it to end, and ends it outright if it has not after `graceMs`.
    void stop(int graceMs);

    std::function<void(const std::string& why)> onFailedToStart;
    std::function<void(bool crashed, int exitCode)> onEnded;

private:
    std::string program_;
    QProcess process_;
};

}  // namespace programs::background
