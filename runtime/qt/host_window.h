// The screen-saver host's window the clock draws into: found by the id the
// host hands over, and watched on a connection of its own.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/qt/host_request.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace rt {

// The host's window, watched on a connection of its own so that the program
// learns at once when the window is destroyed.
class HostWindow final : public QObject {
public:
    // Finds the window the request names: the --window-id, else the window
    // in XSCREENSAVER_WINDOW, else the root window. Nullptr and an error text
    // when the id cannot be read or no such window exists.
    static std::unique_ptr<HostWindow> open(const HostRequest& request, QString& error);
    ~HostWindow() override;

    uint32_t id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool isRoot() const { return isRoot_; }
    // Where the window lies on the screen, in the server's pixels.
    QRect geometryOnRoot() const;

    // Called once, from the event loop, when the window is destroyed or the
    // display goes away.
    void onGone(std::function<void()> gone) { gone_ = std::move(gone); }
    // Called from the event loop when the host gives the window a new size;
    // width() and height() then tell it.
    void onResized(std::function<void()> resized) { resized_ = std::move(resized); }

private:
    HostWindow() = default;
    void readEvents();

    xcb_connection_t* connection_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    uint32_t id_ = 0;
    uint32_t root_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool isRoot_ = false;
    bool goneReported_ = false;
    std::function<void()> gone_;
    std::function<void()> resized_;
};

}  // namespace rt
