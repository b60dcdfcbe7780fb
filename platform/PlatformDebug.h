#pragma once
// The debugger output stream. Here it is the standard error stream.
#include <cstdio>

namespace plat {

// Writes text as it stands (never used as a format).
void DebugOutput(const char* text);

// Sends the text of DebugOutput to sink instead (null: to the error stream
// again). Set before the threads that log start.
using DebugOutputSink = void (*)(const char* text);
void SetDebugOutputSink(DebugOutputSink sink);

// A stdio stream whose text goes to DebugOutput line by line, for libraries
// that write their diagnostics to a FILE*. Made once, never closed.
std::FILE* GetDebugOutputFile();

}  // namespace plat
