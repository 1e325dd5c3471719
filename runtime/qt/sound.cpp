#include "runtime/qt/sound.h"

#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <QtEndian>

#include <cstring>
#include <mutex>

namespace rt {

namespace {

constexpr quint16 kPcmFormat = 1;
constexpr quint16 kPcmBits = 16;
// How long the end of the program waits for the player's thread; a thread
// stuck on a stalled sound server is left behind rather than waited for.
constexpr unsigned long kShutdownWaitMs = 2000;

// Plays one request at a time on the player's thread. QSoundEffect has
// traps of its own, each met here: its sample cache keeps a file that once
// failed to load as failed, even after the file appears, so a file is
// checked before it is asked for; it crashes when its source is changed from
// inside one of its own signals, so each request gets a new effect, made
// outside any of them; and its first contact with a stopped server blocks
// for long, which only this thread sees.
class SoundWorker final : public QObject {
public:
    void request(const QString& path)
    {
        {
            std::lock_guard lock(mutex_);
            pending_ = path;
            if (queued_)
                return;
            queued_ = true;
        }
        QMetaObject::invokeMethod(this, [this] { playPending(); }, Qt::QueuedConnection);
    }

private:
    void playPending()
    {
        QString path;
        {
            std::lock_guard lock(mutex_);
            path = pending_;
            queued_ = false;
        }
        effect_.reset();  // stops the sound still playing
        if (!isPlayableWave(path))
            return;
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(path));
        effect_->play();
    }

    std::mutex mutex_;
    QString pending_;
    bool queued_ = false;
    std::unique_ptr<QSoundEffect> effect_;
};

class ThreadedSoundPlayer final : public SoundPlayer {
public:
    ThreadedSoundPlayer()
    {
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("sound"));
        worker_ = new SoundWorker;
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

    void play(const std::string& path) override { worker_->request(QString::fromStdString(path)); }

private:
    QThread* thread_;
    SoundWorker* worker_;
};

quint16 le16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 le32(const char* p) { return qFromLittleEndian<quint32>(p); }

}  // namespace

bool isPlayableWave(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || info.size() == 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char riff[12];
    if (file.read(riff, 12) != 12 || memcmp(riff, "RIFF", 4) != 0 || memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    bool pcm16 = false;
    char chunk[8];
    while (file.read(chunk, 8) == 8) {
        const quint32 size = le32(chunk + 4);
        if (memcmp(chunk, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || file.read(fmt, 16) != 16)
                return false;
            pcm16 = le16(fmt) == kPcmFormat && le16(fmt + 2) > 0 && le32(fmt + 4) > 0 && le16(fmt + 14) == kPcmBits;
            if (!pcm16)
                return false;
            file.seek(file.pos() + (size - 16) + (size & 1));
        } else if (memcmp(chunk, "data", 4) == 0) {
            return pcm16 && size > 0 && file.size() - file.pos() > 0;
        } else if (!file.seek(file.pos() + size + (size & 1))) {
            return false;
        }
    }
    return false;
}

std::unique_ptr<SoundPlayer> makeSystemSoundPlayer()
{
    return std::make_unique<ThreadedSoundPlayer>();
}

}  // namespace rt
