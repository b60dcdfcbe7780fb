#pragma once
// The program's diagnostic print and the standard file messages.
#include <string_view>

// printf-style; the formatted message is cut at 1023 characters.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "Error Loading File: '<name>' - Check Path and File Exists!" followed by
// the working directory line.
void LogFileLoadError(std::string_view name);
// "Error Creating File: '<name>' - Check Path and File Attributes!"
void LogFileCreateError(std::string_view name);

// DebugPrintf, but a message the run has already written is not written
// again: a fault of a file that is read anew at every world reset is told
// once.
void DebugPrintfOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));
