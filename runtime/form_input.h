// Which input on the form's window becomes the form's click and key press
// events, and which tip the pointer brings up, the same on every platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/scene.h"

namespace rt {

// A click is the form's when the left button went down on bare window area
// (no control under it) and came up there. A click on a control is that
// control's own event, which nothing handles.
class ClickRule {
public:
    void press(bool leftButton, bool onBare) { pressOnBare_ = leftButton && onBare; }
    // Whether this release completes the form's click.
    bool release(bool leftButton, bool onBare)
    {
        if (!leftButton || !pressOnBare_ || !onBare)
            return false;
        pressOnBare_ = false;
        return true;
    }

private:
    bool pressOnBare_ = false;
};

inline constexpr char16_t kDeleteCharacter = 0x7F;

// The key code of the form's key press for what a key typed (UTF-16), or
// nothing. Only a key that produces a character raises it: not Shift, Ctrl
// or Alt alone, arrows or function keys (they type nothing). Delete
// produces no character either, though some platforms hand it on as one
// (DEL, also typed by Ctrl+Backspace), and Alt with a key is a menu key, not
// a character.
inline std::optional<int16_t> keyAsciiOf(std::u16string_view typed, bool alt)
{
    if (typed.empty() || typed.front() == kDeleteCharacter || alt)
        return std::nullopt;
    return int16_t(typed.front());
}

// The tip under the pointer: that of the visible control there, where it has
// one. A control in front without a tip hides the tips behind it, as it
// hides their pictures. The window tells the rule each move of the pointer
// over it, and its leaving; the platform shows the tip once the pointer has
// rested on its control for the platform's own delay, and takes it away as
// soon as the pointer is off that control. Moving the pointer raises no
// event of the form.
class ToolTipRule {
public:
    // The pointer is over `control` now (nullptr: over bare window, or gone
    // from the window). Whether the tip under it is another one now, or none:
    // then the one shown goes.
    bool pointerOver(const SceneItem* control)
    {
        const SceneItem* owner = control && !control->toolTip.empty() ? control : nullptr;
        const bool changed = owner != owner_;
        owner_ = owner;
        tip_ = owner ? owner->toolTip : std::string();
        return changed;
    }
    // The tip under the pointer; empty where there is none.
    const std::string& tip() const { return tip_; }

private:
    const SceneItem* owner_ = nullptr;  // only compared: the control may have gone since
    std::string tip_;
};

}  // namespace rt
