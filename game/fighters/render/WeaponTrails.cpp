/*
 * Draws the ribbons a moving weapon leaves, using pairs of named points on its meshes.
 * RebuildTrailSegments finds the points, SampleWeaponTrails records their positions in a ring of
 * three sample vectors, and DrawWeaponTrails spans quads between the newest two. The segments keep
 * raw instance pointers, so they must be rebuilt whenever the instance tree changes.
 */
#include "game/fighters/render/WeaponTrails.h"

#include <algorithm>
#include <cstdio>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/render/FighterTextures.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RenderManager.h"
#include "world/GameWorld.h"

namespace WeaponTrails {

namespace {
// The names are fixed: formatted once.
const char* SegmentName(int n) {
  static char names[kMaxSegmentPoints][24];
  static bool made = false;
  if (!made) {
    // Only 1 to 9 get a leading zero: the names end in 0, 01, 09 and 10. The index n must stay
    // below kMaxSegmentPoints.
    for (int i = 0; i < kMaxSegmentPoints; ++i)
      std::snprintf(names[i], sizeof names[i], (i >= 1 && i <= 9) ? "string,LSeg=0%i" : "string,LSeg=%i", i);
    made = true;
  }
  return names[n];
}

TVector3 FighterOrigin(CSarvokAvatar& fighter) {
  const TTransform* t = fighter.GetWorldTransform();
  return t ? t->origin : fighter.transform.origin;
}

TVector3 At(const TrailSample& s) { return TVector3(s.x, s.y, s.z); }

float Weight(float motion) { return std::clamp(motion * kMotionGain, 0.0f, 1.0f); }
}  // namespace

void CollectTrailSegments(CSarvokAvatar& fighter, CMeshInstance* instance) {
  if (!instance) return;
  if (ShadedMesh* mesh = instance->GetMesh()) {
    // Ascending order matters, because drawing treats neighbouring entries as the two edges of one
    // ribbon.
    for (int n = 0; n < kMaxSegmentPoints; ++n) {
      const int index = mesh->FindAttributeByName(SegmentName(n));
      if (index >= 0) fighter.vTrailSegments.push_back({index, instance});
    }
  }
  // Child instances append after their parent's points; a null child ends at the check above.
  for (const MeshChildEntry& child : instance->GetChildren()) CollectTrailSegments(fighter, child.pInstance);
}

void RebuildTrailSegments(CSarvokAvatar& fighter, CMeshInstance* instance) {
  fighter.vTrailSegments.clear();
  fighter.iTrailRing = 0;
  CollectTrailSegments(fighter, instance);
  // With the samples emptied, the first new sample has no motion and the first draw finds no older
  // one, so no ribbon joins the old weapon to the new.
  for (auto& samples : fighter.vTrailSamples) samples.clear();
}

void SampleWeaponTrails(CSarvokAvatar& fighter) {
  const int previous = fighter.iTrailRing;
  // The ring runs downwards, 0, 2, 1, 0, so the previous sample is always at the newest index plus
  // one, modulo 3.
  fighter.iTrailRing = fighter.iTrailRing - 1 < 0 ? 2 : fighter.iTrailRing - 1;
  const TVector3 origin = FighterOrigin(fighter);
  const std::vector<TrailSegmentPoint>& points = fighter.vTrailSegments;
  if (points.size() % 2 == 0) {
    std::vector<TrailSample>& now = fighter.vTrailSamples[fighter.iTrailRing];
    const std::vector<TrailSample>& before = fighter.vTrailSamples[previous];
    const bool standing = origin.x == fighter.vLastTrailPosition.x && origin.y == fighter.vLastTrailPosition.y &&
                          origin.z == fighter.vLastTrailPosition.z;
    now.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      TVector3 p = origin;
      if (points[i].pInstance) points[i].pInstance->GetAttributePosition(points[i].iAttribute, p);
      const TVector3 q = i < before.size() ? At(before[i]) : p;
      const TVector3 d = p - q;
      // Motion is the squared distance since the last sample, counted only while the fighter's
      // origin stays put; otherwise walking alone would light the trails.
      now.push_back({p.x, p.y, p.z, standing ? d.Dot(d) : 0.0f});
    }
  }
  fighter.vLastTrailPosition = origin;
}

int RibbonIntensity(float a, float b, float c, float d) {
  const float sum = Weight(a) + Weight(b) + Weight(c) + Weight(d);
  // Four full weights give 4 * 63.9 = 255.6, cut to 255, so the result stays within 0 to 255.
  return static_cast<int>(sum * 63.9f);
}

int RibbonTexture(int n, int k) {
  // Stronger motion picks a lower index: with four textures, n = 0 gives 3, n = 128 gives 1 and n
  // = 255 gives 0.
  const int index = static_cast<int>(static_cast<float>(k) * (1.0f - static_cast<float>(n) / 256.0f) - 1.0f);
  return std::clamp(index, 0, k - 1);
}

void DrawWeaponTrails(CSarvokAvatar& fighter, CRenderManager* rm) {
  // Filled on first use, which also ensures k is at least 1 for RibbonTexture's clamp.
  if (fighter.vTrailTextures.empty()) {
    CGameWorld* world = GetGameWorld();
    fighter.vTrailTextures.push_back(
        FighterTextures::LoadTexture(world ? world->GetResourceCache() : nullptr, FighterTextures::kTrail));
  }
  const size_t count = fighter.vTrailSegments.size();
  if (!rm || !fighter.IsAlive() || count % 2 != 0 || count == 0) return;
  const std::vector<TrailSample>& N = fighter.vTrailSamples[fighter.iTrailRing];
  const std::vector<TrailSample>& O = fighter.vTrailSamples[(fighter.iTrailRing + 1) % 3];
  // A sample vector shorter than the points (rebuilt since) draws nothing.
  if (N.size() < count || O.size() < count) return;
  const int k = static_cast<int>(fighter.vTrailTextures.size());
  for (size_t j = 0; j + 1 < count; j += 2) {
    const int n = RibbonIntensity(N[j].fMotion, N[j + 1].fMotion, O[j].fMotion, O[j + 1].fMotion);
    if (n <= kMinIntensity) continue;
    // The corners run around the outline, new to old along one edge and back along the other, so
    // the quad does not cross itself.
    const TVector3 quad[4] = {At(N[j]), At(O[j]), At(O[j + 1]), At(N[j + 1])};
    rm->DrawSweptQuad(quad, TColor(0xFFFFFFFFu), 1, fighter.vTrailTextures[static_cast<size_t>(RibbonTexture(n, k))]);
  }
}

}  // namespace WeaponTrails
