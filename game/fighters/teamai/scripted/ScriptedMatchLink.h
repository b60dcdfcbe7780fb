#pragma once
// What the scripted team AIs need of the match above them: the level's
// terrain instance (its named markers), the weapon scramble's pick-ups and
// the falling floor sections. The match registers its answers at start-up;
// without a link there is no terrain, no weapon to fetch and no floor that
// drops, and the AIs that need them simply never find a place to go.
#include "core/math/Matrix.h"
#include "core/math/Vector.h"

class CMeshInstance;

class CScriptedMatchLink {
public:
  virtual ~CScriptedMatchLink() = default;
  // The level's terrain mesh instance, or null.
  virtual CMeshInstance* GetTerrainInstance() { return nullptr; }
  // The grid node of the nearest weapon on the ground; powerful weapons
  // only when allowed. -1 for none.
  virtual int FindNearestWeapon(const TVector3& from, bool powerfulAllowed) {
    (void)from;
    (void)powerfulAllowed;
    return -1;
  }
  // The point stands on the floor section that drops next.
  virtual bool IsOnDroppingSection(const TVector3& point) {
    (void)point;
    return false;
  }
  // A grid node within the radius off the dropping section, -1 for none.
  virtual int FindSafeNode(const TVector3& from, float radius) {
    (void)from;
    (void)radius;
    return -1;
  }
};

// Not owned; null restores the link that answers nothing.
void SetScriptedMatchLink(CScriptedMatchLink* link);
CScriptedMatchLink& GetScriptedMatchLink();

// The transform of the terrain's attribute of that name; false (out left
// alone) without a terrain or without the attribute.
bool FindTerrainMarker(const char* name, TTransform& out);
