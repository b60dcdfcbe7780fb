/*
 * Runs a mover's step: sweep its motion, test what the octree found nearby, tell the struck
 * objects, then commit the motion, or shorten it, react and go round again with the time left.
 * CollideWithWorld drives this, GatherCandidates supplies the list and DispatchHits picks the
 * nearest blocker. The working lists, pass number and candidate cache are shared by the whole
 * program, so two steps must not run on different threads at once. The pass number stamped on a
 * struck object keeps it from being told twice in one step.
 */
#include "spatial/collision/CollisionObject.h"

#include <cfloat>

#include "spatial/collision/CollisionHooks.h"
#include "spatial/octree/Octree.h"

namespace {
// The hit is copied because the query's own hit field is reset for the next candidate.
struct CHitEntry {
  CCollisionObject* pObject;
  IntersectionHit hit;
};

// One set for the whole program. The lists keep their capacity, so a step
// allocates nothing once they have grown.
struct CCollisionStepState {
  uint32_t uPass = 0;
  std::vector<CCollisionObject*> vCandidates;
  std::vector<CBoundedObject*> vQueryResults;
  TAabb cachedBox{{0, 0, 0}, {0, 0, 0}};
  CActiveCollisionObject* pCacheOwner = nullptr;
  bool bCacheValid = false;
  std::vector<CHitEntry> vHits;
};

CCollisionStepState& StepState() {
  static CCollisionStepState state;
  return state;
}

void DeleteUnlessShared(GenericIntersection* q) {
  if (q && (q->uFlags & kSharedQueryFlag) == 0) delete q;
}

float DirectionLength(const GenericIntersection* q) {
  TVector3 d;
  q->GetDirection(d);
  return d.Length();
}
}  // namespace

uint32_t GetCollisionPassCount() { return StepState().uPass; }

// ---------------------------------------------------------------- CCollisionObject

CCollisionObject::CCollisionObject() { uObjectFlags |= ObjectFlags::ColliderObject | ObjectFlags::Renderable; }

CCollisionObject::~CCollisionObject() {
  DeleteMeshInstance(pMeshInstance);
  pMeshInstance = nullptr;
}

void CCollisionObject::Render(CRenderManager* rm) {
  const CollisionHooks& h = GetCollisionHooks();
  if (h.pfnGetSceneCount) {
    const int32_t count = h.pfnGetSceneCount(rm);
    for (CRenderLink* l = pLinkChain; l; l = l->pNext) l->iStamp = count;
  }
  if (pMeshInstance && h.pfnDrawInstance) h.pfnDrawInstance(rm, pMeshInstance);
}

// With this default an object is still told of hits, but DispatchHits cannot choose it as a
// blocker.
CollisionInfo* CCollisionObject::GetCollisionInfo(CCollisionObject*) { return nullptr; }

bool CCollisionObject::AcceptsCollision(CCollisionObject*) { return true; }

bool CCollisionObject::OnCollision(CollisionInfo*, const IntersectionHit&) { return false; }

void CCollisionObject::SetCollisionFlags(bool collider, bool effectGen, bool reactionPair, bool updateBeforeCritical,
                                         bool noPenetration, bool reactActive) {
  auto set = [this](uint32_t bit, bool on) { uObjectFlags = on ? (uObjectFlags | bit) : (uObjectFlags & ~bit); };
  set(ObjectFlags::ColliderObject, collider);
  set(ObjectFlags::EffectGenOnReact, effectGen);
  set(ObjectFlags::ReactionPair, reactionPair);
  set(ObjectFlags::UpdateBeforeCritical, updateBeforeCritical);
  set(ObjectFlags::NoPenetration, noPenetration);
  set(ObjectFlags::ReactActiveCritical, reactActive);
}

// ---------------------------------------------------------------- CActiveCollisionObject

CActiveCollisionObject::CActiveCollisionObject() {
  contactHit.point.Set(50, 50, 50);
  contactHit.t = FLT_MAX;
  contactHit.normal.Set(1, 0, 0);
}

void CActiveCollisionObject::ReleaseMotionQuery() {
  DeleteUnlessShared(pMotionQuery);
  pMotionQuery = nullptr;
}

void CActiveCollisionObject::GatherCandidates(COctree* octree, const TAabb& bounds) {
  CCollisionStepState& s = StepState();
  // The list is reused while the same mover's sweep stays inside the stored box, which is grown
  // below so that small changes of motion still fit. Another mover's step takes over the list,
  // which forces a new octree query here.
  if (s.bCacheValid && s.pCacheOwner == this && s.cachedBox.Contains(bounds)) return;
  s.vCandidates.clear();
  s.bCacheValid = true;
  s.pCacheOwner = this;
  s.cachedBox = bounds;
  s.cachedBox.Expand(TVector3(0.2f, 0.2f, 0.2f));
  if (!octree) return;
  // The mover must not find itself.
  const bool wasCollider = HasFlag(ObjectFlags::ColliderObject);
  uObjectFlags &= ~ObjectFlags::ColliderObject;
  s.vQueryResults.clear();
  octree->QueryBox(s.cachedBox, &s.vQueryResults, ObjectFlags::ColliderObject, 0);
  if (wasCollider) uObjectFlags |= ObjectFlags::ColliderObject;
  // Anything carrying the collider bit that is not a collision object stays
  // a null entry, which the dispatch skips.
  for (CBoundedObject* o : s.vQueryResults) s.vCandidates.push_back(dynamic_cast<CCollisionObject*>(o));
}

bool CActiveCollisionObject::CollideWithWorld(COctree* octree, float dt, bool pushed, int budget,
                                              CCollisionObject* pairPartner) {
  CCollisionStepState& s = StepState();
  if (pushed)
    fPushedTime += dt;
  else
    fPushedTime = 0.0f;
  // Recursive rounds keep the pass number and contact lists, so objects are not told twice and
  // reactions can see earlier contacts. The budgets run 4, 3, 2, 1, 0.
  if (budget == kTopLevelBudget) {
    pContactObject = nullptr;
    ++s.uPass;
    s.bCacheValid = false;
    s.pCacheOwner = this;
    vFrameContactObjects.clear();
    vFrameContactNormals.clear();
  }

  GenericIntersection* query = GetMotionQuery(dt);
  pMotionQuery = query;
  if (!query) return false;
  const float length = DirectionLength(query);
  TAabb bounds;
  query->GetBounds(bounds);
  GatherCandidates(octree, bounds);

  if (!DispatchHits(query, s.vCandidates, s.uPass)) {
    CommitMotion(octree, query);
    ReleaseMotionQuery();
    return true;
  }

  // When the reaction partner of an earlier round blocks again, it gets a step of its own first
  // and this mover then repeats its round. The query is released beforehand because the partner
  // may refill the same shared one. A pushed mover does not push in turn.
  if (pContactObject == pairPartner && pairPartner && !pushed) {
    ReleaseMotionQuery();
    if (auto* active = dynamic_cast<CActiveCollisionObject*>(pContactObject))
      active->CollideWithWorld(octree, dt, true, 1, nullptr);
    return CollideWithWorld(octree, dt, false, budget, nullptr);
  }

  // The hit's t is a fraction of the sweep. With dt 0.1, length 2 and t 0.4 the hit comes at 0.04;
  // backing off 0.05 units costs 0.05 / 2 * 0.1 = 0.0025, leaving 0.0375.
  float consumed = contactHit.t * dt;
  float backOff = 0.0f;
  if (HasFlag(ObjectFlags::UpdateBeforeCritical) && length != 0.0f) {
    backOff = 0.05f / length * dt;
    consumed -= backOff;
  }
  // Without motion there is nothing to back off along.
  if (length == 0.0f) consumed = 0.0f;
  // CommitMotion takes a whole sweep, so the shortened time is swept and tested anew before it is
  // committed. A new hit at t 0.8 turns 0.0375 into 0.03 - 0.0025 = 0.0275.
  while (consumed > 0.0f) {
    ReleaseMotionQuery();
    query = GetMotionQuery(consumed);
    pMotionQuery = query;
    if (!query || DirectionLength(query) < 0.02f) {
      consumed = 0.0f;
      break;
    }
    if (!DispatchHits(query, s.vCandidates, s.uPass)) {
      CommitMotion(octree, query);
      break;
    }
    const float next = contactHit.t * consumed - backOff;
    // A shortened sweep that meets its hit only at its very end would never
    // shrink: it ends touching, which is as far as the mover may go.
    if (!(next < consumed)) {
      CommitMotion(octree, query);
      break;
    }
    consumed = next;
  }
  // A hit nearer than the back-off gives a negative time, which would make dt - consumed larger
  // than dt.
  if (consumed < 0.0f) consumed = 0.0f;
  ReleaseMotionQuery();

  // Recorded before OnCollision runs, because the sphere mover's Bounce reads these lists and
  // expects the current contact last.
  vFrameContactObjects.push_back(pContactObject);
  vFrameContactNormals.push_back(contactHit.normal);
  if (pContactObject) {
    if (CollisionInfo* info = pContactObject->GetCollisionInfo(this)) OnCollision(info, contactHit);
  }

  if (budget > 0) {
    CCollisionObject* partner = pairPartner;
    if (pContactObject && pContactObject->HasFlag(ObjectFlags::ReactionPair) && HasFlag(ObjectFlags::ReactionPair))
      partner = pContactObject;
    return CollideWithWorld(octree, dt - consumed, pushed, budget - 1, partner);
  }
  if (pushed)
    fPushedTime -= dt - consumed;
  else
    OnMotionUnresolved();
  return false;
}

bool CActiveCollisionObject::DispatchHits(GenericIntersection* query, std::vector<CCollisionObject*>& candidates,
                                          uint32_t pass) {
  CCollisionStepState& s = StepState();
  s.vHits.clear();
  CCollisionObject* bestObject = nullptr;
  IntersectionHit best;
  best.t = FLT_MAX;
  const bool checkReaction = HasFlag(ObjectFlags::CheckCollisionReaction);
  // Indexed: a handler may not grow the list, but the loop must not hold an
  // iterator across calls into other objects either.
  for (size_t i = 0; i < candidates.size(); ++i) {
    CCollisionObject* c = candidates[i];
    if (!c) continue;
    query->hit.t = FLT_MAX;
    if (!c->Intersect(query)) continue;
    if (checkReaction && c->HasFlag(ObjectFlags::CheckCollisionReaction)) {
      // A refusal by either side drops the hit, and the tag keeps the object from being told later
      // in this pass.
      if (!AcceptsCollision(c) || !c->AcceptsCollision(this)) {
        c->uFrameTag = pass;
        continue;
      }
    }
    if (HasFlag(ObjectFlags::NoPenetration)) {
      // The limit shrinks as the loop goes: blocking hits at 0.7 and then 0.3 are both listed, and
      // the second loop skips the one at 0.7. For a mover that is not solid, best.t stays FLT_MAX
      // and no hit is too far.
      if (!(query->hit.t < best.t)) continue;
      if (c->GetCollisionInfo(this)) {
        best = query->hit;
        bestObject = c;
      }
    }
    s.vHits.push_back({c, query->hit});
  }

  for (size_t i = 0; i < s.vHits.size(); ++i) {
    CHitEntry entry = s.vHits[i];
    CCollisionObject* o = entry.pObject;
    if (entry.hit.t > best.t || o->uFrameTag == pass) continue;
    if (o->HasFlag(ObjectFlags::EffectGenOnReact))
      for (CollisionInfo* r : o->vReactions) OnCollision(r, entry.hit);
    for (CollisionInfo* r : vReactions) o->OnCollision(r, entry.hit);
    if (o->HasFlag(ObjectFlags::ReactActiveCritical)) {
      if (CollisionInfo* mine = GetCollisionInfo(o)) o->OnCollision(mine, entry.hit);
    }
    o->uFrameTag = pass;
  }

  if (!bestObject) return false;
  if (!HasFlag(ObjectFlags::NoPenetration)) {
    // The mover stopped being solid while the hits were told: it hears of
    // the hit but is not blocked.
    if (CollisionInfo* info = bestObject->GetCollisionInfo(this)) OnCollision(info, best);
    return false;
  }
  // A sweep without a blocker leaves both fields alone, so after the step they still name its last
  // contact.
  contactHit = best;
  pContactObject = bestObject;
  return true;
}
