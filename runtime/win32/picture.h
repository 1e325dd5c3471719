// The built-in pictures: the program file's RCDATA resources, named after
// the picture files, decoded by the Windows Imaging Component (a GIF's
// first frame with its transparent colour, and the JPEG photograph).
// Sprites keep one decode shared by every control that shows them; the
// photograph is decoded for the one stretch that uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/picture.h"
#include "runtime/win32/bitmap.h"

namespace rt::win32 {

// Decodes an encoded picture's first frame; empty when WIC cannot.
Pixels decodePicture(const void* data, size_t size);
// The first frame's pixel size, read without decoding it.
Size pictureSize(const void* data, size_t size);

class Win32Picture final : public PictureData {
public:
    // The built-in picture of this name ("emblem.gif"). A name the program
    // does not hold gives an empty picture.
    static Picture load(const std::string& name);
    static const Win32Picture& of(const Picture& picture)
    {
        return static_cast<const Win32Picture&>(*picture.data());
    }

    Win32Picture(std::string name, const void* data, size_t size);

    const std::string& name() const override { return name_; }
    Size pixelSize() const override { return size_; }
    // WIC decodes these small pictures in well under the time a thread
    // would take to start: nothing is done ahead.
    void decodeAhead(double) const override {}

    // The shared decode, made at the first call.
    const Pixels& pixels() const;
    // A fresh decode, not kept.
    Pixels decode() const;

private:
    std::string name_;
    const void* data_;  // the resource, mapped for the life of the process
    size_t bytes_;
    Size size_;
    mutable std::optional<Pixels> pixels_;
};

}  // namespace rt::win32
