// A prototype, not the clock: what a second of the clock would cost the
// whole machine if the X server composed it. The real form first runs
// offscreen on a manual clock to record, for each of 60 seconds, the
// rectangles it changes and the sprites and captions over them. Then, on
// the X display, the stretched photograph, the sprites and the captions are
// put into server-side pictures once, and each second only requests cross
// the socket: a copy of the photograph clipped to the second's rectangles
// into a back pixmap, each sprite and caption composited over it, and a
// clipped copy of that to the window. It wakes once a second, just after
// the second begins, and does nothing else.
//
//   DISPLAY=:n build/bench/server_composition     (the screen's size)
//   SHIPCLOCK_PROGRAM=build/bench/server_composition bench/compare.sh build
//
// The pixels are not checked against the clock's: it measures cost only.
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <xcb/render.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <time.h>
#include <vector>

#include "runtime/qt/picture.h"
#include "runtime/qt/text_box.h"
#include "support/form_fixture.h"

namespace {

// The replay repeats with this period: tick 59 shows the last recorded second, tick 60 the first
// again.
constexpr int kRecordedSeconds = 60;
constexpr long kAfterSecondNs = 5'000'000;  // as the clock's timers: 5 ms past the second

struct Placed {
    int source;  // index into the uploaded pictures
    QPoint at;
};

// One recorded second, ready to replay without asking the form again. The items are those over the
// whole box, so some may lie outside the rectangles; the clip keeps them from drawing there.
struct Second {
    std::vector<xcb_rectangle_t> rects;  // the changed region, banded
    QRect box;
    std::vector<Placed> items;  // back to front
};

// What the helpers need of the connection. A format of 0 means none was found, and main stops on
// it.
struct Server {
    xcb_connection_t* c;
    xcb_screen_t* screen;
    xcb_render_pictformat_t rgb = 0, argb = 0;
    size_t maxRequestBytes;
};

// With a visual, finds the format the server pairs with it and ignores the depth. With visual 0,
// searches by depth for a direct format with alpha in the top byte and red at bit 16, the layout
// of Qt's 32-bit ARGB pixels. Returns 0 when there is no reply or no match.
xcb_render_pictformat_t formatOf(xcb_connection_t* c, xcb_visualid_t visual, uint8_t depth)
{
    std::unique_ptr<xcb_render_query_pict_formats_reply_t, decltype(&std::free)> formats(
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr), &std::free);
    if (!formats)
        return 0;
    if (visual) {
        for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem;
             xcb_render_pictscreen_next(&s))
            for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d))
                for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v))
                    if (v.data->visual == visual)
                        return v.data->format;
        return 0;
    }
    for (auto f = xcb_render_query_pict_formats_formats_iterator(formats.get()); f.rem;
         xcb_render_pictforminfo_next(&f))
        if (f.data->depth == depth && f.data->type == XCB_RENDER_PICT_TYPE_DIRECT && f.data->direct.alpha_mask == 0xff &&
            f.data->direct.alpha_shift == 24 && f.data->direct.red_shift == 16)
            return f.data->id;
    return 0;
}

// Sends the image in horizontal strips, since one request may not exceed the server's limit. With
// a limit of 262140 bytes and rows of 7680, (262140 - 24) / 7680 gives 34 rows a strip, so 1080
// rows take 32 requests, the last with 26 rows.
void put(const Server& s, xcb_drawable_t to, xcb_gcontext_t gc, const QImage& image, uint8_t depth)
{
    const size_t rowBytes = size_t(image.bytesPerLine());
    // At least one row, or the loop below would never advance.
    const int rows = int(std::max<size_t>(1, (s.maxRequestBytes - 24) / rowBytes));
    for (int y = 0; y < image.height(); y += rows) {
        const int n = std::min(rows, image.height() - y);
        xcb_put_image(s.c, XCB_IMAGE_FORMAT_Z_PIXMAP, to, gc, uint16_t(image.width()), uint16_t(n), 0, int16_t(y), 0,
                      depth, uint32_t(rowBytes * size_t(n)), image.constScanLine(y));
    }
}

// A server-side ARGB picture holding the image.
xcb_render_picture_t upload(const Server& s, const QImage& image)
{
    // RENDER's OVER expects colours already multiplied by their alpha.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const xcb_pixmap_t pixmap = xcb_generate_id(s.c);
    xcb_create_pixmap(s.c, 32, pixmap, s.screen->root, uint16_t(argb.width()), uint16_t(argb.height()));
    // A graphics context serves only drawables of its own depth, so the 24-bit ones made in main
    // cannot be used on this 32-bit pixmap.
    const xcb_gcontext_t gc = xcb_generate_id(s.c);
    xcb_create_gc(s.c, gc, pixmap, 0, nullptr);
    put(s, pixmap, gc, argb, 32);
    xcb_free_gc(s.c, gc);
    const xcb_render_picture_t picture = xcb_generate_id(s.c);
    xcb_render_create_picture(s.c, picture, pixmap, s.argb, 0, nullptr);
    // This gives up only the id: the server keeps the pixels as long as the picture refers to
    // them.
    xcb_free_pixmap(s.c, pixmap);
    return picture;
}

}  // namespace

// Asks the real display for its size first, then runs the form offscreen at that size, uploads
// what it recorded and replays it. Returns 2 if the display or its formats will not do, and 0 once
// the connection ends; nothing else ends the replay.
int main(int argc, char** argv)
{
    Server s{};
    s.c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(s.c)) {
        std::fprintf(stderr, "server_composition: cannot open the display\n");
        return 2;
    }
    s.screen = xcb_setup_roots_iterator(xcb_get_setup(s.c)).data;
    // xcb gives the length in units of four bytes.
    s.maxRequestBytes = size_t(xcb_get_maximum_request_length(s.c)) * 4;
    s.rgb = formatOf(s.c, s.screen->root_visual, 24);
    s.argb = formatOf(s.c, 0, 32);
    if (!s.rgb || !s.argb) {
        std::fprintf(stderr, "server_composition: the X server has no RENDER formats for this\n");
        return 2;
    }
    const int w = s.screen->width_in_pixels, h = s.screen->height_in_pixels;

    // The form offscreen, for its pixels and its seconds.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing_support::FormHarness harness(w, h, rt::DateTime(rt::Date(2026, 12, 12), rt::Time(3, 0, 10)));
    Form1& form = *harness.form;
    form.run();
    QCoreApplication::processEvents();
    // From here the recording loop alone drives the form, calling the handlers by hand. The
    // changes left from start-up are taken out below, so that the first recorded second holds only
    // its own.
    form.Timer.Enabled = false;
    form.Timer1.Enabled = false;
    form.Timer2.Enabled = false;
    (void)form.scene().takeChanges();

    // A picture's position in this list is its number everywhere: in the index, in Placed::source,
    // and later in the server's pictures and sizes.
    std::vector<QImage> images;
    QHash<const void*, int> index;
    // Gives an item's picture number and sets its place. The pixels are made only the first time a
    // key is seen, so a sprite shown in several places is uploaded once; the place is set before
    // the lookup because it can differ at each call.
    const auto sourceOf = [&](const rt::SceneItem& item, QPoint& at) {
        const void* key = item.picture ? static_cast<const void*>(item.picture->data()) : item.text;
        if (item.picture) {
            at = QPoint(item.pos.x, item.pos.y);
        } else {
            const rt::RectF b = item.bounds();
            at = QPoint(int(b.x), int(b.y));
        }
        if (auto found = index.find(key); found != index.end())
            return *found;
        QImage image;
        if (item.picture) {
            image = rt::qt::QtPicture::of(*item.picture).pixmap().toImage();
        } else {
            const rt::RectF b = item.bounds();
            // One pixel more each way, because the corner was cut down to a whole pixel: a caption
            // at x 10.6 and 20 wide is placed at 10 and reaches 20.6 within its image, which needs
            // 21 columns.
            image = QImage(int(b.width) + 1, int(b.height) + 1, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            // Puts back the fraction the corner lost, so the glyphs keep their position between
            // pixels.
            p.translate(item.pos.x - at.x(), item.pos.y - at.y());
            static_cast<const rt::qt::QtTextBox*>(item.text)->paint(p);
        }
        images.push_back(image);
        index.insert(key, int(images.size()) - 1);
        return int(images.size()) - 1;
    };
    const auto itemsOver = [&](const QRect& box) {
        std::vector<Placed> placed;
        for (const rt::SceneItem* item :
             form.scene().paintOrder(rt::RectF{double(box.x()), double(box.y()), double(box.width()), double(box.height())})) {
            Placed p;
            p.source = sourceOf(*item, p.at);
            placed.push_back(p);
        }
        return placed;
    };

    std::vector<Second> seconds;
    for (int i = 0; i < kRecordedSeconds; ++i) {
        // The clock moves before the handlers run, and the changes are taken after them, so each
        // entry holds one second's work.
        harness.clock.advanceMs(1000);
        form.Timer_Timer();
        form.Timer2_Timer();
        QRegion region;
        // The region merges overlapping rectangles and hands them out in bands from top to bottom,
        // the order promised to the server when the clip is set.
        for (const rt::ChangedRect& r : form.scene().takeChanges())
            region += QRect(r.x, r.y, r.width, r.height);
        Second second;
        for (const QRect& r : region)
            second.rects.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
        second.box = region.boundingRect();
        second.items = itemsOver(second.box);
        seconds.push_back(std::move(second));
    }
    // Gathered before the upload, since it may still add images. The first frame therefore shows
    // the items as they stand after the last recorded second.
    const std::vector<Placed> whole = itemsOver(QRect(0, 0, w, h));

    // The window, its back pixmap and the photograph, on the server.
    const xcb_window_t window = xcb_generate_id(s.c);
    // Keeps the window manager from moving or framing the window, so window and screen coordinates
    // agree.
    const uint32_t overrideRedirect = 1;
    xcb_create_window(s.c, XCB_COPY_FROM_PARENT, window, s.screen->root, 0, 0, uint16_t(w), uint16_t(h), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, s.screen->root_visual, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    const xcb_pixmap_t photo = xcb_generate_id(s.c), back = xcb_generate_id(s.c);
    xcb_create_pixmap(s.c, 24, photo, s.screen->root, uint16_t(w), uint16_t(h));
    xcb_create_pixmap(s.c, 24, back, s.screen->root, uint16_t(w), uint16_t(h));
    const xcb_gcontext_t plain = xcb_generate_id(s.c), clipped = xcb_generate_id(s.c);
    // Otherwise the server would answer each copy with an event, adding traffic to what is
    // measured.
    const uint32_t noExposures = 0;
    xcb_create_gc(s.c, plain, photo, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_create_gc(s.c, clipped, photo, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    {
        const QImage background = harness.view().renderBackground().convertToFormat(QImage::Format_RGB32);
        put(s, photo, plain, background, 24);
    }
    // This picture draws into the back pixmap itself: plain copies and composites land on the same
    // pixels.
    const xcb_render_picture_t backPicture = xcb_generate_id(s.c);
    xcb_render_create_picture(s.c, backPicture, back, s.rgb, 0, nullptr);
    std::vector<xcb_render_picture_t> pictures;
    std::vector<QSize> sizes;
    for (const QImage& image : images) {
        pictures.push_back(upload(s, image));
        sizes.push_back(image.size());
    }
    // sourceOf must not be called after this, for a new key would get a number already in use.
    images.clear();

    const auto compose = [&](const std::vector<Placed>& items) {
        for (const Placed& p : items) {
            const QSize size = sizes[size_t(p.source)];
            xcb_render_composite(s.c, XCB_RENDER_PICT_OP_OVER, pictures[size_t(p.source)], XCB_NONE, backPicture, 0,
                                 0, 0, 0, int16_t(p.at.x()), int16_t(p.at.y()), uint16_t(size.width()),
                                 uint16_t(size.height()));
        }
    };
    // The first frame whole.
    xcb_copy_area(s.c, photo, back, plain, 0, 0, 0, 0, uint16_t(w), uint16_t(h));
    compose(whole);
    // Mapped before the copy, as what is drawn into an unmapped window is lost.
    xcb_map_window(s.c, window);
    xcb_copy_area(s.c, back, window, plain, 0, 0, 0, 0, uint16_t(w), uint16_t(h));
    xcb_flush(s.c);

    for (long tick = 0;; ++tick) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // Always aims at the coming second: from 12.990 it wakes at 13.005. A late frame skips a
        // second and does not hurry to catch up.
        const timespec next{now.tv_sec + 1, kAfterSecondNs};
        // A signal can end the sleep early; the time is absolute, so sleeping again does not
        // lengthen the wait.
        while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &next, nullptr) != 0) {
        }
        // Events (exposes, errors) are read and dropped.
        while (xcb_generic_event_t* e = xcb_poll_for_event(s.c))
            std::free(e);
        if (xcb_connection_has_error(s.c))
            return 0;
        const Second& second = seconds[size_t(tick % kRecordedSeconds)];
        if (second.rects.empty())
            continue;
        const auto n = uint32_t(second.rects.size());
        const QRect& b = second.box;
        // Two clips are needed: the plain copies obey the graphics context's, the composites obey
        // the picture's.
        xcb_set_clip_rectangles(s.c, XCB_CLIP_ORDERING_YX_BANDED, clipped, 0, 0, n, second.rects.data());
        xcb_render_set_picture_clip_rectangles(s.c, backPicture, 0, 0, n, second.rects.data());
        // The photograph first wipes last second's sprites from the rectangles; without it, their
        // translucent edges would build up.
        xcb_copy_area(s.c, photo, back, clipped, int16_t(b.x()), int16_t(b.y()), int16_t(b.x()), int16_t(b.y()),
                      uint16_t(b.width()), uint16_t(b.height()));
        compose(second.items);
        // Only the finished picture reaches the window, so the bare photograph is never seen
        // between the steps.
        xcb_copy_area(s.c, back, window, clipped, int16_t(b.x()), int16_t(b.y()), int16_t(b.x()), int16_t(b.y()),
                      uint16_t(b.width()), uint16_t(b.height()));
        xcb_flush(s.c);
    }
}
