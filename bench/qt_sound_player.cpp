#include "qt_sound_player.h"

#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include <mutex>

#include "runtime/qt/sound.h"

namespace {

// One request at a time on the player's thread; each request gets a new
// effect, since QSoundEffect crashes when its source changes inside one of
// its own signals, and keeps a file that once failed to load as failed.
class Worker final : public QObject {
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
        effect_.reset();
        if (!rt::qt::isPlayableWave(path))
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

class QtPlayer final : public rt::SoundPlayer {
public:
    QtPlayer()
    {
        thread_.setObjectName(QStringLiteral("sound"));
        worker_ = new Worker;
        worker_->moveToThread(&thread_);
        QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
        thread_.start();
    }
    ~QtPlayer() override
    {
        thread_.quit();
        thread_.wait(2000);
    }

protected:
    // The figures compare single bells: repeats are not this peer's business.
    void start(const std::string& path, const std::string&, int) override
    {
        worker_->request(QString::fromStdString(path));
    }

private:
    QThread thread_;
    Worker* worker_;
};

}  // namespace

std::unique_ptr<rt::SoundPlayer> makeQtSoundPlayer()
{
    return std::make_unique<QtPlayer>();
}
