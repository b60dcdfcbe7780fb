/*
 * Turns struck terrain patches into triangle meshes with box trees and tests queries against them.
 * Lookup finds or builds the entry of a patch and moves it to the recent end of a circular use
 * list; Intersect then walks that entry's tree. When a patch has no entry, the slot at the front
 * of the list is rebuilt for it. Build and Intersect share the scratch vectors of the one cache,
 * so calls must not overlap.
 */
#include "physics/terrain/TerrainCollisionCache.h"

#include <cfloat>

#include "spatial/octree/Intersection.h"

CTerrainCollisionCache& CTerrainCollisionCache::Get() {
  static CTerrainCollisionCache cache;
  return cache;
}

CTerrainCollisionCache::CTerrainCollisionCache() {
  // The sentinel must point at itself before the first LinkAtBack, which reads its uPrev.
  // Afterwards slot 0 is at the front and is the first to be reused.
  aEntries[kHead].uNext = aEntries[kHead].uPrev = kHead;
  for (uint32_t i = 0; i < kEntryCount; ++i) LinkAtBack(i);
}

void CTerrainCollisionCache::Unlink(uint32_t slot) {
  Entry& e = aEntries[slot];
  aEntries[e.uPrev].uNext = e.uNext;
  aEntries[e.uNext].uPrev = e.uPrev;
}

void CTerrainCollisionCache::LinkAtBack(uint32_t slot) {
  Entry& e = aEntries[slot];
  Entry& head = aEntries[kHead];
  e.uPrev = head.uPrev;
  e.uNext = kHead;
  aEntries[head.uPrev].uNext = slot;
  head.uPrev = slot;
}

CTerrainCollisionCache::Entry* CTerrainCollisionCache::Lookup(CPatchCollisionSource* source, uint32_t patch) {
  if (!source || patch >= source->GetPatchCount()) return nullptr;
  if (source->vCacheSlots.size() < source->GetPatchCount())
    source->vCacheSlots.resize(source->GetPatchCount(), CPatchCollisionSource::kNoSlot);
  // The remembered number is only a hint: the entry must still name this source and patch. That
  // check also catches slots dropped by Forget, which leaves vCacheSlots as it was.
  uint32_t slot = source->vCacheSlots[patch];
  if (slot == CPatchCollisionSource::kNoSlot || slot >= kEntryCount || aEntries[slot].pSource != source ||
      aEntries[slot].iPatch != static_cast<int32_t>(patch)) {
    slot = aEntries[kHead].uNext;
    Entry& old = aEntries[slot];
    // The patch that loses its slot must not find it again by number.
    if (old.pSource && old.iPatch >= 0 && static_cast<size_t>(old.iPatch) < old.pSource->vCacheSlots.size())
      old.pSource->vCacheSlots[static_cast<size_t>(old.iPatch)] = CPatchCollisionSource::kNoSlot;
    Build(slot, source, patch);
    source->vCacheSlots[patch] = static_cast<uint16_t>(slot);
  }
  Unlink(slot);
  LinkAtBack(slot);
  return &aEntries[slot];
}

// Must run before a source is destroyed, since Lookup follows pSource when it recycles a slot. The
// entry keeps its place in the use list.
void CTerrainCollisionCache::Forget(const CPatchCollisionSource* source) {
  for (uint32_t i = 0; i < kEntryCount; ++i) {
    if (aEntries[i].pSource != source) continue;
    aEntries[i].pSource = nullptr;
    aEntries[i].iPatch = -1;
  }
}

void CTerrainCollisionCache::Build(uint32_t slot, CPatchCollisionSource* source, uint32_t patch) {
  ++uBuilds;
  Entry& e = aEntries[slot];
  e.pSource = source;
  e.iPatch = static_cast<int32_t>(patch);
  e.vVertices.clear();
  e.vTriangles.clear();
  e.vNodes.clear();
  uint32_t nv = 0, nt = 0;
  source->GetPatchCounts(patch, nv, nt);
  // A count past 16 bits is taken as zero, which leaves an entry without nodes that Intersect
  // reports as a miss.
  if (nv > 0xffffu) nv = 0;
  if (nt > 0xffffu) nt = 0;
  e.vVertices.resize(nv);
  e.vTriangles.resize(nt);
  if (nv == 0 || nt == 0) {
    e.vTriangles.clear();
    return;
  }
  source->BuildPatchTriangles(patch, e.vVertices.data(), e.vTriangles.data());
  const TTransform world = source->GetWorldTransform();
  for (TerrainCacheVertex& v : e.vVertices) world.TransformPoint(v.position, source->EvaluatePoint(patch, v.u, v.v));
  // A corner index past the vertices would read outside them: such a
  // triangle is dropped.
  size_t kept = 0;
  for (size_t i = 0; i < e.vTriangles.size(); ++i) {
    // Kept triangles are moved down in place; kept never passes i, so no unread one is
    // overwritten.
    TerrainCacheTriangle t = e.vTriangles[i];
    if (t.auVertex[0] >= nv || t.auVertex[1] >= nv || t.auVertex[2] >= nv) continue;
    const TVector3& p0 = e.vVertices[t.auVertex[0]].position;
    const TVector3& p1 = e.vVertices[t.auVertex[1]].position;
    const TVector3& p2 = e.vVertices[t.auVertex[2]].position;
    t.normal = Cross(p1 - p0, p2 - p0);
    t.normal.Normalize();
    t.box.SetFromTriangle(p0, p1, p2);
    e.vTriangles[kept++] = t;
  }
  e.vTriangles.resize(kept);
  if (kept == 0) return;

  e.vNodes.resize(1);
  TerrainCacheNode& root = e.vNodes[0];
  root.box = e.vTriangles[0].box;
  for (size_t i = 0; i < kept; ++i) {
    root.vItems.push_back(TerrainCacheItem::Make(TerrainCacheItem::kTriangle, static_cast<uint32_t>(i)));
    root.box.Union(e.vTriangles[i].box);
  }
  vStack.clear();
  vStack.push_back(0);
  while (!vStack.empty()) {
    const uint32_t n = vStack.back();
    vStack.pop_back();
    // Copied, because the resize below may move the nodes and leave references dangling.
    const TAabb box = e.vNodes[n].box;
    const TVector3 ext = box.max - box.min;
    TVector3 axis(0, 0, 1);
    if (ext.x >= ext.y && ext.x >= ext.z)
      axis.Set(1, 0, 0);
    else if (ext.y >= ext.x && ext.y >= ext.z)
      axis.Set(0, 1, 0);
    const TVector3 centre = box.GetCentre();
    vFirst.clear();
    vSecond.clear();
    TAabb boxA, boxB;
    for (uint32_t item : e.vNodes[n].vItems) {
      const TAabb& tb = e.vTriangles[TerrainCacheItem::Index(item)].box;
      // A triangle goes to the side its centre lies on, and one exactly at the middle goes to
      // vSecond. The two boxes may overlap.
      std::vector<uint32_t>& side = Dot(tb.GetCentre() - centre, axis) > 0.0f ? vFirst : vSecond;
      TAabb& sideBox = &side == &vFirst ? boxA : boxB;
      if (side.empty())
        sideBox = tb;
      else
        sideBox.Union(tb);
      side.push_back(item);
    }
    // A split needs at least two triangles on both sides, otherwise the node stays a leaf: five
    // triangles falling 4 and 1 stay together. Both halves are thus smaller than the parent and
    // the loop ends.
    if (vFirst.size() <= 1 || vSecond.size() <= 1) continue;
    // Only 16 bits name a child: a tree that would outgrow them stays coarser.
    if (e.vNodes.size() + 2 > 0xffffu) continue;
    const uint32_t a = static_cast<uint32_t>(e.vNodes.size());
    e.vNodes.resize(a + 2);
    e.vNodes[a].box = boxA;
    e.vNodes[a].vItems = vFirst;
    e.vNodes[a + 1].box = boxB;
    e.vNodes[a + 1].vItems = vSecond;
    e.vNodes[n].vItems.clear();
    e.vNodes[n].vItems.push_back(TerrainCacheItem::Make(TerrainCacheItem::kChild, a));
    e.vNodes[n].vItems.push_back(TerrainCacheItem::Make(TerrainCacheItem::kChild, a + 1));
    vStack.push_back(a);
    vStack.push_back(a + 1);
  }
}

bool CTerrainCollisionCache::Intersect(Entry* entry, GenericIntersection* query) {
  if (!entry || !query || entry->vNodes.empty()) return false;
  IntersectionHit best;
  best.t = FLT_MAX;
  TAabb bounds;
  query->GetBounds(bounds);
  vStack.clear();
  vStack.push_back(0);
  while (!vStack.empty()) {
    const uint32_t n = vStack.back();
    vStack.pop_back();
    const TerrainCacheNode& node = entry->vNodes[n];
    if (!node.box.Overlaps(bounds)) continue;
    for (uint32_t item : node.vItems) {
      const uint32_t index = TerrainCacheItem::Index(item);
      if (TerrainCacheItem::Kind(item) == TerrainCacheItem::kChild) {
        vStack.push_back(index);
        continue;
      }
      const TerrainCacheTriangle& t = entry->vTriangles[index];
      if (!t.box.Overlaps(bounds)) continue;
      const TerrainCacheVertex& v0 = entry->vVertices[t.auVertex[0]];
      const TerrainCacheVertex& v1 = entry->vVertices[t.auVertex[1]];
      const TerrainCacheVertex& v2 = entry->vVertices[t.auVertex[2]];
      // Reset for each triangle so that its distance is compared with best and not with what an
      // earlier test left.
      query->hit.t = FLT_MAX;
      if (!query->IntersectPolygon(v0.position, v1.position, v2.position, t.normal, false, &t.box)) continue;
      if (!(query->hit.t < best.t)) continue;
      best = query->hit;
      // With corner u values 0, 0.5 and 0 and hit weights 0.5 and 0.25, best.u is 0.5 * 0.5 =
      // 0.25.
      const float a = query->hit.u, b = query->hit.v;
      best.u = v0.u + a * (v1.u - v0.u) + b * (v2.u - v0.u);
      best.v = v0.v + a * (v1.v - v0.v) + b * (v2.v - v0.v);
    }
  }
  // Written on a miss too, so the query's previous hit is lost and t is FLT_MAX.
  query->hit = best;
  return best.t < FLT_MAX;
}
