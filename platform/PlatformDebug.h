#pragma once
// The debugger output stream. Here it is the standard error stream.
namespace plat {

// Writes text as it stands (never used as a format).
void DebugOutput(const char* text);

}  // namespace plat
