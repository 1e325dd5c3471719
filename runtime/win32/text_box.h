// A caption's text in a GDI font: the label's face, size, weight and slant
// with the Cyrillic character set, its lines one under the other from the
// top left, drawn transparently in the label's colour.
#pragma once

#include <string>
#include <vector>

#include "runtime/platform.h"
#include "runtime/win32/win32.h"

namespace rt::win32 {

class Win32TextBox final : public TextBox {
public:
    // `dpi`: the logical dots per inch the font's points are turned into
    // pixels at.
    Win32TextBox(const LabelFont& font, Colour colour, int dpi);
    ~Win32TextBox() override;
    Win32TextBox(const Win32TextBox&) = delete;
    Win32TextBox& operator=(const Win32TextBox&) = delete;

    void setText(const std::string& text) override;
    void setColour(Colour colour) override { colour_ = colour; }
    Size measure() const override { return size_; }
    RectF bounds() const override;

    // Draws the text with its top left at `at` into a device context whose
    // clipping the caller has set.
    void paint(HDC dc, Point at) const;

private:
    HFONT font_ = nullptr;
    Colour colour_;
    std::vector<std::wstring> lines_;
    int lineHeight_ = 0;
    Size size_;     // widest line's advance, lines times the line height
    int inked_ = 0; // width of the widest line's ink, 0 for no text
};

}  // namespace rt::win32
