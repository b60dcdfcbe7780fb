/*
 * Chooses the far plane from the fog or, failing that, from the size of the level.
 */
#include "game/match/camera/MatchFarClip.h"

#include <algorithm>
#include <functional>

#include "scene/render/Fog.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"

namespace {
constexpr float kNoOctreeFar = 10000.0f;
}

float ComputeMatchFarClip(const CGameWorld& world, const TVector3& p) {
  const CFog* fog = world.GetFog();
  const auto& statics = world.GetStaticMeshes();
  CMeshInstance* terrain = statics.empty() ? nullptr : statics[0];
  // A fog with no distance of its own (0, the default) would clip the
  // whole scene away: the level's extent is taken instead.
  if (fog && fog->bEnabled && (!terrain || !fog->OverlapsFog(terrain)) && fog->settings.fZeroVisibilityDistance > 0.0f)
    return fog->settings.fZeroVisibilityDistance;
  const COctree* octree = world.GetOctree();
  if (!octree || !octree->GetRoot()) return kNoOctreeFar;
  // A copy, so growing it to the camera leaves the octree's own box alone.
  TAabb box = octree->GetRoot()->box;
  box.min.Set(std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z));
  box.max.Set(std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z));
  float e[3] = {box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z};
  std::sort(e, e + 3, std::greater<float>());
  // Estimates the box diagonal without a square root, and the 1.2 keeps it from falling short.
  // Extents 400, 300 and 100 give 600 against a true 510; a unit cube gives 1.8 against 1.73,
  // where 1.5 would cut the far corner.
  return (e[0] + (e[1] + e[2]) * 0.25f) * 1.2f;
}
