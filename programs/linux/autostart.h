// The clock that waits in the background, switched on and off by the user:
// an entry in the desktop's autostart folder starts it with every session
// ($XDG_CONFIG_HOME/autostart/shipclock-background.desktop), and the
// settings window starts or ends the one of this session at once.
#pragma once

#include <QString>

namespace programs::desktop {

QString autostartEntryPath();
bool autostartEnabled();

// Writes the entry, making the folder when needed; it starts `program`
// with --background. False, with the reason in `error`, when it could not.
bool writeAutostartEntry(const QString& program, QString& error);
// Removes the entry; no entry is no error.
bool removeAutostartEntry(QString& error);

// Starts `program` with --background, apart from this process.
bool startBackground(const QString& program, QString& error);
// Ends the one that waits in this session, if any, and waits until it has
// gone, so that one started next is not turned away.
void endBackground();

}  // namespace programs::desktop
