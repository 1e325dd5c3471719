#include "runtime/win32/form_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cmath>
#include <cstdio>
#include <exception>

#include "runtime/changed_area.h"
#include "runtime/form.h"
#include "runtime/win32/picture.h"
#include "runtime/win32/text_box.h"

namespace rt::win32 {

namespace {
const wchar_t* const kClassName = L"shipclock";
// Posted once the handlers now running are done: repaint what changed.
constexpr UINT kRepaintMessage = WM_APP + 1;
// The program file's icon group.
constexpr int kIconGroup = 1;
// The tooltip control's one tool: the control under the pointer that has
// a tip.
constexpr UINT_PTR kTipTool = 1;

void registerClass(WNDPROC proc)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = instance();
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    wc.hIcon = LoadIconW(instance(), MAKEINTRESOURCEW(kIconGroup));
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // fails harmlessly once registered
}

// Whether the program runs under Wine, which shows a child window only when
// its top-level window belongs to the same process: a child of another
// program's window is drawn into nothing there.
bool underWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

PixelRect wholePixels(const RectF& r)
{
    const int left = int(std::floor(r.x)), top = int(std::floor(r.y));
    return PixelRect{left, top, int(std::ceil(r.right())) - left, int(std::ceil(r.bottom())) - top};
}

TTTOOLINFOW tipTool(HWND window)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window;
    tool.uId = kTipTool;
    return tool;
}
}  // namespace

Win32FormWindow::Win32FormWindow(Form& form) : form_(form)
{
    registerClass(&Win32FormWindow::windowProc);
    window_ = create(WS_POPUP, 0, nullptr);
}

Win32FormWindow::~Win32FormWindow()
{
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

HWND Win32FormWindow::create(DWORD style, DWORD exStyle, HWND parent)
{
    const Size size = sizes_.window;
    HWND window = CreateWindowExW(exStyle, kClassName, title_.c_str(), style, 0, 0, std::max(size.width, 1),
                                  std::max(size.height, 1), parent, nullptr, instance(), nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(this));
    return window;
}

void Win32FormWindow::setTitle(const std::string& title)
{
    title_ = widen(title);
    SetWindowTextW(window_, title_.c_str());
}

void Win32FormWindow::setIcon(const std::string&)
{
    // The window shows the program file's own icon: the same lifebuoy.
    const auto icon = [](int size) {
        return LPARAM(LoadImageW(instance(), MAKEINTRESOURCEW(kIconGroup), IMAGE_ICON, size, size, LR_SHARED));
    };
    SendMessageW(window_, WM_SETICON, ICON_BIG, icon(GetSystemMetrics(SM_CXICON)));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, icon(GetSystemMetrics(SM_CXSMICON)));
}

void Win32FormWindow::resize(Size pixels)
{
    if (pixels == sizes_.window)
        return;
    const Size before = sizes_.frame();
    sizes_.window = pixels;
    SetWindowPos(window_, nullptr, 0, 0, pixels.width, pixels.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (sizes_.frame() != before)
        rebuildBuffers();
    InvalidateRect(window_, nullptr, FALSE);
}

void Win32FormWindow::setFrameSize(Size frameSize)
{
    if (frameSize == sizes_.frameSize)
        return;
    const Size before = sizes_.frame();
    sizes_.frameSize = frameSize;
    if (sizes_.frame() != before)
        rebuildBuffers();
    InvalidateRect(window_, nullptr, FALSE);
}

void Win32FormWindow::move(Point pixels)
{
    const Point from = hosted_ && !overHost_ ? Point{} : overHost_ ? hostOrigin_ : origin_;
    const Point at{from.x + pixels.x, from.y + pixels.y};
    SetWindowPos(window_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormWindow::placeOn(const rt::Monitor& monitor)
{
    origin_ = monitor.origin;
    SetWindowPos(window_, nullptr, origin_.x, origin_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormWindow::show(WindowState state)
{
    if (hosted_) {
        ShowWindow(window_, SW_SHOWNA);
        UpdateWindow(window_);
        return;
    }
    ShowWindow(window_, state == WindowState::Maximized   ? SW_SHOWMAXIMIZED
                        : state == WindowState::Minimized ? SW_SHOWMINIMIZED
                                                          : SW_SHOW);
    // Take the keyboard at once, so that a key press reaches the window
    // without a click first.
    SetForegroundWindow(window_);
    SetFocus(window_);
    UpdateWindow(window_);
}

void Win32FormWindow::hide()
{
    if (tip_)
        SendMessageW(tip_, TTM_POP, 0, 0);
    ShowWindow(window_, SW_HIDE);
}

void Win32FormWindow::setTopMost()
{
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void Win32FormWindow::hostIn(uint64_t nativeWindow)
{
    // A child of the host's window, disabled so that clicks go to the host:
    // the host owns its window and dismisses the clock itself. Under Wine a
    // borderless window owned by the host and kept over it stands in for
    // the child, which would not be seen.
    HWND host = HWND(uintptr_t(nativeWindow));
    const bool overHost = underWine();
    HWND child = overHost ? create(WS_POPUP | WS_DISABLED, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, host)
                          : create(WS_CHILD | WS_DISABLED | WS_CLIPSIBLINGS, 0, host);
    if (!child)
        return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    window_ = child;
    hosted_ = true;
    overHost_ = overHost;
    host_ = host;
    followHost();
    // A repaint asked of the window just destroyed is asked of this one.
    if (repaintQueued_)
        PostMessageW(window_, kRepaintMessage, 0, 0);
}

void Win32FormWindow::followHost()
{
    if (!overHost_)
        return;
    POINT corner{0, 0};
    ClientToScreen(host_, &corner);
    if (corner.x == hostOrigin_.x && corner.y == hostOrigin_.y)
        return;
    hostOrigin_ = Point{corner.x, corner.y};
    SetWindowPos(window_, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormWindow::rebuildBuffers()
{
    const Size size = sizes_.frame();
    background_ = Bitmap(size);
    back_ = Bitmap(size);
    if (background_.isNull() || back_.isNull())
        return;
    // The window's back colour shows wherever no picture is painted; the
    // bitmaps hold 0x00RRGGBB.
    const uint32_t back = uint32_t(redOf(backColour_)) << 16 | uint32_t(greenOf(backColour_)) << 8 |
                          uint32_t(blueOf(backColour_));
    background_.fill(background_.rect(), back);
    for (const auto& entry : pictures_)
        drawPicture(entry.painted);
    repaintNow(back_.rect());
}

void Win32FormWindow::paintPicture(const Picture& picture, const RectF& target)
{
    const PaintedPicture painted{picture, wholePixels(target)};
    const PixelRect& at = painted.target;
    pictures_.add(painted, RectF{double(at.x), double(at.y), double(at.width), double(at.height)}, sizes_.frame());
    drawPicture(painted);
    repaintNow(painted.target);
}

void Win32FormWindow::setBackColour(Colour colour)
{
    backColour_ = colour;
    rebuildBuffers();
}

void Win32FormWindow::setBrightness(int percent)
{
    if (percent == brightness_)
        return;
    brightness_ = percent;
    repaintNow(back_.rect());
}

void Win32FormWindow::drawPicture(const PaintedPicture& painted)
{
    if (background_.isNull() || painted.target.isEmpty())
        return;
    // Decoded for this stretch only: the background keeps the result.
    const Pixels decoded = Win32Picture::of(painted.picture).decode();
    const Size to{painted.target.width, painted.target.height};
    const Pixels shown = decoded.width == to.width && decoded.height == to.height ? decoded : stretched(decoded, to);
    background_.blend(shown, Point{painted.target.x, painted.target.y}, background_.rect());
}

// Only what changed is repainted, and only once the handlers now running
// are done: a second's changes make one repaint.
void Win32FormWindow::changesPending()
{
    if (repaintQueued_)
        return;
    repaintQueued_ = true;
    PostMessageW(window_, kRepaintMessage, 0, 0);
}

void Win32FormWindow::repaintChanges()
{
    repaintQueued_ = false;
    for (const ChangedRect& r : mergeChanges(form_.scene().takeChanges()))
        repaint(PixelRect{r.x, r.y, r.width, r.height});
}

// The buffer keeps what the scene was at its last changes, and the scene
// counts its changes from then: where an item stood then is where it is
// wiped from. A repaint at another moment shows items where they are now,
// so the changes up to now are repainted first; else an item moved after
// this repaint (the form's pictures laid out once the photograph is on)
// would be wiped from where it stood before, and stay where it was shown.
void Win32FormWindow::repaintNow(const PixelRect& area)
{
    repaintChanges();
    repaint(area);
}

void Win32FormWindow::repaint(const PixelRect& area)
{
    if (back_.isNull())
        return;
    const PixelRect a = area.intersected(back_.rect());
    if (a.isEmpty())
        return;
    back_.copyFrom(background_, a);
    const RectF region{double(a.x), double(a.y), double(a.width), double(a.height)};
    for (const SceneItem* item : form_.scene().paintOrder(region)) {
        if (item->picture) {
            // Sprites pixel for pixel, at whole pixels.
            back_.blend(Win32Picture::of(*item->picture).pixels(), item->pos, a);
        } else if (item->text) {
            const int saved = SaveDC(back_.dc());
            IntersectClipRect(back_.dc(), a.x, a.y, a.right(), a.bottom());
            static_cast<const Win32TextBox*>(item->text)->paint(back_.dc(), item->pos);
            RestoreDC(back_.dc(), saved);
        }
    }
    if (brightness_ < kFullBrightness)
        back_.scale(a, brightness_);
    GdiFlush();
    if (sizes_.miniature()) {
        InvalidateRect(window_, nullptr, FALSE);
    } else {
        const RECT r{a.x, a.y, a.right(), a.bottom()};
        InvalidateRect(window_, &r, FALSE);
    }
}

void Win32FormWindow::onPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    if (!back_.isNull()) {
        if (sizes_.miniature()) {
            // Shrunk smoothly: a picture a few pixels wide keeps its look
            // only when every pixel of it counts.
            SetStretchBltMode(dc, HALFTONE);
            SetBrushOrgEx(dc, 0, 0, nullptr);
            StretchBlt(dc, 0, 0, sizes_.window.width, sizes_.window.height, back_.dc(), 0, 0, back_.size().width,
                       back_.size().height, SRCCOPY);
        } else {
            const RECT& r = ps.rcPaint;
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, back_.dc(), r.left, r.top, SRCCOPY);
        }
    }
    EndPaint(window_, &ps);
}

bool Win32FormWindow::isBare(LPARAM position) const
{
    return !form_.controlAt(sizes_.toFrame(GET_X_LPARAM(position), GET_Y_LPARAM(position)));
}

bool Win32FormWindow::makeToolTip()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // Above the clock, which stays above all other windows; shown whether
    // or not the clock's window is the active one.
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance(),
                           nullptr);
    if (!tip_)
        return false;
    TTTOOLINFOW tool = tipTool(window_);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tip_, TTM_ADDTOOLW, 0, LPARAM(&tool));
    return true;
}

// The tool is the control under the pointer that has a tip, where it is
// now (the drift moves it), with its text; nowhere while there is none.
// The tooltip control shows it once the pointer rests in it and takes it
// away when the pointer leaves it.
void Win32FormWindow::pointerMoved(LPARAM position)
{
    if (hosted_)
        return;
    const SceneItem* under = form_.controlAt(sizes_.toFrame(GET_X_LPARAM(position), GET_Y_LPARAM(position)));
    const bool changed = tips_.pointerOver(under);
    if (!tip_ && (tips_.tip().empty() || !makeToolTip()))
        return;
    TTTOOLINFOW tool = tipTool(window_);
    if (changed) {
        SendMessageW(tip_, TTM_POP, 0, 0);
        const std::wstring text = widen(tips_.tip());
        tool.lpszText = const_cast<wchar_t*>(text.c_str());
        SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, LPARAM(&tool));
    }
    if (!tips_.tip().empty()) {
        const PixelRect area = wholePixels(under->bounds());
        tool.rect = RECT{area.x, area.y, area.right(), area.bottom()};
    }
    SendMessageW(tip_, TTM_NEWTOOLRECTW, 0, LPARAM(&tool));
}

void Win32FormWindow::relayToToolTip(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!tip_)
        return;
    MSG relayed{};
    relayed.hwnd = window_;
    relayed.message = message;
    relayed.wParam = wParam;
    relayed.lParam = lParam;
    relayed.time = DWORD(GetMessageTime());
    const DWORD at = GetMessagePos();
    relayed.pt = POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    SendMessageW(tip_, TTM_RELAYEVENT, 0, LPARAM(&relayed));
}

LRESULT CALLBACK Win32FormWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Win32FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->handle(message, wParam, lParam);
    } catch (const std::exception& e) {
        // An error no handler trapped: report it and end the program, rather
        // than let it unwind through the system's window procedure.
        std::fprintf(stderr, "shipclock: %s\n", e.what());
        self->form_.End();
        return 0;
    }
}

LRESULT Win32FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kRepaintMessage:
        repaintChanges();
        return 0;
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers everything
    case WM_MOUSEMOVE:
        // Only the tip follows the pointer.
        pointerMoved(lParam);
        relayToToolTip(message, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        relayToToolTip(message, wParam, lParam);
        click_.press(true, isBare(lParam));
        return 0;
    case WM_LBUTTONUP:
        relayToToolTip(message, wParam, lParam);
        if (click_.release(true, isBare(lParam)))
            form_.raiseClick();
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        relayToToolTip(message, wParam, lParam);
        return DefWindowProcW(window_, message, wParam, lParam);
    case WM_CHAR:
        // Only a key that types comes here; Alt with a key is a menu key
        // and comes as WM_SYSCHAR.
    {
        const char16_t typed = char16_t(wParam);
        if (const auto key = keyAsciiOf(std::u16string_view(&typed, 1), false))
            form_.raiseKeyPress(*key);
        return 0;
    }
    case WM_SYSCHAR:
        return 0;  // no menu to open, and no beep for the lack of one
    case WM_CLOSE:
        // Any other close of the window goes through the unload event too.
        form_.Unload();
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

}  // namespace rt::win32
