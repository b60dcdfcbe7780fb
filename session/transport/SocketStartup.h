#pragma once
// The start-up line every transport logs when it is made.
void LogSocketStartup();
