// Control properties that read and write like fields (`Label4.Caption = ...`)
// while the control reacts to every write (moves its scene item, resizes to
// its caption). Single-precision properties are read as double so that an
// expression over them is evaluated in double and rounded once when stored.
#pragma once

#include <functional>
#include <utility>

#include "runtime/numeric.h"

namespace rt {

namespace detail {
template <typename T>
inline T store(const T& v)
{
    return v;
}
inline float storeSingle(double v)
{
    return Sng(v);
}
}  // namespace detail

template <typename Stored, typename Read = Stored>
class Property {
public:
    using Getter = std::function<Stored()>;
    using Setter = std::function<void(Stored)>;

    Property(Getter get, Setter set) : get_(std::move(get)), set_(std::move(set)) {}
    Property(const Property&) = delete;

    Property& operator=(const Property& other)
    {
        assign(static_cast<Read>(other));
        return *this;
    }
    template <typename V>
    Property& operator=(V&& value)
    {
        assign(static_cast<Read>(std::forward<V>(value)));
        return *this;
    }

    operator Read() const { return static_cast<Read>(get_()); }
    Read value() const { return static_cast<Read>(get_()); }

private:
    void assign(const Read& value)
    {
        if (!set_)
            throw Error("property is read-only");
        if constexpr (std::is_same_v<Stored, float>)
            set_(detail::storeSingle(value));
        else
            set_(static_cast<Stored>(value));
    }

    Getter get_;
    Setter set_;
};

// Left, Top, Width, Height: stored single, read double.
using Single = Property<float, double>;

}  // namespace rt
