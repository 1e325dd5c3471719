// One clock waits in the background per desktop session: the first holds
// a lock that the kernel lets go however it ends, and the others, and the
// settings window that ends it, learn its process from the lock.
#pragma once

#include <sys/types.h>

namespace programs::desktop {

// Takes the session's lock for the life of this process. False when
// another process holds it; then `holder` is that process.
bool takeBackgroundLock(pid_t& holder);

// The process that waits in the background in this session, or 0.
pid_t backgroundHolder();

}  // namespace programs::desktop
