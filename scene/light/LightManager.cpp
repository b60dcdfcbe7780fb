/*
 * Keeps the list of lights, selects those that matter for a box or point, and sums their colours
 * at surface points. The selection holds pointers into the entry list, so adding or removing a
 * light empties it. A caller selects first, then sets weights if full strength is not wanted, then
 * evaluates: LightPointWorld works directly in world space, while LightPoint needs
 * TransformSelectedLights beforehand. Weights are stored in the lights themselves, so a later
 * selection overwrites those of an earlier one.
 */
#include "scene/light/LightManager.h"

#include <algorithm>
#include <cfloat>

#include "scene/light/Light.h"
#include "spatial/octree/Octree.h"

// Copies each cached weight back into its light, so the lights must be used before another
// selection changes them.
void LightSelection::AppendLights(std::vector<CLight*>& out) const {
  for (const LightSelectionRecord& r : vRecords) {
    if (!r.pLight) continue;
    r.pLight->fWeight = r.fWeight;
    out.push_back(r.pLight);
  }
}

CLightManager::CLightManager(COctree* database) : pDatabase(database) {
  vEntries.reserve(64);
  vSelection.reserve(64);
}

void CLightManager::AddLight(CLight* light) {
  if (!light) return;
  // Selections point into the entries, which may move now.
  vSelection.clear();
  LightEntry entry;
  entry.pLight = light;
  if (light->uLightFlags & lightflag::kExclusive) {
    // Exclusive lights go in before the first entry of lower priority, which keeps them in
    // descending order among themselves. SelectMatching relies on this order.
    auto at = std::find_if(vEntries.begin(), vEntries.end(),
                           [&](const LightEntry& e) { return e.pLight->fPriority < light->fPriority; });
    vEntries.insert(at, entry);
  } else {
    vEntries.push_back(entry);
  }
  if (pDatabase) pDatabase->Insert(light);
}

void CLightManager::RemoveLight(CLight* light) {
  auto at = std::find_if(vEntries.begin(), vEntries.end(), [&](const LightEntry& e) { return e.pLight == light; });
  if (at != vEntries.end()) vEntries.erase(at);
  if (light && pDatabase && (light->uObjectFlags & ObjectFlags::InOctree)) pDatabase->Remove(light);
  vSelection.clear();
}

// Empties the lists only; the lights are neither deleted nor taken out of the database here.
void CLightManager::Clear() {
  vEntries.clear();
  vSelection.clear();
}

void CLightManager::ResetToDefault() {
  Clear();
  AddLight(&GetDefaultAmbientLight());
}

void CLightManager::ClearActiveFlags() {
  for (LightEntry& e : vEntries) e.pLight->uLightFlags &= ~lightflag::kOn;
}

void CLightManager::SetActiveFlags() {
  for (LightEntry& e : vEntries) e.pLight->uLightFlags |= lightflag::kOn;
}

void CLightManager::SelectMatching(const TAabb* box, uint32_t mask) {
  vSelection.clear();
  float best = -FLT_MAX;
  for (LightEntry& e : vEntries) {
    CLight* l = e.pLight;
    // Every bit of mask must be set in the light, and a mask of 0 accepts all. Without a box the
    // mask is not tested either.
    if (box && (!l->box.Overlaps(*box) || (l->uLightFlags & mask) != mask)) continue;
    if (l->uLightFlags & lightflag::kExclusive) {
      // The first exclusive light to pass has the highest priority, so later ones get in only on a
      // tie.
      if (l->fPriority < best) continue;
      best = l->fPriority;
    }
    l->fWeight = 1.0f;
    vSelection.push_back(&e);
  }
}

void CLightManager::SelectAll() { SelectMatching(nullptr, 0); }

void CLightManager::GatherLights(const TAabb& box, uint32_t mask) { SelectMatching(&box, mask); }

// Returns the size of the selection, counting lights whose weight came out as 0.
int CLightManager::UpdateInfluences(const TVector3& p, bool useDatabase, uint32_t includeMask) {
  for (LightEntry* e : vSelection)
    e->pLight->GetInfluence(p, useDatabase ? pDatabase : nullptr, e->pLight->GetWorldTransform(), true, includeMask);
  return static_cast<int>(vSelection.size());
}

bool CLightManager::IsSelected(const CLight* light) const {
  for (const LightEntry* e : vSelection)
    if (e->pLight == light) return true;
  return false;
}

int CLightManager::FindEntry(const CLight* light, int from, int below) const {
  for (int i = from; i >= below && i >= 0; --i)
    if (vEntries[static_cast<size_t>(i)].pLight == light) return i;
  return -1;
}

// Updates a cached selection for point p at time t, fading weights instead of switching them.
// Returns true when the cached lighting may have changed. A second call with the same t does
// nothing.
bool CLightManager::SelectLights(LightSelection& R, const TVector3& p, float t, uint32_t includeMask,
                                 uint32_t gatherMask) {
  if (t == R.fLastTime) return false;
  // s is the largest weight change allowed in this update: 0.1 time units at rate 2 give 0.2, so a
  // weight of 0.3 heading for 1 reaches 0.5. Without a fade rate the step is a full 1.
  float s = R.fFadeRate > 0.0f ? (t - R.fLastTime) * R.fFadeRate : 1.0f;
  R.fLastTime = t;
  bool anyChanging = false;
  for (const LightSelectionRecord& r : R.vRecords) anyChanging |= r.bChanging != 0;
  // About 0.063 units counts as movement. The early return leaves vLastPosition alone, so slow
  // drift adds up until it passes the limit.
  const bool moved = !((p - R.vLastPosition).LengthSquared() < 0.004f);
  if (!anyChanging && !moved) return false;
  R.vLastPosition = p;
  GatherLights(TAabb(p, p), gatherMask);

  bool changed = false;
  for (LightEntry* e : vSelection) {
    CLight* l = e->pLight;
    bool held = std::any_of(R.vRecords.begin(), R.vRecords.end(),
                            [&](const LightSelectionRecord& r) { return r.pLight == l; });
    if (held) continue;
    LightSelectionRecord r;
    r.iEntry = static_cast<int32_t>(e - vEntries.data());
    r.pLight = l;
    // Ambient lights start at 0 and fade in; other types start at their full influence.
    if (l->iType == kLightAmbient) {
      r.fWeight = 0.0f;
      r.bChanging = 1;
    } else {
      r.fWeight = l->GetInfluence(p, pDatabase, l->GetWorldTransform(), false, includeMask);
    }
    R.vRecords.push_back(r);
    changed = true;
  }

  const int count = static_cast<int>(vEntries.size());
  for (size_t i = 0; i < R.vRecords.size();) {
    LightSelectionRecord& r = R.vRecords[i];
    r.bPresent = 0;
    // Pointers are only compared in this pass, so a record whose light has left the list is
    // dropped before the next loop dereferences it.
    bool names = r.iEntry >= 0 && r.iEntry < count && vEntries[static_cast<size_t>(r.iEntry)].pLight == r.pLight;
    if (!names) {
      // Removing earlier entries shifts a light down, so the search goes backwards over five
      // slots: index 12 in a list of 10 checks 9 down to 5.
      int from = std::min(r.iEntry, count - 1);
      int found = FindEntry(r.pLight, from, from - 4);
      if (found < 0) {
        changed |= r.fWeight != 0.0f;
        R.vRecords.erase(R.vRecords.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      r.iEntry = found;
    }
    ++i;
  }

  for (LightSelectionRecord& r : R.vRecords) {
    if (!IsSelected(r.pLight)) continue;
    r.bPresent = 1;
    bool dynamic = (r.pLight->uObjectFlags & ObjectFlags::SingleNode) != 0;
    if (moved || r.bChanging || dynamic) {
      float g = r.pLight->GetInfluence(p, pDatabase, r.pLight->GetWorldTransform(), false, includeMask);
      float before = r.fWeight;
      r.fWeight += std::clamp(g - r.fWeight, -s, s);
      r.bChanging = r.fWeight != g;
      changed |= dynamic || r.fWeight != before || moved;
    }
  }

  for (size_t i = 0; i < R.vRecords.size();) {
    LightSelectionRecord& r = R.vRecords[i];
    if (r.bPresent) {
      ++i;
      continue;
    }
    // Lights no longer selected lose one step per update and are dropped on reaching 0.
    r.fWeight -= s;
    changed = true;
    if (r.fWeight <= 0.0f)
      R.vRecords.erase(R.vRecords.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  return changed;
}

void CLightManager::SelectFromCache(const LightSelection& R) {
  vSelection.clear();
  const int count = static_cast<int>(vEntries.size());
  for (const LightSelectionRecord& r : R.vRecords) {
    if (r.iEntry < 0 || r.iEntry >= count) continue;
    LightEntry& e = vEntries[static_cast<size_t>(r.iEntry)];
    // Demands an exact index match, without the search SelectLights does, so outdated records are
    // skipped.
    if (e.pLight != r.pLight) continue;
    e.pLight->fWeight = r.fWeight;
    vSelection.push_back(&e);
  }
}

// The selection keeps pointers into the caller's vector, which must not be resized or destroyed
// while they are in use.
void CLightManager::AddLightsOf(std::vector<LightEntry>& lights) {
  for (LightEntry& e : lights) vSelection.push_back(&e);
}

// Overwrites the transforms kept in the entries, so it must run again for each object, after its
// selection is complete.
void CLightManager::TransformSelectedLights(const TTransform& objectWorld) {
  for (LightEntry* e : vSelection) {
    const TTransform& lw = e->pLight->GetWorldTransform();
    objectWorld.InverseTransformPoint(e->transform.origin, lw.origin);
    for (int r = 0; r < 3; ++r) objectWorld.InverseTransformVector(e->transform.rot.rows[r], lw.rot.rows[r]);
  }
}

// n and p are in the object's space. The sum starts at baseColour and is not clamped.
TVector3& CLightManager::LightPoint(TVector3& out, const TVector3& n, const TVector3& p) const {
  out = baseColour;
  TVector3 c;
  for (const LightEntry* e : vSelection) out += e->pLight->GetColourAt(c, n, p, e->transform);
  return out;
}

TVector3& CLightManager::LightPointWorld(TVector3& out, const TVector3& n, const TVector3& p) const {
  out = baseColour;
  TVector3 c;
  for (const LightEntry* e : vSelection) out += e->pLight->GetColourAt(c, n, p, e->pLight->GetWorldTransform());
  return out;
}

void CLightManager::DrawDebug(CRenderManager* rm) const {
  for (const LightEntry& e : vEntries) e.pLight->DrawDebug(rm);
}
