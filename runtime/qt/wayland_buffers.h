// A surface's pixels in shared memory: two buffers, made at the surface's
// size and reused. A repaint goes into the one the compositor is not
// reading: the last one shown where the compositor has let it go, so that
// only what changed is painted, else the other, which first takes from the
// last one shown what changed since it was shown itself (a copy, not a
// paint). The second buffer is made only once the compositor keeps the
// first while the next repaint comes.
// A scale may be a fraction (in 120ths, as Wayland gives it): the buffers
// are then the surface's size times the scale, rounded, and what is painted
// is widened to whole device pixels, so that a repaint of a part comes out
// as the same part of a repaint of the whole.
#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>

#include <array>
#include <functional>
#include <memory>

struct wl_buffer;
struct wl_shm;

namespace rt::qt {

class WaylandBuffers {
public:
    // Paints `region` (surface coordinates) of the image, whose device pixel
    // ratio is the surface's scale.
    using PaintRegion = std::function<void(QImage& image, const QRegion& region)>;

    // The 120ths of a device pixel in a surface pixel, as Wayland counts a
    // fractional scale: 120 is 1x, 180 is 1.5x, 240 is 2x.
    static constexpr int kWhole = 120;

    // Buffers of `size` surface pixels at `scale120` 120ths of a device
    // pixel each way.
    WaylandBuffers(wl_shm* shm, QSize size, int scale120);
    ~WaylandBuffers();
    WaylandBuffers(const WaylandBuffers&) = delete;
    WaylandBuffers& operator=(const WaylandBuffers&) = delete;

    QSize size() const { return size_; }
    // The buffers' size in device pixels.
    QSize deviceSize() const { return device_; }
    // The smallest region that holds `region` and whose edges fall on whole
    // device pixels, within the surface.
    QRegion aligned(const QRegion& region) const;
    // Brings a free buffer up to date with `changed` painted in, and returns
    // it for the surface to show; nullptr when both are held by the
    // compositor (or no memory can be had): then `changed` is kept for the
    // next call, made once one is let go (onReleased).
    wl_buffer* paint(const QRegion& changed, const PaintRegion& paintRegion);
    // Called when the compositor lets a buffer go.
    void onReleased(std::function<void()> released) { released_ = std::move(released); }
    // What the last buffer shown holds; for checks.
    QImage shown() const;

    void released(wl_buffer* buffer);

private:
    struct Buffer;
    Buffer* make();
    void copy(const Buffer& from, Buffer& to, const QRegion& region) const;
    QRect toDevice(const QRect& r) const;

    wl_shm* shm_;
    QSize size_;
    int scale120_;
    QSize device_;
    int grid_;  // surface pixels between the lines that fall on whole device pixels
    std::array<std::unique_ptr<Buffer>, 2> buffers_;
    Buffer* last_ = nullptr;  // the last one shown
    QRegion waiting_;         // changes no buffer could take yet
    std::function<void()> released_;
};

}  // namespace rt::qt
