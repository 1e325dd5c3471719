// A form's window in tests: it shows nothing and records what it is told,
// so that a test can read what a form put on the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform.h"
#include "runtime/scene.h"

namespace rt::null {

class NullFormWindow final : public FormWindow {
public:
    // A picture painted on the form's background, in window pixels.
    struct Painted {
        std::string picture;
        RectF target;
    };

    explicit NullFormWindow(Form& form) : form_(form) {}

    void setTitle(const std::string& title) override { title_ = title; }
    void setIcon(const std::string& pictureName) override { icon_ = pictureName; }
    void resize(Size pixels) override { size_ = pixels; }
    void setFrameSize(Size frame) override { frame_ = frame; }
    void move(Point pixels) override { position_ = pixels; }
    void show(WindowState state) override { shown_ = state; }
    void hide() override { shown_.reset(); }
    void setTopMost() override { topMost_ = true; }
    void hostIn(uint64_t nativeWindow) override { host_ = nativeWindow; }
    void paintPicture(const Picture& picture, const RectF& target) override;
    void setBackColour(Colour colour) override { backColour_ = colour; }
    void setBrightness(int percent) override;
    void changesPending() override { ++changesPending_; }
    void placeOn(const Monitor& monitor) override { placedOn_ = monitor; }
    void followHost() override { ++followedHost_; }

    const std::string& title() const { return title_; }
    const std::string& icon() const { return icon_; }
    Size size() const { return size_; }
    Size frameSize() const { return frame_; }
    Point position() const { return position_; }
    // How it was last shown; nothing while hidden or never shown.
    std::optional<WindowState> shown() const { return shown_; }
    bool topMost() const { return topMost_; }
    uint64_t host() const { return host_; }
    // Every picture painted on the form, in order.
    const std::vector<Painted>& painted() const { return painted_; }
    Colour backColour() const { return backColour_; }
    int brightness() const { return brightness_; }
    // The monitor it was last placed on, and how often it followed its host.
    const Monitor& placedOn() const { return placedOn_; }
    int followedHost() const { return followedHost_; }
    // How often the form said it had changes to show.
    int changesPendingCount() const { return changesPending_; }
    // Repaints what is due as the platforms' windows do once the handlers
    // now running are done: the form's changes and the pictures painted,
    // merged, or the whole frame after a change of brightness. The number of
    // pixels repainted.
    int64_t repaintPending();
    // The names of the controls shown over the painted pictures, from back
    // to front: the visible ones that meet the window.
    std::vector<std::string> shownControls() const;

private:
    Form& form_;
    std::string title_, icon_;
    Size size_, frame_;
    Point position_;
    std::optional<WindowState> shown_;
    bool topMost_ = false;
    uint64_t host_ = 0;
    std::vector<Painted> painted_;
    Colour backColour_ = kWhite;
    int brightness_ = kFullBrightness;
    int changesPending_ = 0;
    bool wholePending_ = false;
    std::vector<ChangedRect> pictureAreas_;  // painted since the last repaint
    Monitor placedOn_;
    int followedHost_ = 0;
};

}  // namespace rt::null
