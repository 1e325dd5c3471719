// What the form's window shows, painted with Qt: the back colour, the
// pictures painted on the form, the form's controls over them, all at the
// window's brightness. Every way the window's pixels are sent (the X
// server's copy, Qt's backing store, the miniature) paints with this.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QRegion>

#include <map>
#include <tuple>
#include <vector>

#include "runtime/painted_pictures.h"
#include "runtime/platform.h"
#include "runtime/qt/stretch_tiles.h"
#include "runtime/scene.h"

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
    // Paints each piece (frame pixels, none overlapping another) as paint()
    // paints it alone, with one walk over the scene for all of them: a
    // second's repaint is many small pieces, and walking the scene and
    // setting up the painter for each cost more than their pixels.
    // `keepNewTiles`: the pieces are of a small repaint, whose places come
    // back (the hands' second), and the tiles of a picture stretched as it
    // is painted that they need are kept (StretchTiles); a repaint of much
    // of the window (the first frame, a step of the drift) would fill the
    // tiles' budget with places no second asks for again.
    void paintPieces(QPainter& painter, const std::vector<QRect>& pieces, bool keepNewTiles) const;
    // The back colour and the pictures alone, over rect.
    void paintBackground(QPainter& painter, const QRectF& rect) const;

private:
    // A picture as it is painted again and again: stretched once where
    // that is exact, and the part of the image stretched over the target.
    struct Stretched {
        Picture picture;
        QImage image;
        QRectF source;
        // Where the image is stretched as it is painted, the tiles of that
        // stretch kept for small repaints.
        bool stretchedEachTime = false;
        mutable StretchTiles tiles;
    };
    Stretched stretch(const Picture& picture, const RectF& to) const;
    // Device pixels per window pixel the pictures are stretched to.
    double stretchRatio() const;
    void fillBackColour(QPainter& painter, const QRectF& rect) const;
    void paintControls(QPainter& painter, const QRectF& area) const;
    static void paintControl(QPainter& painter, const SceneItem& item, double dpr);
    // The back colour and the pictures over rect, with the painter's clip
    // set to each band of it in turn.
    void paintBackgroundBands(QPainter& painter, const QRectF& rect) const;
    // The back colour and the pictures over a piece of at most a band's
    // lines, already the painter's clip.
    void paintBackgroundPiece(QPainter& painter, const QRect& piece, bool keepNewTiles) const;
    void dim(QPainter& painter, const QRect& area) const;
    // At a fractional scale: everything laid on whole device pixels.
    void paintOnDevice(QPainter& painter, const QRegion& region) const;
    const QImage& spriteOnDevice(const Picture& picture, const RectF& bounds) const;

    Form& form_;
    PaintedPictures<Stretched> pictures_;
    double deviceRatio_ = 0;
    // The sprites made once at the device's scale, by picture and size.
    mutable std::map<std::tuple<const void*, int, int>, QImage> spritesOnDevice_;
    Colour backColour_ = kWhite;
    int brightness_ = kFullBrightness;
};

}  // namespace rt::qt
