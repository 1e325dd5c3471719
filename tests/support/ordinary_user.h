// An ordinary user for the desktops and screen-saver hosts that refuse to
// run as root (xscreensaver, sway): this user, or, when the tests run as
// root, an unprivileged account of the tests' own, made when missing.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

namespace testing_support {

inline constexpr const char* kOrdinaryUser = "shipclock-host";

// The user's name, or empty with the reason in `why`.
inline QString ordinaryUser(QString& why)
{
    if (::geteuid() != 0)
        return QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    if (!::getpwnam(kOrdinaryUser)) {
        QProcess add;
        add.start(QStringLiteral("useradd"), {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                               QStringLiteral("--home-dir"), QStringLiteral("/nonexistent"),
                                               QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                                               QString::fromLatin1(kOrdinaryUser)});
        if (!add.waitForFinished(20000) || add.exitCode() != 0 || !::getpwnam(kOrdinaryUser)) {
            why = QStringLiteral("cannot make the user %1: %2")
                      .arg(QLatin1String(kOrdinaryUser), QString::fromLocal8Bit(add.readAllStandardError()));
            return {};
        }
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
