// Wayland compositors run headless by a UserSession's user, each on a
// socket of its own in the session's runtime folder: sway (wayland-1),
// KWin (wayland-kwin) and mutter (wayland-gnome). Each start waits for the
// socket, so that a test's first client does not race the compositor.
#pragma once

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QStringList>

#include <string>

#include "support/process_report.h"
#include "support/user_session.h"

namespace testing_support {

// A compositor started by the session's user: its process, and why it is
// not up, empty once it is.
struct Compositor {
    QProcess* process = nullptr;
    std::string why;
};

// Why `name` is not up on `socket`, or nothing when it is.
inline std::string socketMissing(const UserSession& s, QProcess& p, const char* name, const QString& socket)
{
    if (socketUp(s, socket))
        return {};
    return std::string(name) + " did not come up on " + socket.toStdString() + ": " + describe(p);
}

// What puts a client on the session's sway.
inline const QStringList kOnSway = {QStringLiteral("WAYLAND_DISPLAY=wayland-1")};

// sway, drawn with pixman on its headless backend, with no input devices,
// configured by `config`.
inline Compositor startSway(UserSession& s, const QString& config)
{
    QFile file(s.path(QStringLiteral("sway.config")));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toLatin1()) != config.size())
        return {nullptr, "cannot write sway's configuration " + file.fileName().toStdString()};
    file.close();
    QFile::setPermissions(file.fileName(), QFile::permissions(file.fileName()) | QFileDevice::ReadOther);
    QProcess& sway = s.start(QStringLiteral("sway"), {QStringLiteral("-c"), file.fileName()},
                             {QStringLiteral("WLR_BACKENDS=headless"), QStringLiteral("WLR_RENDERER=pixman"),
                              QStringLiteral("WLR_LIBINPUT_NO_DEVICES=1")});
    return {&sway, socketMissing(s, sway, "sway", QStringLiteral("wayland-1"))};
}

// The session's sway's outputs as grim shoots them, or one output's; null
// where grim fails.
inline QImage swayScreenshot(UserSession& s, const QString& output = {})
{
    const QString shot = s.runtime() + QStringLiteral("/shot.png");
    QFile::remove(shot);
    const QStringList which = output.isEmpty() ? QStringList() : QStringList{QStringLiteral("-o"), output};
    if (!s.run(QStringLiteral("grim"), which + QStringList{shot}, kOnSway))
        return {};
    return QImage(shot).convertToFormat(QImage::Format_RGB32);
}

// KWin on virtual outputs of `size`, on the session's bus, with `options`
// besides and `variables` in its environment, run from a copy of its
// program without the file capabilities that a container refuses.
inline Compositor startKWin(UserSession& s, QSize size, const QStringList& options, const QStringList& variables = {})
{
    const QString onBus = s.sessionBus();
    if (onBus.isEmpty())
        return {nullptr, "no session bus"};
    const QString kwin = s.path(QStringLiteral("kwin_wayland"));
    if (!QFile::copy(QStandardPaths::findExecutable(QStringLiteral("kwin_wayland")), kwin))
        return {nullptr, "cannot copy kwin_wayland to " + kwin.toStdString()};
    QFile::setPermissions(kwin, QFile::permissions(kwin) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    QProcess& compositor =
        s.start(kwin,
                QStringList{QStringLiteral("--virtual"), QStringLiteral("--socket"), QStringLiteral("wayland-kwin"),
                            QStringLiteral("--width"), QString::number(size.width()), QStringLiteral("--height"),
                            QString::number(size.height())} +
                    options,
                QStringList{onBus} + variables);
    return {&compositor, socketMissing(s, compositor, "KWin", QStringLiteral("wayland-kwin"))};
}

// mutter, headless and Wayland alone, on one virtual monitor of `size`, on
// the session's bus, with `variables` in its environment.
inline Compositor startMutter(UserSession& s, QSize size, const QStringList& variables = {})
{
    const QString onBus = s.sessionBus();
    if (onBus.isEmpty())
        return {nullptr, "no session bus"};
    QProcess& mutter = s.start(QStringLiteral("mutter"),
                               {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                                QStringLiteral("--wayland-display"), QStringLiteral("wayland-gnome"),
                                QStringLiteral("--virtual-monitor"),
                                QStringLiteral("%1x%2").arg(size.width()).arg(size.height())},
                               QStringList{onBus} + variables);
    return {&mutter, socketMissing(s, mutter, "mutter", QStringLiteral("wayland-gnome"))};
}

// Tells mutter's idle monitor on the session's bus that the user is busy,
// as input would. It fails while the monitor is not up, so it also tells
// when it is.
inline bool resetMutterIdletime(UserSession& s)
{
    return s.run(QStringLiteral("gdbus"),
                 {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                  QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("--object-path"),
                  QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), QStringLiteral("--method"),
                  QStringLiteral("org.gnome.Mutter.IdleMonitor.ResetIdletime")},
                 {s.sessionBus()});
}

}  // namespace testing_support
