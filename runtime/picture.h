// A picture built into the program, as the form and its controls hold it: a
// shared handle to what the platform decoded. Sprites share one decode for
// every control that shows them; the photograph is decoded only for the one
// stretch that uses it.
#pragma once

#include <memory>
#include <string>

#include "runtime/geometry.h"

namespace rt {

// What a platform keeps of a picture; its decoding is the platform's own.
class PictureData {
public:
    virtual ~PictureData() = default;
    // The built-in picture's name, e.g. "emblem.gif".
    virtual const std::string& name() const = 0;
    // Pixel size of what the window shows: for a GIF, its first frame.
    virtual Size pixelSize() const = 0;
    // Starts decoding what the window shows at this device pixel ratio on a
    // thread of its own, to overlap whatever the program does meanwhile.
    virtual void decodeAhead(double devicePixelRatio) const = 0;
};

class Picture {
public:
    Picture() = default;
    explicit Picture(std::shared_ptr<const PictureData> data) : data_(std::move(data)) {}

    bool isNull() const { return !data_; }
    std::string name() const { return data_ ? data_->name() : std::string(); }
    Size pixelSize() const { return data_ ? data_->pixelSize() : Size(); }
    void decodeAhead(double devicePixelRatio = 1.0) const
    {
        if (data_)
            data_->decodeAhead(devicePixelRatio);
    }

    const PictureData* data() const { return data_.get(); }

private:
    std::shared_ptr<const PictureData> data_;
};

// The ratio pictures are drawn at on a screen of the given device pixel
// ratio: 2 where the twice-sized variants are used, 1 otherwise.
inline double pictureRatio(double devicePixelRatio)
{
    return devicePixelRatio >= 2.0 ? 2.0 : 1.0;
}

}  // namespace rt
