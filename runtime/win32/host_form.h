// The clock in the Display settings' preview window: a child of that
// window, laid out for a screen of the window's shape as high as its
// monitor and shown shrunk to fit, never ringing. The clock follows the
// window's size, laid out anew once a new size holds, and the program ends
// when the window goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/geometry.h"
#include "runtime/services.h"

namespace rt {
class Form;
}

namespace rt::win32 {

class Win32WakeUp;

class FormInHostWindow {
public:
    using MakeForm = std::function<std::unique_ptr<Form>(Services)>;

    FormInHostWindow(uint64_t host, Services services, MakeForm make);
    ~FormInHostWindow();
    FormInHostWindow(const FormInHostWindow&) = delete;
    FormInHostWindow& operator=(const FormInHostWindow&) = delete;

    // Makes and shows the form. False when there is no window to draw into,
    // or start-up already ended the program.
    bool start();

private:
    void layOut(Size window);
    void watch();
    Size hostSize() const;

    uint64_t host_;
    Services services_;
    MakeForm make_;
    SilentPlayer silent_;
    std::unique_ptr<Form> form_;
    std::unique_ptr<Win32WakeUp> watch_;
    Size laidOutFor_;
    Size lastSeen_;
    bool ended_ = false;
};

}  // namespace rt::win32
