// A window's pixels kept by the X server alone. Qt's backing store keeps a
// window-sized image in the program (33 MB at 3840 x 2160) beside the
// server's copy; here each painted piece goes from a small scratch image
// straight into a window-sized pixmap on the server, which then shows it in
// the window, and shows it again on any expose without a byte sent.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;
class QWindow;

namespace rt::qt {

class XSurface {
public:
    // Paints the pieces (window pixels, none overlapping another) with the
    // painter, in window pixels; its image holds all of them.
    using PaintPieces = std::function<void(QPainter& painter, const std::vector<QRect>& pieces)>;

    // A surface for the window, or nullptr where the window is not on an X
    // display, or its visual does not take Qt's 32-bit RGB pixels as they
    // are, or the server has no room for the pixmap: Qt's backing store is
    // used there instead.
    static std::unique_ptr<XSurface> make(QWindow& window);
    ~XSurface();
    XSurface(const XSurface&) = delete;
    XSurface& operator=(const XSurface&) = delete;

    QSize size() const { return size_; }
    // Paints every rectangle of `region` in pieces of at most `bandLines`
    // lines, sends each into the server's pixmap and then shows the region
    // in the window. Until the pixmap is filled, the pieces go straight into
    // the window instead: a first frame shows without waiting for the
    // server to make and fill a window-sized pixmap first.
    void paint(const QRegion& region, int bandLines, const PaintPieces& paintPieces);
    // Whether the server's pixmap holds the whole window.
    bool filled() const { return filled_; }
    // Paints the whole window into the server's pixmap, once the first
    // frame is shown.
    void fill(int bandLines, const PaintPieces& paintPieces);
    // Shows the region again from the server's pixmap, once filled.
    void show(const QRegion& region);
    // What the server's pixmap holds; for checks.
    QImage read() const;

private:
    XSurface(xcb_connection_t* connection, uint32_t window, uint32_t pixmap, QSize size);
    void paintPieces(const QRegion& region, int bandLines, const PaintPieces& paint, uint32_t drawable);
    // Paints the pieces into one scratch image over their bounding box and
    // sends each.
    void paintGroup(const std::vector<QRect>& pieces, const QRect& box, const PaintPieces& paint,
                    uint32_t drawable);
    void put(const uchar* pixels, QSize size, qsizetype rowBytes, const QPoint& at, uint32_t drawable);

    xcb_connection_t* connection_;
    uint32_t window_;
    uint32_t pixmap_;
    uint32_t putGc_;
    uint32_t showGc_;
    QSize size_;
    size_t maxRequestBytes_;
    bool filled_ = false;
    // Memory reused from one repaint to the next, made larger when asked
    // for more; nothing of it is kept then, so nothing is copied or cleared.
    class Scratch {
    public:
        uchar* at(size_t bytes)
        {
            if (bytes_ < bytes) {
                data_.reset(new uchar[bytes]);
                bytes_ = bytes;
            }
            return data_.get();
        }

    private:
        std::unique_ptr<uchar[]> data_;
        size_t bytes_ = 0;
    };
    Scratch scratch_;  // the pieces' pixels
    Scratch rows_;     // a piece narrower than its group, its rows together
};

}  // namespace rt::qt
