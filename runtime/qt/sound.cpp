#include "runtime/qt/sound.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <canberra.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

#include "runtime/wave_header.h"

namespace rt::qt {

namespace {

// How long the end of the program waits for the player's thread; a thread
// stuck on a stalled sound server is left behind rather than waited for.
constexpr unsigned long kShutdownWaitMs = 2000;

// What the desktop's mixer shows for the clock's sounds. The role "event"
// is the one the desktop ties to its system-sounds volume and mute.
constexpr const char* kApplicationName = "Ship Clock";
constexpr const char* kApplicationId = "org.shipclock.ShipClock";
constexpr const char* kIconName = "shipclock";
constexpr const char* kRole = "event";
// The sound library's driver: PulseAudio's protocol, which PipeWire speaks
// too. Its other drivers would bypass the server and the names above.
constexpr const char* kDriver = "pulse";

class SoundWorker;

// The way back from the sound library, which says on a thread of its own
// when a sound has played to its end, to the worker that may want to play
// it again. The worker cuts it when it goes; the link itself is never
// freed, since the library may still hold it and may still call.
class EndLink {
public:
    explicit EndLink(SoundWorker* worker) : worker_(worker) {}
    void ended(uint32_t id);
    void cut()
    {
        std::lock_guard lock(mutex_);
        worker_ = nullptr;
    }

private:
    std::mutex mutex_;
    SoundWorker* worker_;
};

void soundEnded(ca_context*, uint32_t id, int error, void* link)
{
    if (error == CA_SUCCESS)
        static_cast<EndLink*>(link)->ended(id);
}

// The sound library reads its volume property back with strtod() under the
// process's numeric locale, which the application set from the user's
// environment: "-18.061800" is no number where a comma is the decimal sign,
// and the library then refuses the whole request. So the text is written by
// the C library under that same locale, which reads back whatever it is.
QByteArray decibelsText(double decibels)
{
    char text[32];
    std::snprintf(text, sizeof text, "%f", decibels);
    return text;
}

// Why a bell was not heard, told on standard error once per kind of failure
// in the whole run (whichever player met it): a broken setup shows there,
// and a clock that strikes every half hour does not fill a log with the
// same line.
void reportFailure(const char* stage, int result, const QString& path)
{
    static std::mutex mutex;
    static std::set<std::pair<const char*, int>> told;
    {
        std::lock_guard lock(mutex);
        if (!told.emplace(stage, result).second)
            return;
    }
    std::fprintf(stderr, "shipclock: the bell %s was not played: %s: %s\n", qPrintable(path), stage,
                 ca_strerror(result));
    std::fflush(stderr);
}

// One connection of the sound library to the server, used on the player's
// thread only. Opening it waits for the server, which is why it lives there.
class EventSounds {
public:
    ~EventSounds() { close(); }

    // Plays the file and returns once the server has taken the stream; the
    // link hears of its end under `id`. A connection that the server
    // dropped (it restarted, or was not there yet) is opened anew, once.
    void play(const QString& path, const QString& name, int volumePercent, uint32_t id, EndLink* link)
    {
        int result = CA_SUCCESS;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!context_) {
                result = open();
                if (result != CA_SUCCESS) {
                    reportFailure("no connection to the sound server", result, path);
                    return;
                }
            }
            ca_context_cancel(context_, playingId_);  // stops the sound still playing
            playingId_ = id;
            result = playOnce(path, name, volumePercent, link);
            if (!lostTheServer(result))
                break;
            close();
        }
        if (result != CA_SUCCESS)
            reportFailure("the sound server refused it", result, path);
    }

private:
    static bool lostTheServer(int result)
    {
        return result == CA_ERROR_DISCONNECTED || result == CA_ERROR_STATE || result == CA_ERROR_DESTROYED ||
               result == CA_ERROR_NODRIVER || result == CA_ERROR_SYSTEM;
    }

    int open()
    {
        if (const int result = ca_context_create(&context_); result != CA_SUCCESS) {
            context_ = nullptr;
            return result;
        }
        ca_context_set_driver(context_, kDriver);
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, kApplicationName, CA_PROP_APPLICATION_ID,
                                kApplicationId, CA_PROP_APPLICATION_ICON_NAME, kIconName, nullptr);
        if (const int result = ca_context_open(context_); result != CA_SUCCESS) {
            close();
            return result;
        }
        return CA_SUCCESS;
    }

    void close()
    {
        if (context_)
            ca_context_destroy(context_);
        context_ = nullptr;
    }

    int playOnce(const QString& path, const QString& name, int volumePercent, EndLink* link)
    {
        ca_proplist* props = nullptr;
        if (ca_proplist_create(&props) != CA_SUCCESS)
            return CA_ERROR_OOM;
        const QByteArray file = QFile::encodeName(path);
        const QByteArray title = name.toUtf8();
        const QByteArray decibels = decibelsText(volumeDecibels(volumePercent));
        ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, file.constData());
        ca_proplist_sets(props, CA_PROP_MEDIA_NAME, title.constData());
        ca_proplist_sets(props, CA_PROP_MEDIA_ROLE, kRole);
        ca_proplist_sets(props, CA_PROP_CANBERRA_VOLUME, decibels.constData());
        // Streamed from the file each time: a bell every half hour gains
        // nothing from a copy kept in the server, and a replaced file is
        // heard at once.
        ca_proplist_sets(props, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
        const int result = ca_context_play_full(context_, playingId_, props, &soundEnded, link);
        ca_proplist_destroy(props);
        return result;
    }

    ca_context* context_ = nullptr;
    uint32_t playingId_ = 0;
};

// Plays one request at a time on the player's thread. Requests that come
// while the thread is busy (a stalled server holds it) collapse into the
// latest one. A file is checked before it is handed over, so that a missing
// or broken one never reaches the server. A request to play a sound more
// than once plays it again as soon as the server says it has ended; each
// request has an id of its own, so that word of an older one's end is let
// go.
class SoundWorker final : public QObject {
public:
    explicit SoundWorker(int volumePercent) : volumePercent_(volumePercent), link_(new EndLink(this)) {}
    ~SoundWorker() override { link_->cut(); }

    void request(const QString& path, const QString& name, int times)
    {
        {
            std::lock_guard lock(mutex_);
            pending_ = {path, name, times};
            if (queued_)
                return;
            queued_ = true;
        }
        QMetaObject::invokeMethod(this, [this] { playPending(); }, Qt::QueuedConnection);
    }

    // From the sound library's thread.
    void ended(uint32_t id)
    {
        QMetaObject::invokeMethod(this, [this, id] { playAgain(id); }, Qt::QueuedConnection);
    }

private:
    struct Request {
        QString path;
        QString name;
        int times = 1;
    };

    void playPending()
    {
        {
            std::lock_guard lock(mutex_);
            playing_ = pending_;
            queued_ = false;
        }
        ++id_;
        if (volumePercent_ <= 0 || !isPlayableWave(playing_.path)) {
            playing_.times = 0;
            return;
        }
        sounds_.play(playing_.path, playing_.name, volumePercent_, id_, link_);
    }

    void playAgain(uint32_t id)
    {
        if (id != id_ || --playing_.times <= 0)
            return;
        sounds_.play(playing_.path, playing_.name, volumePercent_, id_, link_);
    }

    const int volumePercent_;
    std::mutex mutex_;
    Request pending_;
    bool queued_ = false;
    Request playing_;  // on the player's thread alone, with what is left of its times
    uint32_t id_ = 0;
    EndLink* link_;
    EventSounds sounds_;
};

void EndLink::ended(uint32_t id)
{
    std::lock_guard lock(mutex_);
    if (worker_)
        worker_->ended(id);
}

class ThreadedSoundPlayer final : public SoundPlayer {
public:
    explicit ThreadedSoundPlayer(int volumePercent)
    {
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("sound"));
        worker_ = new SoundWorker(volumePercent);
        worker_->moveToThread(thread_);
        QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
        thread_->start();
    }

    ~ThreadedSoundPlayer() override
    {
        thread_->quit();
        if (thread_->wait(kShutdownWaitMs))
            delete thread_;
        // else: the thread is stuck in the sound library; the process is
        // ending, and waiting on it would only hold the exit up.
    }

protected:
    void start(const std::string& path, const std::string& name, int times) override
    {
        worker_->request(QString::fromStdString(path), QString::fromStdString(name), times);
    }

private:
    QThread* thread_;
    SoundWorker* worker_;
};

}  // namespace

bool isPlayableWave(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || info.size() == 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(qint64(kWaveHeaderBytes));
    const auto header = readWaveHeader(std::string_view(head.constData(), size_t(head.size())), uint64_t(file.size()));
    return header && isPlayablePcm16(*header);
}

double volumeDecibels(int volumePercent)
{
    const int percent = std::clamp(volumePercent, 0, 100);
    return pa_sw_volume_to_dB(pa_volume_t(std::lround(double(PA_VOLUME_NORM) * percent / 100)));
}

std::unique_ptr<SoundPlayer> makeSystemSoundPlayer(int volumePercent)
{
    return std::make_unique<ThreadedSoundPlayer>(volumePercent);
}

}  // namespace rt::qt
