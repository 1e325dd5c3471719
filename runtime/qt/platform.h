// The platform on Qt: windows, the built-in pictures (Qt resources),
// captions in Qt's fonts and the scheduler over one precise QTimer; the
// system's clock and locale, the desktop's sound server, the program's
// folder and the user's files; the monitors Qt tells of, a screen-saver
// host's X window, and Qt's event loop.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/platform.h"
#include "runtime/qt/display.h"
#include "runtime/qt/services.h"
#include "runtime/qt/system.h"
#include "runtime/qt/user_files.h"

class QApplication;

namespace rt::qt {

class WaylandDisplay;

class QtPlatform final : public Platform {
public:
    // Starts the program on Qt: chooses the display, X or Wayland, and makes
    // the application object over the program's arguments, which must
    // outlive it (app.h). Nullptr, with what is missing in `error`, when no
    // display can be used; `needsX`: only an X display will do, as for a
    // screen-saver host's window.
    // `choice`: the display system the user asked for (display.h).
    static std::unique_ptr<QtPlatform> open(int& argc, char** argv, bool needsX, DisplayChoice choice,
                                            std::string& error);
    // Over the application object there is already.
    QtPlatform();
    ~QtPlatform() override;

    std::unique_ptr<FormWindow> makeWindow(Form& form) override;
    Picture loadPicture(const std::string& name) override;
    std::unique_ptr<TextBox> makeTextBox(const LabelFont& font, Colour colour) override;

    Clock& clock() override { return system_.clock(); }
    std::unique_ptr<SoundPlayer> makeSoundPlayer(int volumePercent) override
    {
        return system_.makeSoundPlayer(volumePercent);
    }
    Scheduler& scheduler() override { return system_.scheduler(); }
    std::string programFile() override { return system_.programFile(); }
    std::string programFolder() override { return system_.programFolder(); }

    Locale& locale() override { return locale_; }
    ScreenInfo primaryScreen() override;
    UserFiles& userFiles() override { return files_; }

    Monitors& monitors() override;
    // An X window: the --window-id, else XSCREENSAVER_WINDOW's, else the
    // root window.
    std::unique_ptr<HostWindow> openHostWindow(const HostRequest& request, std::string& error) override;

    void end(int status) override;

protected:
    // Qt's, unless the end came first.
    [[noreturn]] void loop() override;

private:
    QtPlatform(std::unique_ptr<QApplication> app, std::unique_ptr<WaylandDisplay> wayland);

    std::unique_ptr<QApplication> app_;  // where open() made it; made first, gone last
    // The clock's own connection, where its windows are Wayland surfaces of
    // its own; else none.
    std::unique_ptr<WaylandDisplay> wayland_;
    QtSystem system_;
    QtLocale locale_;
    QtUserFiles files_;
    std::unique_ptr<Monitors> monitors_;
    std::optional<int> ended_;
};

}  // namespace rt::qt
