// The windows on an X display that no window manager places, such as the
// tooltips of Qt and of Wine: override-redirect children of the root
// window, found over a connection of the test's own.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "support/wait.h"
#include "support/xsession.h"

namespace testing_support {

struct UnmanagedWindow {
    xcb_window_t id = 0;
    QRect geometry;
};

class UnmanagedWindows {
public:
    explicit UnmanagedWindows(const QString& display) : c_(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {}
    ~UnmanagedWindows() { xcb_disconnect(c_); }
    UnmanagedWindows(const UnmanagedWindows&) = delete;
    UnmanagedWindows& operator=(const UnmanagedWindows&) = delete;

    // Those on the screen now.
    std::vector<UnmanagedWindow> shown() const
    {
        std::vector<UnmanagedWindow> found;
        if (xcb_connection_has_error(c_))
            return found;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root), nullptr);
        if (!tree)
            return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr);
            const bool unmanaged = a && a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(a);
            if (!unmanaged)
                continue;
            if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr)) {
                found.push_back({children[i], QRect(g->x, g->y, g->width, g->height)});
                std::free(g);
            }
        }
        std::free(tree);
        return found;
    }

    bool isShown(xcb_window_t id) const
    {
        const std::vector<UnmanagedWindow> now = shown();
        return std::any_of(now.begin(), now.end(), [id](const UnmanagedWindow& w) { return w.id == id; });
    }

    // The one that comes up beside the pointer at `pointer`, as a tooltip
    // does: near it, never under it, where the window the pointer rests on
    // is (under Wine a borderless window over the whole screen is one of
    // these too). This process's or another's; this process's events run
    // while it waits.
    std::optional<UnmanagedWindow> waitBeside(QPoint pointer, int timeoutMs = 10000) const
    {
        std::optional<UnmanagedWindow> found;
        waitRunningEvents(
            [&] {
                for (const UnmanagedWindow& w : shown())
                    if (!w.geometry.contains(pointer) &&
                        w.geometry.adjusted(-kBeside, -kBeside, kBeside, kBeside).contains(pointer))
                        found = w;
                return found.has_value();
            },
            timeoutMs);
        return found;
    }

private:
    static constexpr int kBeside = 48;  // pixels between the pointer and its tooltip, at most
    xcb_connection_t* c_;
};

// What the screen shows of a window over the bare root window once it is
// drawn: mapped but not drawn yet, it shows the root's one colour.
inline QImage drawnArea(const XSession& x, const QRect& area, int timeoutMs = 5000)
{
    QImage shot;
    waitRunningEvents(
        [&] {
            shot = x.screenshot().copy(area);
            for (int py = 0; py < shot.height(); ++py)
                for (int px = 0; px < shot.width(); ++px)
                    if (shot.pixel(px, py) != shot.pixel(0, 0))
                        return true;
            return false;
        },
        timeoutMs);
    return shot;
}

}  // namespace testing_support
