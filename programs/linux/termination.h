// Ending cleanly on SIGTERM: the signal is only noted by its handler, and
// the form is ended from the event loop.
#pragma once

#include <functional>

namespace programs::desktop {

// Starts catching SIGTERM; call it first thing, so that a signal that comes
// during start-up is kept for the event loop.
void catchTermination();

// Calls `ended` from the event loop once SIGTERM has arrived. The signal
// handler itself only writes to a socket, which is all it may safely do.
void endOnTermination(std::function<void()> ended);

}  // namespace programs::desktop
