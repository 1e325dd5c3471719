#include "runtime/qt/wayland_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

namespace rt::qt {

struct WaylandBuffers::Buffer {
    wl_buffer* buffer = nullptr;
    void* data = nullptr;
    size_t bytes = 0;
    QImage image;     // over data
    bool held = false;     // by the compositor, since shown
    QRegion lacks;         // what changed since this one was last brought up to date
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

WaylandBuffers::WaylandBuffers(wl_shm* shm, QSize size, int scale) : shm_(shm), size_(size), scale_(scale) {}

WaylandBuffers::~WaylandBuffers() = default;

WaylandBuffers::Buffer* WaylandBuffers::make()
{
    const QSize device = size_ * scale_;
    const int stride = device.width() * 4;
    const size_t bytes = size_t(stride) * size_t(device.height());
    const int fd = ::memfd_create("shipclock-buffer", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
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
    wl_buffer_add_listener(b->buffer, &kBuffer, this);
    b->image = QImage(static_cast<uchar*>(data), device.width(), device.height(), stride, QImage::Format_RGB32);
    b->image.setDevicePixelRatio(scale_);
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
    const QRect whole(QPoint(0, 0), size_);
    const QRegion region = (waiting_ | changed) & whole;
    Buffer* target = nullptr;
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
    if (target != last_ && last_)
        copy(*last_, *target, target->lacks - region);
    else
        toPaint |= target->lacks;
    if (!toPaint.isEmpty())
        paintRegion(target->image, toPaint);
    target->lacks = QRegion();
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
        const QRect device(r.topLeft() * scale_, r.size() * scale_);
        for (int y = device.top(); y <= device.bottom(); ++y)
            std::memcpy(to.image.scanLine(y) + device.left() * 4,
                        static_cast<const uchar*>(from.data) + size_t(y) * size_t(stride) + size_t(device.left()) * 4,
                        size_t(device.width()) * 4);
    }
}

void WaylandBuffers::released(wl_buffer* buffer)
{
    for (auto& b : buffers_)
        if (b && b->buffer == buffer)
            b->held = false;
    if (!waiting_.isEmpty() && released_)
        released_();
}

QImage WaylandBuffers::shown() const
{
    return last_ ? last_->image.copy() : QImage();
}

}  // namespace rt::qt
