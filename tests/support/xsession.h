// A private X session for end-to-end tests: Xvfb on a display number it picks
// itself, optionally openbox as the window manager, and helpers to launch the
// real program, drive it with xdotool and take screenshots.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "support/command.h"
#include "support/wait.h"

namespace testing_support {

// The libfaketime library, loaded into a program to set its clock, or an
// empty string when it is not installed.
inline QString fakeTimeLibrary()
{
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                             "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
                             "/usr/lib/faketime/libfaketime.so.1"})
        if (QFile::exists(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    return {};
}

class XSession {
public:
    explicit XSession(int width = 1024, int height = 768, bool windowManager = true)
    {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        display_ = startServer(xvfb_, QStringLiteral("Xvfb"),
                               QStringLiteral("-screen 0 %1x%2x24").arg(width).arg(height), QProcessEnvironment());
        if (windowManager)
            startWindowManager();
    }

    // Monitors side by side, left to right, as an X server with several
    // heads joined by Xinerama shows them: Xephyr, one window per head,
    // inside a private Xvfb large enough to hold them. `nestedOptions` go
    // to Xephyr as well.
    explicit XSession(const std::vector<QSize>& monitors, bool windowManager = true,
                      const QString& nestedOptions = {})
    {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        int width = 0, height = 0;
        QString screens;
        for (const QSize& m : monitors) {
            width += m.width();
            height = std::max(height, m.height());
            screens += QStringLiteral(" -screen %1x%2").arg(m.width()).arg(m.height());
        }
        const QString host = startServer(xvfb_, QStringLiteral("Xvfb"),
                                         QStringLiteral("-screen 0 %1x%2x24").arg(width).arg(height),
                                         QProcessEnvironment());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), host);
        display_ = startServer(nested_, QStringLiteral("Xephyr"), QStringLiteral("+xinerama ") + nestedOptions + screens, env);
        if (windowManager)
            startWindowManager();
    }

    ~XSession()
    {
        for (auto& p : launched_)
            stop(*p);
        stop(wm_);
        stop(nested_);
        stop(xvfb_);
    }

    const QString& display() const { return display_; }

    // Ends the window manager and the X server, as the end of a session does.
    void endServer()
    {
        stop(wm_);
        stop(nested_);
        stop(xvfb_);
    }
    QString tempPath(const QString& name) const { return dir_.filePath(name); }

    // The environment of a program on this display, using the real xcb
    // platform whatever the test itself uses.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("XAUTHORITY"));
        return env;
    }

    CommandResult command(const QString& program, const QStringList& args, int timeoutMs = 20000) const
    {
        return runCommand(program, args, environment(), timeoutMs);
    }

    bool xdotool(const QStringList& args) const { return command(QStringLiteral("xdotool"), args).exitCode == 0; }

    // Starts a program on this display; extra variables override the session's.
    QProcess& launch(const QString& program, const QStringList& args = {},
                     const QProcessEnvironment& extra = QProcessEnvironment())
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = environment();
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(program, args);
        p->waitForStarted(10000);
        launched_.push_back(std::move(p));
        return *launched_.back();
    }

    // Starts a program whose clock starts at `moment` ("YYYY-MM-DD hh:mm:ss",
    // local time) and runs on from there. libfaketime is preloaded directly:
    // its command-line wrapper leaves a named semaphore behind whenever it is
    // killed, and a later wrapper that happens to get the same process id
    // then refuses to start.
    QProcess& launchAt(const QString& moment, const QString& program, const QStringList& args = {},
                       QProcessEnvironment extra = QProcessEnvironment())
    {
        extra.insert(QStringLiteral("LD_PRELOAD"), fakeTimeLibrary());
        extra.insert(QStringLiteral("FAKETIME"), QLatin1Char('@') + moment);
        extra.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        return launch(program, args, extra);
    }


    // The id of a visible window with this exact title, or 0.
    qulonglong findWindow(const QString& title, int timeoutMs = 30000) const
    {
        qulonglong id = 0;
        waitUntil(
            [&] {
                const CommandResult r = command(QStringLiteral("xdotool"),
                                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)});
                const QStringList ids = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                if (r.exitCode == 0 && !ids.isEmpty())
                    id = ids.last().trimmed().toULongLong();
                return id != 0;
            },
            timeoutMs, 100);
        return id;
    }

    // The screen's pixels, uncompressed (PPM, the same pixels a PNG holds):
    // compressing an 8K screen to PNG outlasted the 20 s a command gets on
    // a busy machine, and the import cut short left a null picture.
    QImage screenshot() const
    {
        const QString file = dir_.filePath(QStringLiteral("shot.ppm"));
        QFile::remove(file);
        command(QStringLiteral("import"),
                {QStringLiteral("-display"), display_, QStringLiteral("-window"), QStringLiteral("root"),
                 QStringLiteral("ppm:") + file},
                120000);
        QImage image(file);
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // Waits until the screen shows the program's first frame: it is no
    // longer the empty screen nor the window's white before painting.
    QImage waitForSettledScreen(int timeoutMs = 15000) const
    {
        QImage last;
        waitUntil(
            [&] {
                last = screenshot();
                if (last.isNull())
                    return false;
                const QRgb corner = last.pixel(last.width() / 3, last.height() - 5);
                return corner != qRgb(0, 0, 0) && corner != qRgb(255, 255, 255);
            },
            timeoutMs, 200);
        return last;
    }

    static void stop(QProcess& p, int graceMs = 3000)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(graceMs)) {
            p.kill();
            p.waitForFinished(graceMs);
        }
    }

private:
    // Starts an X server that picks a free display number itself and tells
    // it through -displayfd once it accepts clients; returns the display's
    // name. -noreset: without it the server resets whenever its last client
    // leaves, and on a session without a window manager every xdotool or
    // screenshot is the last client; a program connecting while the server
    // resets is dropped ("could not connect to display"), which a loaded
    // machine, where the reset takes long, shows now and then. A server that
    // cannot start fails the test with what it said, at once.
    QString startServer(QProcess& server, const QString& program, const QString& args, const QProcessEnvironment& env)
    {
        const QString numberFile = dir_.filePath(program + QStringLiteral(".display"));
        const QString log = dir_.filePath(program + QStringLiteral(".log"));
        if (!env.isEmpty())
            server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.setStandardOutputFile(QProcess::nullDevice());
        server.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("exec %1 -displayfd 3 -nolisten tcp -noreset %2 3>\"$0\" 2>\"$1\"").arg(program, args),
                      numberFile, log});
        QString number;
        const bool up = waitUntil(
            [&] {
                QFile f(numberFile);
                if (f.open(QIODevice::ReadOnly))
                    number = QString::fromLatin1(f.readAll());
                // The number is written whole, then a line's end.
                // An ended server is only noticed when asked.
                return number.endsWith(QLatin1Char('\n')) || server.waitForFinished(10)
                    || server.state() == QProcess::NotRunning;
            },
            60000);
        if (!up || !number.endsWith(QLatin1Char('\n'))) {
            QFile said(log);
            said.open(QIODevice::ReadOnly);
            throw std::runtime_error(
                (program + (up ? QStringLiteral(" ended before it took a display number (exit code %1); it said:\n")
                                     .arg(server.exitCode())
                               : QStringLiteral(" took no display number within a minute; it said:\n")) +
                 QString::fromLocal8Bit(said.read(4000)))
                    .toStdString());
        }
        return QLatin1Char(':') + number.trimmed();
    }

    void startWindowManager()
    {
        wm_.setProcessEnvironment(environment());
        wm_.setStandardOutputFile(QProcess::nullDevice());
        wm_.setStandardErrorFile(QProcess::nullDevice());
        wm_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // openbox names itself on the root window before it has finished
        // starting, and a window mapped in between is never managed: it
        // stays unmapped for good. It is ready once it manages a window.
        const bool ready = waitUntil([&] { return windowManagerManagesAWindow(); }, 30000, 0);
        if (!ready)
            throw std::runtime_error("openbox did not start managing windows");
    }

    bool windowManagerManagesAWindow()
    {
        const QString name = QStringLiteral("shipclock-test-wm-probe");
        QProcess probe;
        probe.setProcessEnvironment(environment());
        probe.setStandardOutputFile(QProcess::nullDevice());
        probe.setStandardErrorFile(QProcess::nullDevice());
        probe.start(QStringLiteral("xev"), {QStringLiteral("-name"), name});
        // A window shows without any window manager too; only one that
        // manages it gives it a WM_STATE.
        const bool managed = waitUntil(
            [&] {
                const QString id = command(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                                      QLatin1Char('^') + name + QLatin1Char('$')})
                                       .out.trimmed();
                return !id.isEmpty()
                    && command(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_STATE")})
                           .out.contains(QLatin1String("window state: Normal"));
            },
            3000, 100);
        stop(probe);
        return managed;
    }

    QTemporaryDir dir_;
    QString display_;
    QProcess xvfb_;
    QProcess nested_;
    QProcess wm_;
    std::vector<std::unique_ptr<QProcess>> launched_;
};

}  // namespace testing_support
