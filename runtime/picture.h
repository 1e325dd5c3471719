// A picture built into the program (a Qt resource). Decoded on demand:
// sprites keep one shared decoded pixmap for every control that shows them,
// while the photograph is decoded only for the one stretch that uses it.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <future>
#include <memory>

namespace rt {

class Picture {
public:
    Picture() = default;
    explicit Picture(const QString& resourcePath);

    bool isNull() const { return !state_; }
    QString path() const;

    // Pixel size of what the window shows: for a GIF, its first frame.
    QSize pixelSize() const;

    // A fresh decode of what the window shows, at the given device pixel
    // ratio (a 2x variant "name@2x.ext" is used where one exists).
    QImage decode(double devicePixelRatio = 1.0) const;
    // Starts that decode on a thread of its own, to overlap whatever the
    // program does meanwhile; the next decode() at that ratio takes its
    // result.
    void decodeAhead(double devicePixelRatio = 1.0) const;
    // Whether a decode started ahead has finished and waits to be taken; for
    // checks.
    bool decodedAhead() const;

    // The shared decoded pixmap, made at the first call.
    QPixmap pixmap(double devicePixelRatio = 1.0) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The ratio pictures are drawn at on a screen of the given device pixel
// ratio: 2 where the twice-sized variants are used, 1 otherwise.
inline double pictureRatio(double devicePixelRatio)
{
    return devicePixelRatio >= 2.0 ? 2.0 : 1.0;
}

// The rectangle of a GIF's first image within its logical screen, or an
// empty rectangle when the data is not a GIF.
QRect gifFirstFrameRect(const QByteArray& data);

}  // namespace rt
