// Resume-next error handling: a handler runs its statements one by one, and a
// statement whose operation fails is abandoned (nothing of it is assigned)
// while the handler goes on with the next one.
//
//     rt::ResumeNext step;
//     step([&] { Label3.Left = 10; });
//     if (step.test([&] { return Weekday(d, 1) == 1; })) { ... }
#pragma once

#include <exception>

namespace rt {

class ResumeNext {
public:
    template <typename Statement>
    void operator()(Statement&& statement) noexcept
    {
        try {
            statement();
        } catch (const std::exception&) {
            ++failures_;
        }
    }

    // A test whose evaluation fails counts as passed: execution goes on with
    // the first statement the test guards.
    template <typename Condition>
    bool test(Condition&& condition) noexcept
    {
        try {
            return condition();
        } catch (const std::exception&) {
            ++failures_;
            return true;
        }
    }

    int failures() const { return failures_; }

private:
    int failures_ = 0;
};

}  // namespace rt
