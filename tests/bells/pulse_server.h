// A private PulseAudio server with a null sink, started by the test itself,
// and recordings of what reaches that sink.
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <memory>

namespace bells_test {

inline constexpr int kRecordRate = 44100;

class PulseServer {
public:
    ~PulseServer() { stop(); }

    // Starts the server and waits until it answers. False, with the reason
    // in error(), if it could not be had.
    bool start() { return startAt({}); }

    // Starts the server listening on a given "unix:" address, as a server
    // restarted in another's place would.
    bool startAt(const QString& listenAt)
    {
        if (!dir_.isValid()) {
            error_ = QStringLiteral("no temporary folder");
            return false;
        }
        QDir(dir_.path()).mkpath(QStringLiteral("rt"));
        QFile::setPermissions(dir_.filePath(QStringLiteral("rt")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        socket_ = listenAt.isEmpty() ? dir_.filePath(QStringLiteral("rt/native")) : listenAt.mid(int(qstrlen("unix:")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("rt")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("PULSE_SERVER"));
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.setStandardOutputFile(dir_.filePath(QStringLiteral("server.log")));
        server_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--use-pid-file=no"),
                       QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                       QStringLiteral("--disable-shm"), QStringLiteral("-F"), QStringLiteral("/dev/null"),
                       QStringLiteral("--load=module-null-sink sink_name=bells rate=44100"),
                       QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket_,
                       QStringLiteral("--log-target=stderr")});
        if (!server_.waitForStarted(10000)) {
            error_ = QStringLiteral("pulseaudio did not start: ") + server_.errorString();
            return false;
        }
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            if (server_.state() != QProcess::Running) {
                error_ = QStringLiteral("pulseaudio exited");
                return false;
            }
            QProcess info;
            info.start(QStringLiteral("pactl"), {QStringLiteral("-s"), address(), QStringLiteral("info")});
            if (info.waitForFinished(5000) && info.exitCode() == 0)
                return true;
            QThread::msleep(100);
        }
        error_ = QStringLiteral("pulseaudio did not answer");
        return false;
    }

    void stop()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) {
                server_.kill();
                server_.waitForFinished(5000);
            }
        }
    }

    qint64 pid() const { return server_.processId(); }
    QString address() const { return QStringLiteral("unix:") + socket_; }
    QString error() const { return error_; }
    QString folder() const { return dir_.path(); }

    // The properties and volume of the clock's stream while it plays, as
    // `pactl list sink-inputs` shows them; empty when no stream of the
    // clock's is there.
    QString clockStream() const
    {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("-s"), address(), QStringLiteral("list"), QStringLiteral("sink-inputs")});
        pactl.waitForFinished(10000);
        const QString all = QString::fromUtf8(pactl.readAllStandardOutput());
        for (const QString& block : all.split(QStringLiteral("Sink Input #")))
            if (block.contains(QStringLiteral("application.name = \"Ship Clock\"")))
                return block;
        return {};
    }

private:
    QTemporaryDir dir_;
    QString socket_;
    QProcess server_;
    QString error_;
};

// Records the null sink's monitor, mono 16-bit, until stopped.
class Recording {
public:
    bool start(const PulseServer& server)
    {
        rec_.start(QStringLiteral("parec"),
                   {QStringLiteral("-s"), server.address(), QStringLiteral("-d"), QStringLiteral("bells.monitor"),
                    QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRecordRate),
                    QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=50"), QStringLiteral("--raw")});
        if (!rec_.waitForStarted(10000))
            return false;
        // Returns once the monitor delivers: a sound played before that
        // would go unrecorded.
        const QDeadlineTimer deadline(10000);
        while (data_.isEmpty() && !deadline.hasExpired()) {
            rec_.waitForReadyRead(100);
            data_.append(rec_.readAllStandardOutput());
        }
        return !data_.isEmpty();
    }

    // Everything recorded so far, as mono samples.
    std::vector<double> samples()
    {
        rec_.waitForReadyRead(200);
        data_.append(rec_.readAllStandardOutput());
        std::vector<double> out;
        for (qsizetype p = 0; p + 2 <= data_.size(); p += 2)
            out.push_back(qFromLittleEndian<qint16>(data_.constData() + p) / 32768.0);
        return out;
    }

    std::vector<double> stop()
    {
        rec_.terminate();
        rec_.waitForFinished(5000);
        data_.append(rec_.readAllStandardOutput());
        return samples();
    }

    ~Recording()
    {
        if (rec_.state() != QProcess::NotRunning) {
            rec_.kill();
            rec_.waitForFinished(5000);
        }
    }

private:
    QProcess rec_;
    QByteArray data_;
};

}  // namespace bells_test
