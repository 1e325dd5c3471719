// The screen-saver host's window the clock draws into: found by the id the
// host hands over, and watched on a connection of its own.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/host_request.h"
#include "runtime/platform.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace rt::qt {

// The host's window, watched on a connection of its own so that the program
// learns at once when the window is destroyed.
class QtHostWindow final : public QObject, public HostWindow {
public:
    // Finds the window the request names: the --window-id, else the window
    // in XSCREENSAVER_WINDOW, else the root window. Nullptr and an error text
    // when the id cannot be read or no such window exists.
    static std::unique_ptr<QtHostWindow> open(const HostRequest& request, std::string& error);
    ~QtHostWindow() override;

    uint64_t id() const override { return id_; }
    // Where the window lies on the screen, in the server's pixels.
    Point origin() const override;
    Size size() const override { return Size{width_, height_}; }

    // Gone: the window is destroyed or the display goes away.
    void onGone(std::function<void()> gone) override { gone_ = std::move(gone); }
    void onResized(std::function<void()> resized) override { resized_ = std::move(resized); }
    // The clock's window is the host's child and moves with it by itself.
    void onMoved(std::function<void()>) override {}

private:
    QtHostWindow() = default;
    void readEvents();

    xcb_connection_t* connection_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    uint32_t id_ = 0;
    uint32_t root_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool goneReported_ = false;
    std::function<void()> gone_;
    std::function<void()> resized_;
};

}  // namespace rt::qt
