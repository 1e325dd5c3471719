/*
 * Keeps up to two shared-memory images of a surface and picks one the compositor is not holding
 * for each repaint. Each buffer carries the region it lacks, so paint() can copy that from the
 * last one shown and paint just the change. A change that finds no buffer waits in waiting_, and
 * released() then prompts the owner to call paint() again.
 */
#include "runtime/qt/wayland_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#include <numeric>

namespace rt::qt {

struct WaylandBuffers::Buffer {
    wl_buffer* buffer = nullptr;
    void* data = nullptr;
    size_t bytes = 0;
    QImage image;     // over data
    bool held = false;     // by the compositor, since shown
    QRegion lacks;         // what changed since this one was last brought up to date
    // QImage does not own the memory it is laid over, so the mapping is released here.
    ~Buffer()
    {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (data)
            ::munmap(data, bytes);
    }
};

namespace {

void onRelease(void* data, wl_buffer* buffer)
{
    static_cast<WaylandBuffers*>(data)->released(buffer);
}

const wl_buffer_listener kBuffer = {onRelease};

}  // namespace

namespace {

// A length in surface pixels at a scale in 120ths, in device pixels,
// rounded half away from zero (lengths are never negative here).
int scaled(int length, int scale120)
{
    // Adding half of kWhole before dividing rounds to nearest: 3 at 150 gives (450 + 60) / 120 =
    // 4, for 3.75. The product is taken in 64 bits so that it cannot overflow.
    return int((int64_t(length) * scale120 + WaylandBuffers::kWhole / 2) / WaylandBuffers::kWhole);
}

}  // namespace

WaylandBuffers::WaylandBuffers(wl_shm* shm, QSize size, int scale120)
    : shm_(shm),
      size_(size),
      scale120_(scale120),
      device_(scaled(size.width(), scale120), scaled(size.height(), scale120)),
      // Every multiple of kWhole / gcd surface pixels is a whole number of
      // device pixels: 1 at whole scales, 2 at 1.5, 4 at 1.25.
      grid_(kWhole / std::gcd(scale120, kWhole))
{
}

WaylandBuffers::~WaylandBuffers() = default;

WaylandBuffers::Buffer* WaylandBuffers::make()
{
    const QSize device = device_;
    const int stride = device.width() * 4;
    const size_t bytes = size_t(stride) * size_t(device.height());
    const int fd = ::memfd_create("shipclock-buffer", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // A new memfd has no length; it must be given one before its pages can be used.
    if (::ftruncate(fd, off_t(bytes)) < 0) {
        ::close(fd);
        return nullptr;
    }
    void* data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    auto b = std::make_unique<Buffer>();
    b->data = data;
    b->bytes = bytes;
    // The pool goes at once: the buffer keeps the memory it needs.
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, int32_t(bytes));
    // Qt's RGB32 is 0x00RRGGBB in the machine's order, as XRGB8888 is.
    b->buffer = wl_shm_pool_create_buffer(pool, 0, device.width(), device.height(), stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    // The listener keeps this object's address, one reason it must not be copied.
    wl_buffer_add_listener(b->buffer, &kBuffer, this);
    b->image = QImage(static_cast<uchar*>(data), device.width(), device.height(), stride, QImage::Format_RGB32);
    b->image.setDevicePixelRatio(double(scale120_) / kWhole);
    // A new buffer lacks everything, so its first use fills the whole surface, whatever region was
    // asked for.
    b->lacks = QRect(QPoint(0, 0), size_);
    for (auto& slot : buffers_)
        if (!slot) {
            slot = std::move(b);
            return slot.get();
        }
    return nullptr;
}

wl_buffer* WaylandBuffers::paint(const QRegion& changed, const PaintRegion& paintRegion)
{
    // Changes left over from calls that found no buffer are joined in here, so none is lost.
    const QRegion region = aligned(waiting_ | changed);
    Buffer* target = nullptr;
    // The last one shown is preferred: it lacks nothing, so no copying is needed.
    if (last_ && !last_->held)
        target = last_;
    for (auto& b : buffers_)
        if (!target && b && b.get() != last_ && !b->held)
            target = b.get();
    if (!target && !(buffers_[0] && buffers_[1]))
        target = make();
    if (!target) {
        waiting_ = region;
        return nullptr;
    }
    waiting_ = QRegion();
    // What the target lacks comes from the last one shown, which has it.
    QRegion toPaint = region;
    // What is about to be painted is left out of the copy. Reading last_ is allowed even while the
    // compositor holds it; only writing is not.
    if (target != last_ && last_)
        copy(*last_, *target, target->lacks - region);
    else
        toPaint |= target->lacks;
    if (!toPaint.isEmpty())
        paintRegion(target->image, toPaint);
    target->lacks = QRegion();
    // The other buffer falls behind by this region, added to what it lacked already; a later
    // paint() into it makes that up.
    for (auto& b : buffers_)
        if (b && b.get() != target)
            b->lacks |= region;
    target->held = true;
    last_ = target;
    return target->buffer;
}

void WaylandBuffers::copy(const Buffer& from, Buffer& to, const QRegion& region) const
{
    const int stride = from.image.bytesPerLine();
    for (const QRect& r : region) {
        const QRect device = toDevice(r);
        for (int y = device.top(); y <= device.bottom(); ++y)
            std::memcpy(to.image.scanLine(y) + device.left() * 4,
                        static_cast<const uchar*>(from.data) + size_t(y) * size_t(stride) + size_t(device.left()) * 4,
                        size_t(device.width()) * 4);
    }
}

QRect WaylandBuffers::toDevice(const QRect& r) const
{
    // Both edges are scaled, not the width, so neighbouring rectangles meet without gap or
    // overlap. At 1.5x, a left of 2 and a width of 2 give edges 3 and 6.
    const int left = scaled(r.left(), scale120_), top = scaled(r.top(), scale120_);
    return QRect(left, top, scaled(r.right() + 1, scale120_) - left, scaled(r.bottom() + 1, scale120_) - top) &
           QRect(QPoint(0, 0), device_);
}

QRegion WaylandBuffers::aligned(const QRegion& region) const
{
    const QRect whole(QPoint(0, 0), size_);
    if (grid_ == 1)
        return region & whole;
    const auto down = [this](int v) { return v / grid_ * grid_; };
    const auto up = [this](int v) { return (v + grid_ - 1) / grid_ * grid_; };
    QRegion widened;
    // Clipping first keeps coordinates from being negative, where the division would round the
    // wrong way. With a grid of 4, columns 3 to 5 widen to 0 to 7.
    for (const QRect& r : region & whole)
        widened |= QRect(QPoint(down(r.left()), down(r.top())), QPoint(up(r.right() + 1) - 1, up(r.bottom() + 1) - 1));
    return widened & whole;
}

void WaylandBuffers::released(wl_buffer* buffer)
{
    for (auto& b : buffers_)
        if (b && b->buffer == buffer)
            b->held = false;
    // The owner is called only when a change is waiting; otherwise the buffer is simply free for
    // the next paint().
    if (!waiting_.isEmpty() && released_)
        released_();
}

QImage WaylandBuffers::shown() const
{
    // A deep copy, since the image lies over memory that later repaints write to.
    return last_ ? last_->image.copy() : QImage();
}

}  // namespace rt::qt
