#include "runtime/null/wake_up.h"

namespace rt {

void NullWakeUp::fire()
{
    due_.reset();
    woken_();
}

}  // namespace rt
