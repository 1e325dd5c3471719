// The clock in a screen-saver host's window. A window as large as its
// monitor shows the clock as the monitor would. A smaller one is a
// preview, as in the host's settings: the clock is laid out for a screen of
// the window's shape as high as the monitor, shown shrunk to fit, and never
// rings. When the host resizes the window the clock is laid out anew; when
// the host destroys it the program ends.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <functional>
#include <memory>

#include "runtime/qt/monitors.h"
#include "runtime/services.h"

namespace rt {

class Form;
class HostWindow;

// What a host's window of `window` pixels on a monitor of `monitor` pixels
// shows: the screen size the clock is laid out for, and whether it is a
// preview, shown shrunk to the window.
struct HostLayout {
    QSize screen;
    bool preview = false;
};
HostLayout hostLayout(const QSize& window, const QSize& monitor);

class FormInHostWindow final : public QObject {
public:
    using MakeForm = std::function<std::unique_ptr<Form>(Services)>;

    // `services.sound` is the display's shared bells; `services.screen` is
    // replaced by the layout the window gets.
    FormInHostWindow(HostWindow& host, Services services, MakeForm make);
    ~FormInHostWindow() override;

    // Makes and shows the form. False when start-up already ended the program.
    bool start();
    void end();

private:
    void layOut();
    // The monitor the window lies on, its geometry in the server's pixels.
    Monitor monitorOf(const QRect& window) const;

    HostWindow& host_;
    Services services_;
    MakeForm make_;
    SilentPlayer silent_;
    std::unique_ptr<Form> form_;
    QTimer settle_;  // a host resizing its window sends many sizes in a row
    bool ended_ = false;
};

}  // namespace rt
