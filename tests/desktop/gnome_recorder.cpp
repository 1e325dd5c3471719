// GNOME's session manager and screen shield as the clock meets them, on a
// private session bus: org.gnome.SessionManager's Inhibit and Uninhibit and
// org.gnome.ScreenSaver's Lock and GetActive, each call written as a line
// to standard output. On Lock it first writes what a locker would see of
// the screen then (`seen:` and the output of the command given as its
// arguments), and answers once it has.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class SessionManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public slots:
    uint Inhibit(const QString& app, uint toplevel, const QString& reason, uint flags)
    {
        say(QStringLiteral("Inhibit %1 %2 %3 by %4").arg(app).arg(flags).arg(reason, message().service()));
        (void)toplevel;
        return ++cookie_;
    }
    void Uninhibit(uint cookie) { say(QStringLiteral("Uninhibit %1").arg(cookie)); }

private:
    uint cookie_ = 0;
};

class ScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.ScreenSaver")
public:
    explicit ScreenSaver(QStringList look) : look_(std::move(look)) {}
public slots:
    void Lock()
    {
        if (!look_.isEmpty()) {
            QProcess p;
            p.start(look_.first(), look_.mid(1));
            p.waitForFinished(10000);
            say(QStringLiteral("seen: ") + QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed());
        }
        active_ = true;
        say(QStringLiteral("Lock"));
    }
    bool GetActive() { return active_; }

private:
    QStringList look_;
    bool active_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    SessionManager manager;
    ScreenSaver shield(app.arguments().mid(1));
    if (!bus.registerObject(QStringLiteral("/org/gnome/SessionManager"), &manager, QDBusConnection::ExportAllSlots) ||
        !bus.registerObject(QStringLiteral("/org/gnome/ScreenSaver"), &shield, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.gnome.SessionManager")) ||
        !bus.registerService(QStringLiteral("org.gnome.ScreenSaver"))) {
        say(QStringLiteral("cannot serve GNOME's names: ") + bus.lastError().message());
        return 1;
    }
    say(QStringLiteral("serving"));
    return app.exec();
}

#include "gnome_recorder.moc"
