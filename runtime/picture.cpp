/*
 * Reads a picture file and gives it out decoded for a ratio of 1 or 2. The constructor finds only
 * the size; decodeAhead() starts the decoding on another thread, decode() takes that result or
 * does the work itself, and pixmap() keeps the latest one. All of them work on one shared State,
 * so copies of a handle share its cached pixmap and pending decode. A GIF's size and image both
 * follow its first frame's rectangle.
 */
#include "runtime/picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <chrono>

namespace rt {

struct Picture::State {
    QString path;
    QSize size;  // first frame, 1x
    QPixmap pixmap;
    double pixmapRatio = 0;
    std::future<QImage> ahead;
    double aheadRatio = 0;
};

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString variantPath(const QString& path, double ratio)
{
    if (ratio < 2.0)
        return path;
    QFileInfo fi(path);
    const QString twice = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("@2x.")
        + fi.suffix();
    return QFile::exists(twice) ? twice : path;
}

QImage decodeFile(const QString& path)
{
    const QByteArray data = readAll(path);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // The window shows a GIF's first frame alone, at its own size and not
    // at the size of the GIF's logical screen.
    const QRect frame = gifFirstFrameRect(data);
    // A first frame of 30 by 40 at (10, 20) is cut out of the full canvas; for other formats the
    // rectangle is empty and the image stays whole.
    if (!frame.isEmpty() && frame != image.rect())
        image = image.copy(frame);
    return image;
}

quint16 le16(const QByteArray& d, int at)
{
    return quint16(quint8(d[at])) | quint16(quint8(d[at + 1])) << 8;
}

}  // namespace

// Walks the GIF's blocks up to the first image descriptor without decoding; data that is no GIF,
// or is cut short before it, gives an empty rectangle.
QRect gifFirstFrameRect(const QByteArray& d)
{
    if (d.size() < 13 || !d.startsWith("GIF8"))
        return {};
    int at = 13;
    const quint8 packed = quint8(d[10]);
    // The global colour table follows the 13 header bytes: a packed byte of 0xF7 means 256 entries
    // of 3 bytes, so the blocks begin at 781.
    if (packed & 0x80)
        at += 3 * (1 << ((packed & 7) + 1));
    while (at < d.size()) {
        const quint8 tag = quint8(d[at]);
        if (tag == 0x2C) {
            if (at + 9 > d.size())
                return {};
            return QRect(le16(d, at + 1), le16(d, at + 3), le16(d, at + 5), le16(d, at + 7));
        }
        if (tag != 0x21 || at + 2 >= d.size())
            return {};
        at += 2;  // introducer and label, then data sub-blocks
        // Each sub-block is a length byte and that many data bytes; a zero length ends the chain
        // and is stepped over below.
        while (at < d.size() && quint8(d[at]) != 0)
            at += quint8(d[at]) + 1;
        at += 1;
    }
    return {};
}

Picture::Picture(const QString& resourcePath) : state_(std::make_shared<State>())
{
    state_->path = resourcePath;
    const QByteArray data = readAll(resourcePath);
    const QRect frame = gifFirstFrameRect(data);
    if (!frame.isEmpty()) {
        state_->size = frame.size();
    } else {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        state_->size = QImageReader(&buffer).size();
    }
}

QString Picture::path() const
{
    return state_ ? state_->path : QString();
}

QSize Picture::pixelSize() const
{
    return state_ ? state_->size : QSize();
}

namespace {
QImage decodeAt(const QString& resourcePath, double ratio)
{
    const QString path = variantPath(resourcePath, ratio);
    QImage image = decodeFile(path);
    // Only the twice-sized file is marked, so 64 of its pixels are laid out as 32; the plain file
    // used in its place keeps ratio 1.
    if (path != resourcePath)
        image.setDevicePixelRatio(2.0);
    return image;
}
}  // namespace

QImage Picture::decode(double ratio) const
{
    if (!state_)
        return {};
    const double wanted = pictureRatio(ratio);
    // A decode started for the other ratio is left waiting, and this call decodes afresh.
    if (state_->ahead.valid() && state_->aheadRatio == wanted)
        return state_->ahead.get();  // leaves the future empty: taken once
    return decodeAt(state_->path, wanted);
}

void Picture::decodeAhead(double ratio) const
{
    // One decode ahead at a time: until its result is taken, further calls do nothing, even for
    // another ratio.
    if (!state_ || state_->ahead.valid())
        return;
    state_->aheadRatio = pictureRatio(ratio);
    state_->ahead = std::async(std::launch::async, decodeAt, state_->path, state_->aheadRatio);
}

bool Picture::decodedAhead() const
{
    return state_ && state_->ahead.valid()
        && state_->ahead.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

QPixmap Picture::pixmap(double ratio) const
{
    if (!state_)
        return {};
    const double wanted = pictureRatio(ratio);
    // Only one ratio is cached, so switching between two decodes each time; a null pixmap is tried
    // again on the next call.
    if (state_->pixmap.isNull() || state_->pixmapRatio != wanted) {
        state_->pixmap = QPixmap::fromImage(decode(wanted));
        state_->pixmapRatio = wanted;
    }
    return state_->pixmap;
}

}  // namespace rt
