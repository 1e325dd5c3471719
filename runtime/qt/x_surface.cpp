#include "runtime/qt/x_surface.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace rt::qt {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// The depth 24 and 32-bit pixel layout Qt's Format_RGB32 has in memory:
// 0x00RRGGBB in the machine's own byte order.
constexpr uint8_t kDepth = 24;
constexpr uint8_t kBitsPerPixel = 32;
constexpr uint32_t kRedMask = 0xff0000;
constexpr uint32_t kGreenMask = 0x00ff00;
constexpr uint32_t kBlueMask = 0x0000ff;
// The scratch image's most pixels (1 MB), unless one piece alone needs
// more: a full-width band of 64 lines at 3840 x 2160 fits.
constexpr qint64 kScratchPixels = 1 << 18;
// PutImage's own fields before its pixels.
constexpr size_t kPutImageHeaderBytes = 24;
constexpr uint8_t kMachineByteOrder =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;

// Whether pixels of Format_RGB32 can be put into a window of this visual
// as they are.
bool takesRgb32(const xcb_setup_t* setup, xcb_visualid_t visual)
{
    if (setup->image_byte_order != kMachineByteOrder)
        return false;
    bool formatFits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == kDepth)
            formatFits = f.data->bits_per_pixel == kBitsPerPixel && kBitsPerPixel % f.data->scanline_pad == 0;
    if (!formatFits)
        return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return d.data->depth == kDepth && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == kRedMask && v.data->green_mask == kGreenMask &&
                           v.data->blue_mask == kBlueMask;
    return false;
}

}  // namespace

std::unique_ptr<XSurface> XSurface::make(QWindow& window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    const QSize size = window.size();
    // Qt's offscreen platform answers for the X11 interface without a
    // connection; a scaled window is painted at another size than it has.
    if (!c || size.isEmpty() || window.devicePixelRatio() != 1.0)
        return nullptr;
    const xcb_window_t id = xcb_window_t(window.winId());
    const auto attributes = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    if (!attributes || !takesRgb32(xcb_get_setup(c), attributes->visual))
        return nullptr;
    const uint32_t pixmap = xcb_generate_id(c);
    const auto made = owned(xcb_request_check(
        c, xcb_create_pixmap_checked(c, kDepth, pixmap, id, uint16_t(size.width()), uint16_t(size.height()))));
    if (made)
        return nullptr;  // no room on the server
    return std::unique_ptr<XSurface>(new XSurface(c, id, pixmap, size));
}

// Two graphics contexts: one puts pixels into the pixmap unclipped, the
// other shows them in the window clipped to what changed.
XSurface::XSurface(xcb_connection_t* connection, uint32_t window, uint32_t pixmap, QSize size)
    : connection_(connection),
      window_(window),
      pixmap_(pixmap),
      putGc_(xcb_generate_id(connection)),
      showGc_(xcb_generate_id(connection)),
      size_(size),
      maxRequestBytes_(size_t(xcb_get_maximum_request_length(connection)) * 4)
{
    const uint32_t noExposures = 0;
    xcb_create_gc(connection_, putGc_, pixmap_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_create_gc(connection_, showGc_, pixmap_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

XSurface::~XSurface()
{
    // The connection goes with the application.
    if (!qGuiApp)
        return;
    xcb_free_gc(connection_, putGc_);
    xcb_free_gc(connection_, showGc_);
    xcb_free_pixmap(connection_, pixmap_);
    xcb_flush(connection_);
}

void XSurface::paint(const QRegion& region, int bandLines, const PaintPieces& paint)
{
    if (!filled_) {
        paintPieces(region, bandLines, paint, window_);
        xcb_flush(connection_);
        return;
    }
    paintPieces(region, bandLines, paint, pixmap_);
    show(region);
}

void XSurface::fill(int bandLines, const PaintPieces& paint)
{
    paintPieces(QRect(QPoint(0, 0), size_), bandLines, paint, pixmap_);
    xcb_flush(connection_);
    filled_ = true;
}

// Pieces of at most `bandLines` lines, painted in groups whose bounding box
// fits the scratch image: one painter for many pieces, and never a
// window-sized image.
void XSurface::paintPieces(const QRegion& region, int bandLines, const PaintPieces& paint, uint32_t drawable)
{
    std::vector<QRect> group;
    QRect box;
    for (const QRect& rect : region) {
        for (int y = rect.top(); y <= rect.bottom(); y += bandLines) {
            const QRect piece(rect.left(), y, rect.width(), std::min(bandLines, rect.bottom() + 1 - y));
            const QRect grown = box | piece;
            if (!group.empty() && qint64(grown.width()) * grown.height() > kScratchPixels) {
                paintGroup(group, box, paint, drawable);
                group.clear();
                box = piece;
            } else {
                box = grown;
            }
            group.push_back(piece);
        }
    }
    if (!group.empty())
        paintGroup(group, box, paint, drawable);
}

void XSurface::paintGroup(const std::vector<QRect>& pieces, const QRect& box, const PaintPieces& paint,
                          uint32_t drawable)
{
    const qsizetype rowBytes = qsizetype(box.width()) * 4;
    const size_t bytes = size_t(rowBytes) * size_t(box.height());
    QImage image(scratch_.at(bytes), box.width(), box.height(), rowBytes, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.translate(-box.topLeft());
        paint(painter, pieces);
    }
    for (const QRect& piece : pieces) {
        const QRect in = piece.translated(-box.topLeft());
        const uchar* first = image.constScanLine(in.top()) + qsizetype(in.left()) * 4;
        if (in.width() == box.width()) {
            put(first, in.size(), rowBytes, piece.topLeft(), drawable);
            continue;
        }
        // PutImage takes rows one after the other.
        const qsizetype pieceRowBytes = qsizetype(in.width()) * 4;
        const size_t pieceBytes = size_t(pieceRowBytes) * size_t(in.height());
        uchar* together = rows_.at(pieceBytes);
        for (int row = 0; row < in.height(); ++row)
            std::memcpy(together + qsizetype(row) * pieceRowBytes, first + qsizetype(row) * rowBytes,
                        size_t(pieceRowBytes));
        put(together, in.size(), pieceRowBytes, piece.topLeft(), drawable);
    }
}

// In requests no larger than the server takes; the connection copies or
// writes the pixels before each request returns, so the scratch image can
// be painted over at once.
void XSurface::put(const uchar* pixels, QSize size, qsizetype rowBytes, const QPoint& at, uint32_t drawable)
{
    const int rowsPerRequest = int(std::max<size_t>(1, (maxRequestBytes_ - kPutImageHeaderBytes) / size_t(rowBytes)));
    for (int row = 0; row < size.height(); row += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, size.height() - row);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, putGc_, uint16_t(size.width()),
                      uint16_t(rows), int16_t(at.x()), int16_t(at.y() + row), 0, kDepth,
                      uint32_t(size_t(rowBytes) * size_t(rows)), pixels + qsizetype(row) * rowBytes);
    }
}

// One copy of the region's bounding box, clipped to the region, as Qt's
// own backing store shows its pieces.
void XSurface::show(const QRegion& region)
{
    const QRegion shown = region & QRect(QPoint(0, 0), size_);
    if (!filled_ || shown.isEmpty())
        return;
    std::vector<xcb_rectangle_t> clip;
    clip.reserve(size_t(shown.rectCount()));
    for (const QRect& r : shown)
        clip.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    const QRect box = shown.boundingRect();
    // A region's rectangles come in the bands the X server expects.
    xcb_set_clip_rectangles(connection_, XCB_CLIP_ORDERING_YX_BANDED, showGc_, 0, 0, uint32_t(clip.size()),
                            clip.data());
    xcb_copy_area(connection_, pixmap_, window_, showGc_, int16_t(box.x()), int16_t(box.y()), int16_t(box.x()),
                  int16_t(box.y()), uint16_t(box.width()), uint16_t(box.height()));
    xcb_flush(connection_);
}

QImage XSurface::read() const
{
    const auto reply = owned(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, 0, 0, uint16_t(size_.width()),
                      uint16_t(size_.height()), ~0u),
        nullptr));
    if (!reply || size_t(xcb_get_image_data_length(reply.get())) < size_t(size_.width()) * size_.height() * 4)
        return {};
    const QImage view(xcb_get_image_data(reply.get()), size_.width(), size_.height(), size_.width() * 4,
                      QImage::Format_RGB32);
    return view.copy();
}

}  // namespace rt::qt
