// The built-in pictures as Qt decodes them (Qt resources under
// ":/pictures/"). Decoded on demand: sprites keep one shared decoded pixmap
// for every control that shows them, while the photograph is decoded only
// for the one stretch that uses it.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <future>
#include <string>

#include "runtime/picture.h"

namespace rt::qt {

class QtPicture final : public PictureData {
public:
    // A picture file: a resource path (":/pictures/emblem.gif") or any other.
    explicit QtPicture(const QString& path);
    // The built-in picture of this name.
    static Picture load(const std::string& name);
    // The platform's side of a picture the form holds.
    static const QtPicture& of(const Picture& picture) { return static_cast<const QtPicture&>(*picture.data()); }

    const std::string& name() const override { return name_; }
    Size pixelSize() const override { return Size{size_.width(), size_.height()}; }
    void decodeAhead(double devicePixelRatio) const override;

    QString path() const { return path_; }
    // A fresh decode of what the window shows, at the given device pixel
    // ratio (a 2x variant "name@2x.ext" is used where one exists). A decode
    // started ahead at that ratio is taken instead, once.
    QImage decode(double devicePixelRatio = 1.0) const;
    // Whether a decode started ahead has finished and waits to be taken; for
    // checks.
    bool decodedAhead() const;
    // The shared decoded pixmap, made at the first call.
    QPixmap pixmap(double devicePixelRatio = 1.0) const;

private:
    QString path_;
    std::string name_;
    QSize size_;  // first frame, 1x
    mutable QPixmap pixmap_;
    mutable double pixmapRatio_ = 0;
    mutable std::future<QImage> ahead_;
    mutable double aheadRatio_ = 0;
};

// The rectangle of a GIF's first image within its logical screen, or an
// empty rectangle when the data is not a GIF.
QRect gifFirstFrameRect(const QByteArray& data);

}  // namespace rt::qt
