// A built-in picture in tests: its name and a size, nothing decoded.
#pragma once

#include <string>

#include "runtime/picture.h"

namespace rt::null {

class NullPicture final : public PictureData {
public:
    NullPicture(std::string name, Size size) : name_(std::move(name)), size_(size) {}

    const std::string& name() const override { return name_; }
    Size pixelSize() const override { return size_; }
    void decodeAhead(double) const override {}

private:
    std::string name_;
    Size size_;
};

}  // namespace rt::null
