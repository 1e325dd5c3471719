/*
 * Sizes a caption by counting characters and lines; bounds() is the measured size placed at the
 * origin.
 */
#include "runtime/null/text_box.h"

#include <algorithm>
#include <cmath>

namespace rt::null {

namespace {
// Characters, not bytes, of UTF-8 text: every byte but a continuation.
int characters(const std::string& line)
{
    return int(std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

Size NullTextBox::measure() const
{
    if (text_.empty())
        return {};
    const double em = font_.points * kPixelsPerPoint;
    int widest = 0;
    int lines = 0;
    size_t start = 0;
    // The end itself is included, so a trailing newline counts as one more, empty line.
    while (start <= text_.size()) {
        const size_t end = std::min(text_.find('\n', start), text_.size());
        widest = std::max(widest, characters(text_.substr(start, end - start)));
        ++lines;
        start = end + 1;
    }
    // At 8.25 points the em is 11 pixels: five characters on one line take 27.5 by 13.75, rounded
    // up to 28 by 14.
    return Size{int(std::ceil(widest * kCharWidthEm * em)), int(std::ceil(lines * kLineHeightEm * em))};
}

RectF NullTextBox::bounds() const
{
    const Size s = measure();
    return RectF{0, 0, double(s.width), double(s.height)};
}

}  // namespace rt::null
