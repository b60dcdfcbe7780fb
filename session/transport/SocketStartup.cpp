#include "session/transport/SocketStartup.h"

#include "core/DebugLog.h"

// POSIX sockets need no start-up call; the line stays so that a log shows
// when a transport came to life.
void LogSocketStartup() { DebugPrintf("Initialized %s, %s\n", "POSIX sockets", "Running"); }
