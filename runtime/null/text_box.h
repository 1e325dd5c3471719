// A caption in tests, measured by a fixed rule instead of a font: every
// character is half an em wide and every line an em and a quarter high, the
// em being the font's size in points at 96 dots per inch, rounded up.
#pragma once

#include <string>

#include "runtime/platform.h"

namespace rt::null {

class NullTextBox final : public TextBox {
public:
    static constexpr double kPixelsPerPoint = 96.0 / 72.0;
    static constexpr double kCharWidthEm = 0.5;
    static constexpr double kLineHeightEm = 1.25;

    NullTextBox(const LabelFont& font, Colour colour) : font_(font), colour_(colour) {}

    void setText(const std::string& text) override { text_ = text; }
    void setColour(Colour colour) override { colour_ = colour; }
    Size measure() const override;
    RectF bounds() const override;

    const std::string& text() const { return text_; }
    Colour colour() const { return colour_; }
    const LabelFont& font() const { return font_; }

private:
    LabelFont font_;
    Colour colour_;
    std::string text_;
};

}  // namespace rt::null
