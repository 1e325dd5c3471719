/*
 * Measures and draws text of several lines in one GDI font. The constructor makes the font and
 * takes its line height; setText then splits the text and stores its size, so measure and bounds
 * need no device context. paint steps down by the same line height, which keeps the drawing within
 * the measured height.
 */
#include "runtime/win32/text_box.h"

#include <algorithm>
#include <cmath>

namespace rt::win32 {

namespace {
constexpr int kPointsPerInch = 72;

std::vector<std::wstring> linesOf(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    // There is one line more than there are line feeds: "a\n" gives "a" and an empty line, and
    // empty text gives one empty line.
    for (;;) {
        const size_t end = text.find(L'\n', start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            return lines;
        start = end + 1;
    }
}

// A screen-compatible device context with the font selected, for measuring.
class Measurer {
public:
    explicit Measurer(HFONT font) : dc_(CreateCompatibleDC(nullptr)), previous_(SelectObject(dc_, font)) {}
    ~Measurer()
    {
        // The font must leave the context before it can be deleted; the text box, not the
        // measurer, owns it.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};
}  // namespace

Win32TextBox::Win32TextBox(const LabelFont& font, Colour colour, int dpi) : colour_(colour)
{
    LOGFONTW lf{};
    // A negative height asks for the size of the characters without the cell's internal leading.
    // 12 points at 96 dpi give 12 * 96 / 72 = 16, so -16.
    lf.lfHeight = -int(std::lround(font.points * dpi / kPointsPerInch));
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic ? TRUE : FALSE;
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    const std::wstring face = widen(font.family);
    // copy adds no null; the zeroed structure supplies it after at most 31 characters.
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    font_ = CreateFontIndirectW(&lf);
    const Measurer m(font_);
    TEXTMETRICW tm{};
    GetTextMetricsW(m.dc(), &tm);
    lineHeight_ = int(tm.tmHeight);
    // Must come after lineHeight_ is set, which the stored height is multiplied from.
    setText("");
}

Win32TextBox::~Win32TextBox()
{
    if (font_)
        DeleteObject(font_);
}

void Win32TextBox::setText(const std::string& text)
{
    lines_ = linesOf(widen(text));
    const Measurer m(font_);
    int widest = 0;
    for (const std::wstring& line : lines_) {
        SIZE extent{};
        GetTextExtentPoint32W(m.dc(), line.c_str(), int(line.size()), &extent);
        widest = std::max(widest, int(extent.cx));
    }
    size_ = Size{widest, int(lines_.size()) * lineHeight_};
    inked_ = text.empty() ? 0 : widest;
}

RectF Win32TextBox::bounds() const
{
    // Empty text still measures one line high, but its bounds are empty.
    if (inked_ == 0)
        return RectF{};
    return RectF{0, 0, double(inked_), double(size_.height)};
}

void Win32TextBox::paint(HDC dc, Point at) const
{
    const HGDIOBJ previous = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(colour_));
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    for (size_t i = 0; i < lines_.size(); ++i)
        TextOutW(dc, at.x, at.y + int(i) * lineHeight_, lines_[i].c_str(), int(lines_[i].size()));
    // Puts the caller's font back, so that the destructor can delete this one.
    SelectObject(dc, previous);
}

}  // namespace rt::win32
