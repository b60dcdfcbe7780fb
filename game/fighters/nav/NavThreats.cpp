/*
 * Keeps the process-wide pointer through which FindPath reaches the threat source.
 */
#include "game/fighters/nav/NavThreats.h"

namespace {
CNavThreatSource* gSource = nullptr;
}

void SetNavThreatSource(CNavThreatSource* source) { gSource = source; }
CNavThreatSource* GetNavThreatSource() { return gSource; }
