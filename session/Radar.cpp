/*
 * Turns registered radar records into a per-viewer list of quantised contacts, and packs and
 * unpacks contacts as 6-byte entries. BuildList takes the viewer's sphere from its player and the
 * level's extent from the octree's root box, then appends what that viewer may see. SetContacts
 * reads the packed layout back on the receiving side, so the write and read functions have to
 * change together.
 */
#include "session/Radar.h"

#include "core/ByteStream.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"

void WriteRadarEntry(uint8_t* out, const RadarContact& c) {
  WriteU16(out, c.uX);
  WriteU16(out + 2, c.uY);
  out[4] = c.uKind;
  out[5] = c.uTeamIndex;
}

RadarContact ReadRadarEntry(const uint8_t* in) {
  RadarContact c;
  c.uX = ReadU16(in);
  c.uY = ReadU16(in + 2);
  c.uKind = in[4];
  c.uTeamIndex = in[5];
  return c;
}

// With an extent of -100 to 300 a value of 0 gives the fraction 0.25 and so 2500. A value outside
// the extent lands on the nearer edge.
uint16_t QuantiseRadarCoordinate(float value, float minimum, float maximum) {
  constexpr float kTop = 0.9999f;
  float extent = maximum - minimum;
  float u = extent != 0.0f ? (value - minimum) / extent : 0.0f;
  // Also catches a NaN from a degenerate extent.
  if (!(u >= 0.0f)) u = 0.0f;
  if (u > kTop) u = kTop;
  // Scaled in double: the single-precision product of the top bound rounds
  // up to 9999.
  return static_cast<uint16_t>(static_cast<double>(u) * 10000.0);
}

void RadarContactMap::BuildList(const CPlayer* viewer, std::vector<RadarContact>& out) const {
  CGameWorld* w = GetGameWorld();
  COctree* octree = w ? w->GetOctree() : nullptr;
  TAabb root{{0, 0, 0}, {0, 0, 0}};
  // Without an octree the box keeps zero size, so QuantiseRadarCoordinate puts every contact at 0,
  // 0.
  if (octree && octree->GetRoot()) root = octree->GetRoot()->box;
  RadarViewSphere spheres[1];
  // With no viewer or no sphere only the records marked Always can pass the loop below.
  int sphereCount = viewer ? viewer->AddViewSphere(spheres, 1) : 0;
  CSessionManager* sm = GetSessionManager(w);

  for (const auto& [id, r] : records) {
    bool visible = r.iVisibility == RadarVisibility::Always;
    for (int s = 0; !visible && s < sphereCount && r.pPosition; ++s) {
      const TVector3& c = spheres[s].vCentre;
      float dx = r.pPosition->x - c.x, dy = r.pPosition->y - c.y, dz = r.pPosition->z - c.z;
      if (dx * dx + dy * dy + dz * dz > spheres[s].fRadius * spheres[s].fRadius) continue;
      if (r.iVisibility == RadarVisibility::InSphere) {
        visible = true;
      } else if (r.iVisibility == RadarVisibility::InSphereAndSight) {
        RayInfo ray(c, *r.pPosition);
        CBoundedObject* hit = nullptr;
        // The ray runs from the sphere's centre to the contact, and a static occluder on it hides
        // the contact. Without an octree nothing can block the view.
        visible = !octree || !octree->IntersectRay(ray, &hit, ObjectFlags::StaticOccluder, false, 0.5f, 0);
      }
    }
    if (!visible) continue;
    RadarContact e;
    if (r.pPosition) {
      e.uX = QuantiseRadarCoordinate(r.pPosition->x, root.min.x, root.max.x);
      e.uY = QuantiseRadarCoordinate(r.pPosition->y, root.min.y, root.max.y);
    }
    e.uKind = static_cast<uint8_t>(r.iKind);
    int index = sm && sm->GetTeamObject(r.iTeamId) ? sm->GetTeamIndex(r.iTeamId) : 0;
    // GetTeamIndex answers -1 for an unlisted team, which would become 255 as a byte; it is folded
    // to 0 instead.
    e.uTeamIndex = static_cast<uint8_t>(index > 0 ? index : 0);
    out.push_back(e);
  }
}

void CRadarClient::SetContacts(const uint8_t* entries, uint32_t count) {
  vContacts.resize(count);
  // The caller has to supply at least 6 readable bytes per counted entry.
  for (uint32_t i = 0; i < count; ++i) vContacts[i] = ReadRadarEntry(entries + 6 * static_cast<size_t>(i));
  fTimer = 0.0f;
}

void CRadarClient::ScaleRange(float factor) {
  fRange *= factor;
  if (fRange < kMinRange) fRange = kMinRange;
  if (fRange > kMaxRange) fRange = kMaxRange;
}
