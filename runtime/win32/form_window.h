// The form's window on Win32: a borderless popup over its monitor, or a
// child of a screen-saver host's window. What the form paints on itself
// (the photograph) is kept in a background bitmap; the form's controls are
// drawn over it into a back buffer, only where the form model says
// something changed, and the window is copied from the back buffer. A
// click on bare window area and a key that makes a character become the
// form's events; a control's tip is shown by the system's tooltip control
// while the pointer rests on it.
#pragma once

#include <vector>

#include "runtime/form_input.h"
#include "runtime/frame_mapping.h"
#include "runtime/painted_pictures.h"
#include "runtime/platform.h"
#include "runtime/win32/bitmap.h"
#include "runtime/win32/win32.h"

namespace rt {
class Form;
}

namespace rt::win32 {

class Win32FormWindow final : public FormWindow {
public:
    explicit Win32FormWindow(Form& form);
    ~Win32FormWindow() override;
    Win32FormWindow(const Win32FormWindow&) = delete;
    Win32FormWindow& operator=(const Win32FormWindow&) = delete;

    void setTitle(const std::string& title) override;
    void setIcon(const std::string& pictureName) override;
    void resize(Size pixels) override;
    void setFrameSize(Size frame) override;
    void move(Point pixels) override;
    void show(WindowState state) override;
    void hide() override;
    void setTopMost() override;
    void hostIn(uint64_t nativeWindow) override;
    void paintPicture(const Picture& picture, const RectF& target) override;
    void setBackColour(Colour colour) override;
    void setBrightness(int percent) override;
    void changesPending() override;
    void placeOn(const rt::Monitor& monitor) override;
    // Keeps a window standing in for a host's child over the host's window
    // where it has moved (see hostIn).
    void followHost() override;
    HWND handle() const { return window_; }

private:
    // A picture as the background bitmap is drawn from again: at whole
    // pixels.
    struct PaintedPicture {
        Picture picture;
        PixelRect target;
    };
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    HWND create(DWORD style, DWORD exStyle, HWND parent);

    void rebuildBuffers();
    void drawPicture(const PaintedPicture& painted);
    void repaintChanges();
    // Repaints an area for a reason of the window's own (a new size, the
    // background, the brightness), with the scene as it is now.
    void repaintNow(const PixelRect& area);
    void repaint(const PixelRect& area);
    void onPaint();
    bool isBare(LPARAM position) const;
    void pointerMoved(LPARAM position);
    // Hands a mouse message to the tooltip control, which times the tip.
    void relayToToolTip(UINT message, WPARAM wParam, LPARAM lParam);
    bool makeToolTip();

    Form& form_;
    HWND window_ = nullptr;
    bool hosted_ = false;
    HWND host_ = nullptr;     // the host's window, when hosted
    bool overHost_ = false;   // a window owned by the host over it, not its child
    Point hostOrigin_;        // of the host's client area on the desktop, for overHost_
    std::wstring title_;
    Point origin_;           // the monitor's top left on the desktop
    FrameMapping sizes_;     // the window's, and what the form is laid out for
    Bitmap background_;      // the back colour, and the pictures painted on the form
    Bitmap back_;            // the background with the controls over it
    PaintedPictures<PaintedPicture> pictures_;
    Colour backColour_ = kWhite;
    int brightness_ = kFullBrightness;
    bool repaintQueued_ = false;
    ClickRule click_;
    ToolTipRule tips_;
    HWND tip_ = nullptr;  // the tooltip control, made once a tip is under the pointer
};

}  // namespace rt::win32
