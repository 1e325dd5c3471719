// Which input on the form's window becomes the form's click and key press
// events, the same on every platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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

}  // namespace rt
