/*
 * Decodes encoded pictures held in memory into 32-bit pixels through WIC, and finds the built-in
 * ones among the program's resources. Reading a size and decoding both begin with firstFrame, and
 * any failure there gives an empty result instead of an error. A Win32Picture reads its size when
 * made and its pixels only when asked. COM must be ready on the calling thread.
 */
#include "runtime/win32/picture.h"

#include <wincodec.h>

#include <algorithm>
#include <cctype>

namespace rt::win32 {

namespace {

// A COM interface pointer released when it goes.
template <typename T>
class Com {
public:
    Com() = default;
    ~Com()
    {
        if (p_)
            p_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    // For calls that fill in a new pointer. It does not release one already held, so use it once,
    // on an empty Com.
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The first frame of an encoded picture, or nothing.
bool firstFrame(const void* data, size_t size, Com<IWICImagingFactory>& factory, Com<IWICBitmapFrameDecode>& frame)
{
    // The stream takes its length as a 32-bit number; a larger size would be cut short by the cast
    // below.
    if (!data || size == 0 || size > 0xFFFFFFFFu)
        return false;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out()))))
        return false;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    // Each step needs the pointer the one before it filled in, and && stops at the first failure.
    // The stream reads the caller's bytes in place, so data must stay valid as long as the frame
    // is used.
    return SUCCEEDED(factory->CreateStream(stream.out())) &&
           SUCCEEDED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), DWORD(size))) &&
           SUCCEEDED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                      decoder.out())) &&
           SUCCEEDED(decoder->GetFrame(0, frame.out()));
}

// The resource of a picture file: its name in capitals, the dot an
// underscore ("emblem.gif" is EMBLEM_GIF).
std::wstring resourceName(const std::string& name)
{
    std::string upper = name;
    // The character is taken as unsigned because toupper is undefined for negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return c == '.' ? '_' : char(std::toupper(c)); });
    return widen(upper);
}

}  // namespace

Pixels decodePicture(const void* data, size_t size)
{
    Pixels out;
    Com<IWICImagingFactory> factory;
    Com<IWICBitmapFrameDecode> frame;
    if (!firstFrame(data, size, factory, frame))
        return out;
    // Premultiplied BGRA: a GIF's transparent colour comes out with alpha 0.
    Com<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    if (FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0)
        return out;
    // Widened before multiplying, so the product is not cut to 32 bits. A 100x50 picture takes
    // 5000 elements, rows of 400 bytes and 20000 bytes in all.
    std::vector<uint32_t> argb(size_t(width) * height);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, UINT(argb.size() * 4), reinterpret_cast<BYTE*>(argb.data()))))
        return out;
    // Filled in only once the copy has succeeded, so a failed decode returns with no size and no
    // pixels.
    out.width = int(width);
    out.height = int(height);
    out.argb = std::move(argb);
    return out;
}

Size pictureSize(const void* data, size_t size)
{
    Com<IWICImagingFactory> factory;
    Com<IWICBitmapFrameDecode> frame;
    UINT width = 0, height = 0;
    if (!firstFrame(data, size, factory, frame) || FAILED(frame->GetSize(&width, &height)))
        return {};
    return Size{int(width), int(height)};
}

Picture Win32Picture::load(const std::string& name)
{
    const void* data = nullptr;
    size_t size = 0;
    // When the resource is not found, data stays null and size 0, which firstFrame refuses: the
    // picture then has an empty size and empty pixels. Resource memory needs no freeing.
    if (HRSRC found = FindResourceW(instance(), resourceName(name).c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */)) {
        if (HGLOBAL loaded = LoadResource(instance(), found)) {
            data = LockResource(loaded);
            size = SizeofResource(instance(), found);
        }
    }
    return Picture(std::make_shared<Win32Picture>(name, data, size));
}

Win32Picture::Win32Picture(std::string name, const void* data, size_t size)
    : name_(std::move(name)), data_(data), bytes_(size), size_(pictureSize(data, size))
{
}

const Pixels& Win32Picture::pixels() const
{
    // A failed decode is kept too, as empty pixels, and is not tried again. The reference returned
    // lasts as long as this picture.
    if (!pixels_)
        pixels_ = decode();
    return *pixels_;
}

Pixels Win32Picture::decode() const
{
    return decodePicture(data_, bytes_);
}

}  // namespace rt::win32
