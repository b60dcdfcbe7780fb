#include "objects/ai/PathGraphAccess.h"

namespace {
CNoPathGraphs gStandIn;
CPathGraphAccess* gAccess = &gStandIn;
}  // namespace

void SetPathGraphAccess(CPathGraphAccess* access) { gAccess = access ? access : &gStandIn; }
CPathGraphAccess& GetPathGraphAccess() { return *gAccess; }
