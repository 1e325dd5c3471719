/*
 * Keeps a form's size and position in twips, hands them to its window in pixels, and carries the
 * form from load to end. run() raises Form_Load and then shows the window; Unload() asks the
 * form's handler and may go on to End(), which asks the services before it hides the window. Once
 * ended_ is set, a later Unload(), End(), click or key press does nothing.
 */
#include "runtime/form.h"

#include <algorithm>
#include <cmath>

#include "runtime/timer.h"

namespace rt {

namespace {
ScreenObject screenFrom(const ScreenInfo& s)
{
    ScreenObject o;
    o.TwipsPerPixelX = o.TwipsPerPixelY = s.twipsPerPixel;
    o.Width = s.pixelWidth * s.twipsPerPixel;
    o.Height = s.pixelHeight * s.twipsPerPixel;
    return o;
}
}  // namespace

// Members are built in the header's order: Screen and App read the argument before services_ takes
// it by move, and scene_ comes before window_, which its callback uses, so the scene must report
// no change until the window exists. width_ and height_ get their values after makeWindow(), so
// the size is sent from the body.
Form::Form(Services services, std::string caption)
    : WindowState([this] { return windowState_; }, [this](int s) { windowState_ = s; }),
      Width([this] { return width_; }, [this](float v) { width_ = v; resizeWindow(); }),
      Height([this] { return height_; }, [this](float v) { height_ = v; resizeWindow(); }),
      ScaleWidth([this] { return width_; }, nullptr),
      ScaleHeight([this] { return height_; }, nullptr),
      Screen(screenFrom(services.screen)),
      App{services.appPath},
      services_(std::move(services)),
      scene_([this] { window_->changesPending(); }),
      window_(services_.platform.makeWindow(*this))
{
    window_->setTitle(caption);
    resizeWindow();
}

Form::~Form() = default;

void Form::hostIn(uint64_t nativeWindow, Size size)
{
    hosted_ = true;
    window_->hostIn(nativeWindow);
    hostSize_ = size;
    resizeWindow();
}

void Form::run()
{
    Form_Load();
    if (ended_)
        return;
    if (hosted_) {
        window_->show(rt::WindowState::Normal);
        return;
    }
    window_->show(windowState_ == 2   ? rt::WindowState::Maximized
                  : windowState_ == 1 ? rt::WindowState::Minimized
                                      : rt::WindowState::Normal);
}

void Form::resizeWindow()
{
    // At 15 twips a pixel, 6000 by 2700 twips give 400 by 180 pixels; a size that rounds to zero
    // or below becomes one pixel.
    const double tpp = twipsPerPixel();
    const int w = std::max(1, int(std::lround(width_ / tpp)));
    const int h = std::max(1, int(std::lround(height_ / tpp)));
    // In a host's window the window keeps the host's size, and shows the
    // form shrunk where it is laid out larger.
    window_->resize(hostSize_.isEmpty() ? Size{w, h} : hostSize_);
    window_->setFrameSize(Size{w, h});
}

void Form::Move(double left, double top)
{
    left_ = Sng(left);
    top_ = Sng(top);
    const double tpp = twipsPerPixel();
    window_->move(Point{int(std::lround(left_ / tpp)), int(std::lround(top_ / tpp))});
}

void Form::PaintPicture(const Picture& picture, double x, double y, double width, double height)
{
    if (picture.isNull())
        throw Error("invalid picture");
    const double tpp = twipsPerPixel();
    window_->paintPicture(picture, RectF{x / tpp, y / tpp, width / tpp, height / tpp});
}

void Form::setBrightness(int percent)
{
    percent = std::clamp(percent, 0, kFullBrightness);
    if (percent == brightness_)
        return;
    brightness_ = percent;
    window_->setBrightness(percent);
}

void Form::SetTopMost()
{
    if (!hosted_)
        window_->setTopMost();
}

Picture Form::LoadPicture(const std::string& name) const
{
    return services_.platform.loadPicture(name);
}

void Form::setIcon(const std::string& pictureName)
{
    window_->setIcon(pictureName);
}

void Form::Unload()
{
    if (ended_)
        return;
    // An earlier refusal must not stop this attempt; only one met inside Form_Unload counts below.
    endRefused_ = false;
    int16_t cancel = 0;
    Form_Unload(cancel);
    // The form's own handler may have asked for the end already, and been
    // refused it: asked once is enough.
    if (cancel == 0 && !ended_ && !endRefused_)
        End();
}

void Form::End()
{
    if (ended_)
        return;
    // The program is asked while the form still covers the screen.
    if (services_.mayEnd && !services_.mayEnd()) {
        endRefused_ = true;
        return;
    }
    // Timers of an ended form neither tick nor wake the program again.
    ended_ = true;
    // With ended_ already set, a call to End() or Unload() made from within hide() or the end
    // service returns at once.
    window_->hide();
    if (services_.end)
        services_.end();
}

void Form::raiseClick()
{
    if (!ended_ && !hosted_)
        Form_Click();
}

void Form::raiseKeyPress(int16_t code)
{
    // The handler gets this local copy by reference, so a change it makes to the code goes no
    // further.
    if (!ended_ && !hosted_)
        Form_KeyPress(code);
}

std::vector<std::string> Form::stackingOrder() const
{
    std::vector<std::string> names;
    for (const SceneItem* item : scene_.frontToBack())
        names.push_back(item->name);
    return names;
}

}  // namespace rt
