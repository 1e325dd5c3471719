/*
 * Decodes picture files through Qt, cuts GIFs to their first frame, prefers a 2x file on dense
 * screens, and keeps one pixmap and at most one decode running ahead. The constructor only
 * measures the picture. decode() takes the result made ahead when its ratio fits and otherwise
 * decodes on the spot, and pixmap() keeps what decode() gave. The kept state changes in const
 * methods without a lock, so calls on one picture must come from one thread.
 */
#include "runtime/qt/picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <chrono>

namespace rt::qt {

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
    if (!frame.isEmpty() && frame != image.rect())
        image = image.copy(frame);
    return image;
}

// Low byte first: 0x40 0x01 gives 0x0140, or 320. The casts stop a signed char from spreading its
// sign, and the caller checks that both bytes exist.
quint16 le16(const QByteArray& d, int at)
{
    return quint16(quint8(d[at])) | quint16(quint8(d[at + 1])) << 8;
}

}  // namespace

QRect gifFirstFrameRect(const QByteArray& d)
{
    if (d.size() < 13 || !d.startsWith("GIF8"))
        return {};
    // The header and screen descriptor take 13 bytes, and a global colour table may follow. A
    // packed byte of 0xF7 means 256 colours of 3 bytes, so the first block is at 781.
    int at = 13;
    const quint8 packed = quint8(d[10]);
    if (packed & 0x80)
        at += 3 * (1 << ((packed & 7) + 1));
    while (at < d.size()) {
        const quint8 tag = quint8(d[at]);
        if (tag == 0x2C) {
            if (at + 9 > d.size())
                return {};
            return QRect(le16(d, at + 1), le16(d, at + 3), le16(d, at + 5), le16(d, at + 7));
        }
        // Only extension blocks are stepped over; the trailer or an unknown byte ends the search
        // with an empty rectangle.
        if (tag != 0x21 || at + 2 >= d.size())
            return {};
        at += 2;  // introducer and label, then data sub-blocks
        // Each sub-block is a length byte and that many bytes. A length of 0 closes the chain, and
        // the step after the loop passes it.
        while (at < d.size() && quint8(d[at]) != 0)
            at += quint8(d[at]) + 1;
        at += 1;
    }
    return {};
}

QtPicture::QtPicture(const QString& path) : path_(path), name_(QFileInfo(path).fileName().toStdString())
{
    const QByteArray data = readAll(path);
    const QRect frame = gifFirstFrameRect(data);
    if (!frame.isEmpty()) {
        size_ = frame.size();
    } else {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        size_ = QImageReader(&buffer).size();
    }
}

Picture QtPicture::load(const std::string& name)
{
    return Picture(std::make_shared<QtPicture>(QStringLiteral(":/pictures/") + QString::fromStdString(name)));
}

namespace {
QImage decodeAt(const QString& path, double ratio)
{
    const QString variant = variantPath(path, ratio);
    QImage image = decodeFile(variant);
    // Marking the variant as 2x keeps its logical size that of the plain picture; a plain file
    // keeps ratio 1 even on a dense screen.
    if (variant != path)
        image.setDevicePixelRatio(2.0);
    return image;
}
}  // namespace

QImage QtPicture::decode(double ratio) const
{
    const double wanted = pictureRatio(ratio);
    // get() waits if the worker is still busy. A decode made ahead for another ratio is left where
    // it is.
    if (ahead_.valid() && aheadRatio_ == wanted)
        return ahead_.get();  // leaves the future empty: taken once
    return decodeAt(path_, wanted);
}

void QtPicture::decodeAhead(double ratio) const
{
    // One decode ahead at a time: until it is taken, further requests are ignored, whatever their
    // ratio.
    if (ahead_.valid())
        return;
    aheadRatio_ = pictureRatio(ratio);
    // The worker has its own copies of path and ratio and makes a QImage, which unlike a QPixmap
    // may be made off the GUI thread. Destroying the picture waits for it to finish.
    ahead_ = std::async(std::launch::async, decodeAt, path_, aheadRatio_);
}

bool QtPicture::decodedAhead() const
{
    return ahead_.valid() && ahead_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

QPixmap QtPicture::pixmap(double ratio) const
{
    const double wanted = pictureRatio(ratio);
    // Only one ratio is kept, so callers alternating between two would decode each time.
    if (pixmap_.isNull() || pixmapRatio_ != wanted) {
        pixmap_ = QPixmap::fromImage(decode(wanted));
        pixmapRatio_ = wanted;
    }
    return pixmap_;
}

}  // namespace rt::qt
