/*
 * Clears the deadline before calling back, so a start() made inside the callback survives.
 */
#include "runtime/null/wake_up.h"

namespace rt::null {

void NullWakeUp::fire()
{
    due_.reset();
    woken_();
}

}  // namespace rt::null
