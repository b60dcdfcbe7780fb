#pragma once
// Where the grid's path costs learn of the tethered fighters a searcher
// should keep clear of. The fighters' side registers a source at start-up;
// until then there are no threats and paths cost only distance, steps and
// occupied cells.
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"

// A tethered fighter to avoid: cells within fReach of the tether centre
// cost more, the more the closer they lie to the fighter itself.
struct NavThreat {
  TVector3 vTetherCentre{0, 0, 0};
  TVector3 vPosition{0, 0, 0};
  // The tether radius plus the fighter's first weapon attack's area radius
  // plus 0.3.
  float fReach = 0.0f;
};

class CNavThreatSource {
public:
  virtual ~CNavThreatSource() = default;
  // Appends the threats for a searching fighter (out arrives empty); the
  // searcher's team decides which teams count.
  virtual void CollectThreats(int32_t searcherId, std::vector<NavThreat>& out) = 0;
};

// Not owned; null removes it.
void SetNavThreatSource(CNavThreatSource* source);
CNavThreatSource* GetNavThreatSource();
