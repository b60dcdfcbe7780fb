/*
 * Logs one closing line and returns 0 without reading its arguments.
 */
#include "core/App.h"

#include "core/DebugLog.h"

int RunApplication(int /*argc*/, char** /*argv*/) {
  DebugPrintf("Program should quit normally now...\n");
  return 0;
}
