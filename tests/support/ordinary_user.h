// An ordinary user for the desktops and screen-saver hosts that refuse to
// run as root (xscreensaver, sway): this user, or, when the tests run as
// root, an unprivileged account of the tests' own, made when missing.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

#include "support/wait.h"

namespace testing_support {

inline constexpr const char* kOrdinaryUser = "shipclock-host";

// The user's name, or empty with the reason in `why`.
inline QString ordinaryUser(QString& why)
{
    if (::geteuid() != 0)
        return QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    // Tests side by side may make it at once: a useradd that finds
    // /etc/passwd locked by the other fails, and tries again.
    QString said;
    const bool made = waitUntil(
        [&] {
            if (::getpwnam(kOrdinaryUser))
                return true;
            QProcess add;
            add.start(QStringLiteral("useradd"), {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                                   QStringLiteral("--home-dir"), QStringLiteral("/nonexistent"),
                                                   QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                                                   QString::fromLatin1(kOrdinaryUser)});
            add.waitForFinished(20000);
            said = QString::fromLocal8Bit(add.readAllStandardError());
            return ::getpwnam(kOrdinaryUser) != nullptr;
        },
        60000, 500);
    if (!made) {
        why = QStringLiteral("cannot make the user %1: %2").arg(QLatin1String(kOrdinaryUser), said);
        return {};
    }
    return QString::fromLatin1(kOrdinaryUser);
}

// The command and arguments that run `command` as `user` with only the
// variables given ("NAME=value"), nothing of the tests' own environment.
inline std::pair<QString, QStringList> asUser(const QString& user, const QStringList& variables,
                                              const QString& command, const QStringList& args)
{
    QStringList all = variables;
    all << command << args;
    if (::geteuid() == 0)
        return {QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), user, QStringLiteral("--"), QStringLiteral("env"), QStringLiteral("-i")} + all};
    all.prepend(QStringLiteral("-i"));
    return {QStringLiteral("env"), all};
}

}  // namespace testing_support
