// Lock files in the user's runtime folder, by which copies of the program
// in one session agree: which of them plays the sounds, and that only one
// waits in the background.
#pragma once

#include <QString>

namespace programs::desktop {

// Where a lock file of this name lives: in $XDG_RUNTIME_DIR, else in /tmp
// under a name that holds the user's id.
QString lockFilePath(const QString& name);

// A text made fit for a lock file's name: anything but ASCII letters,
// digits, ':', '.' and '-' becomes '_'.
QString lockFileKey(const QString& text);

// Opens (making it if need be) the lock file at path, or returns -1 when it
// cannot be used: a symbolic link, not a regular file, or another user's.
int openLockFile(const QString& path);

}  // namespace programs::desktop
