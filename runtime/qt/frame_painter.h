// What the form's window shows, painted with Qt: the back colour, the
// pictures painted on the form, the form's controls over them, all at the
// window's brightness. Every way the window's pixels are sent (the X
// server's copy, Qt's backing store, the miniature) paints with this.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QRegion>

#include "runtime/painted_pictures.h"
#include "runtime/platform.h"

namespace rt::qt {

class FramePainter {
public:
    explicit FramePainter(Form& form) : form_(form) {}

    // Keeps a picture painted on the form over `target` of a frame of the
    // given size.
    void addPicture(const Picture& picture, const RectF& target, Size frame);
    void setBackColour(Colour colour) { backColour_ = colour; }
    void setBrightness(int percent) { brightness_ = percent; }
    int brightness() const { return brightness_; }
    // Device pixels per window pixel of the pictures painted: 2 where their
    // 2x variants are used.
    double ratio() const;
    // Device pixels per window pixel of what is painted into, where that is
    // not the pictures' ratio (a fractional scale: 1.5 with the 2x
    // pictures); 0, the default, where it is. The pictures kept stretched
    // are stretched again to it.
    void setDeviceRatio(double deviceRatio);

    // Paints the region, in frame pixels.
    void paint(QPainter& painter, const QRegion& region) const;
    // The back colour and the pictures alone, over rect.
    void paintBackground(QPainter& painter, const QRectF& rect) const;

private:
    // A picture as it is painted again and again: stretched once where
    // that is exact, and the part of the image stretched over the target.
    struct Stretched {
        Picture picture;
        QImage image;
        QRectF source;
    };
    Stretched stretch(const Picture& picture, const RectF& to) const;
    void paintControls(QPainter& painter, const QRectF& area) const;
    void dim(QPainter& painter, const QRect& area) const;

    Form& form_;
    PaintedPictures<Stretched> pictures_;
    double deviceRatio_ = 0;
    Colour backColour_ = kWhite;
    int brightness_ = kFullBrightness;
};

}  // namespace rt::qt
