/*
 * Holds the process-wide unit maker; the pointer is never null, so callers need no check.
 */
#include "objects/portal/PortalUnits.h"

namespace {
CNoPortalUnits g_noUnits;
CPortalUnitMaker* g_pMaker = &g_noUnits;
}  // namespace

void SetPortalUnitMaker(CPortalUnitMaker* maker) { g_pMaker = maker ? maker : &g_noUnits; }
CPortalUnitMaker& GetPortalUnitMaker() { return *g_pMaker; }
