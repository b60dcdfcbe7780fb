/*
 * Keeps clouds of smoke going by letting puffs bear puffs. AddPuff starts a lineage at phase 0;
 * Update then ages and moves the puffs and asks BearChild for more as their lives run, each child
 * starting near the phase its parent has reached. That phase picks life, size, colour and speed
 * between the two ends of a type's values. One live count across the four types holds requests and
 * children alike to the limit. The particle resource source has to be set before a manager is
 * made, because the constructor looks up the art.
 */
#include "effects/world/Smoke.h"

#include <cmath>

#include "core/DebugLog.h"
#include "effects/particles/ParticleHooks.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleRandom.h"
#include "scene/render/RenderManager.h"

namespace {
constexpr int kBlockSize = 128;

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Each 0/1 pair holds the values at lineage phase 0 and phase 1; the single growth serves both
// ends.
struct CTypeRow {
  const char* pPattern;
  const char* pMissing;
  float fJitter;
  float life0, life1;
  uint32_t start0, start1, end0, end1;
  float startSize0, startSize1, endSize0, endSize1;
  float growth;
};

constexpr CTypeRow kRows[kSmokeTypeCount] = {
    {"data/textures/particles/fireball*.tga", "CSmokeManager: No fireball texture found\n", 0.3f, 0.8f, 0.3f,
     0xFFFFFFFFu, 0xFFFFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0.2f, 0.4f, 0.8f, 1.0f, 0.0f},
    {"data/textures/particles/smoke*.tga", "CSmokeManager: No smoke texture found\n", 0.2f, 0.5f, 0.3f, 0xFF646464u,
     0xFF323232u, 0x00141414u, 0x00000000u, 0.8f, 0.5f, 0.8f, 1.0f, 0.0f},
    {"data/textures/particles/dust.tga", "CSmokeManager: No steam texture found\n", 0.2f, 0.5f, 0.3f, 0xFF969696u,
     0xFFC8C8C8u, 0x00FFFFFFu, 0x00FFFFFFu, 0.8f, 0.5f, 0.8f, 1.0f, 0.1f},
    {"data/textures/particles/dust.tga", "CSmokeManager: No gunsmoke texture found\n", 0.2f, 0.5f, 0.3f,
     0xFF969696u, 0xFFC8C8C8u, 0x00FFFFFFu, 0x00FFFFFFu, 0.2f, 0.3f, 0.8f, 1.0f, 0.1f},
};

// The game's one distance measure.
float Reach(const TVector3& d) {
  // Needs no square root: (3, 4, 0) gives 4 + 0.25 * 3 = 4.75 instead of 5.
  float a = std::fabs(d.x), b = std::fabs(d.y), c = std::fabs(d.z);
  if (a >= b && a >= c) return a + 0.25f * (b + c);
  if (b >= c) return b + 0.25f * (a + c);
  return c + 0.25f * (a + b);
}

// The phase at birth fixes a puff's size range, and t alone moves through it. A first fireball
// puff halfway through its life draws at 0.2 + 0.6 * 0.5 = 0.5 times fSize.
float DrawSize(const SmokeTypeParams& p, const SmokePuff& puff, float t) {
  float u = puff.fPhaseStart;
  return Lerp(Lerp(p.fStartSize[0], p.fStartSize[1], u), Lerp(p.fEndSize[0], p.fEndSize[1], u), t) * puff.fSize;
}
}  // namespace

CSmokeManager::CSmokeManager(void* owner) : pOwner(owner) {
  fPuffLimit = static_cast<float>(iMinPuffs) + static_cast<float>(iMaxPuffs - iMinPuffs) * 1.0f;
  for (int i = 0; i < kSmokeTypeCount; ++i) {
    const CTypeRow& r = kRows[i];
    SmokeTypeParams& p = params[i];
    p.fPhaseJitter = r.fJitter;
    p.fLifeFraction[0] = r.life0;
    p.fLifeFraction[1] = r.life1;
    p.uStartColor[0] = r.start0;
    p.uStartColor[1] = r.start1;
    p.uEndColor[0] = r.end0;
    p.uEndColor[1] = r.end1;
    p.fStartSize[0] = r.startSize0;
    p.fStartSize[1] = r.startSize1;
    p.fEndSize[0] = r.endSize0;
    p.fEndSize[1] = r.endSize1;
    p.fSpreadSpeed[0] = 1.0f;
    p.fSpreadSpeed[1] = 0.4f;
    p.fVelocityGrowth[0] = p.fVelocityGrowth[1] = r.growth;
    vLists[i].reserve(static_cast<size_t>(kMaxPuffs));
  }
  vFree.reserve(static_cast<size_t>(kMaxPuffs));
  LoadTextures();
}

// Unlinks the tags while the blocks still exist; owners' lists would otherwise keep pointers into
// freed memory.
CSmokeManager::~CSmokeManager() { Clear(); }

void CSmokeManager::LoadTextures() {
  IParticleResourceSource* source = GetParticleManager().GetResourceSource();
  for (int i = 0; i < kSmokeTypeCount; ++i) {
    params[i].vFrames.clear();
    int index = source ? source->GetIndex(kRows[i].pPattern) : -1;
    if (index < 0) {
      DebugPrintf("%s", kRows[i].pMissing);
      continue;
    }
    source->GetTextures(index, params[i].vFrames);
  }
}

SmokePuff* CSmokeManager::AllocPuff() {
  if (vFree.empty()) {
    vBlocks.push_back(std::make_unique<SmokePuff[]>(kBlockSize));
    SmokePuff* block = vBlocks.back().get();
    for (int i = kBlockSize - 1; i >= 0; --i) vFree.push_back(block + i);
  }
  SmokePuff* p = vFree.back();
  vFree.pop_back();
  *p = SmokePuff{};
  ++iLive;
  return p;
}

// The caller drops the pointer from its type list. Unlinking has to come first, because AllocPuff
// overwrites the whole record, tag included, while its neighbours would still point at it.
void CSmokeManager::FreePuff(SmokePuff* puff) {
  puff->tag.Unlink();
  vFree.push_back(puff);
  --iLive;
}

void CSmokeManager::Clear() {
  for (auto& list : vLists) {
    for (SmokePuff* p : list) FreePuff(p);
    list.clear();
  }
}

bool CSmokeManager::AddPuff(int type, const TVector3& position, const TVector3& velocity, int explosiveness,
                            float duration, float size, float speed, ParticleTagList* owner) {
  // Types come from mesh records: a negative one would index before the
  // lists, and types 4 and up have no art or shape.
  if (type < 0 || type >= kSmokeTypeCount) return false;
  const SmokeTypeParams& b = params[type];
  float life = duration * b.fLifeFraction[0];
  // Written as a negation so that NaN fails too. An infinite life would give a reciprocal of 0 and
  // make the progress NaN.
  if (!(life > 0.0f) || !std::isfinite(life)) return false;
  if (iLive >= static_cast<int>(fPuffLimit)) return false;
  SmokePuff* p = AllocPuff();
  p->origin = p->position = position;
  p->velocity = velocity;
  p->fSpeed = speed;
  p->fDuration = duration;
  p->fSize = size;
  p->fLife = life;
  p->fLifeReciprocal = 1.0f / life;
  p->iExplosiveness = explosiveness < kMaxExplosiveness ? explosiveness : kMaxExplosiveness;
  p->fVelocityGrowth = b.fVelocityGrowth[0];
  p->fPhaseStart = 0.0f;
  p->fPhaseEnd = b.fLifeFraction[0];
  vLists[type].push_back(p);
  if (owner) owner->Link(p->tag);
  return true;
}

bool CSmokeManager::BearChild(int type, const SmokePuff& parent, SmokePuff*& out) {
  const SmokeTypeParams& b = params[type];
  float t = parent.Progress();
  float s = DrawSize(b, parent, t);
  TVector3 at = parent.position;
  at.x += s * 0.5f - ParticleUniform() * s;
  at.y += s * 0.5f - ParticleUniform() * s;
  at.z += s * 0.5f - ParticleUniform() * s;
  TVector3 d = at - parent.origin;
  float m = Reach(d);
  float u = Lerp(parent.fPhaseStart, parent.fPhaseEnd, t);
  float w = Lerp(b.fLifeFraction[0], b.fLifeFraction[1], u);
  // u + w is where the child's phase would end; past 1 the lineage dies out. A first fireball puff
  // at t 0.25 has u 0.2 and w 0.7 and may bear; at t 0.75 it has 0.6 and 0.5 and may not.
  if (u + w > 1.0f) return false;
  float r1 = ParticleUniform();
  float r2 = ParticleUniform();
  float u2 = u + r1 * b.fPhaseJitter - r2 * b.fPhaseJitter;
  u2 = u2 < 0.0f ? 0.0f : (u2 > 1.0f ? 1.0f : u2);
  float life = w * parent.fDuration;
  if (!(life > 0.0f) || iLive >= static_cast<int>(fPuffLimit)) return false;
  SmokePuff* c = AllocPuff();
  c->origin = parent.origin;
  c->fSpeed = parent.fSpeed;
  c->fDuration = parent.fDuration;
  c->fSize = parent.fSize;
  c->position = at;
  // Heads away from the lineage's origin, not along the parent's velocity. A child right on the
  // origin has no direction and stays still, which also avoids dividing by zero.
  c->velocity = m == 0.0f ? TVector3(0, 0, 0) : d * (Lerp(b.fSpreadSpeed[0], b.fSpreadSpeed[1], u2) * parent.fSpeed / m);
  c->fLife = life;
  c->fLifeReciprocal = 1.0f / life;
  // iChildren already counts this child, so each gets less than the one before. From 3 come
  // children of 2 and 1, and the 2 bears another 1: four puffs in all.
  c->iExplosiveness = parent.iExplosiveness - parent.iChildren;
  c->fVelocityGrowth = Lerp(b.fVelocityGrowth[0], b.fVelocityGrowth[1], u2);
  c->fPhaseStart = u2;
  c->fPhaseEnd = u2 + w;
  out = c;
  return true;
}

void CSmokeManager::Update(float dt) {
  for (int type = 0; type < kSmokeTypeCount; ++type) {
    std::vector<SmokePuff*>& list = vLists[type];
    size_t w = 0;
    // Children are appended and visited by the same pass; the list is
    // compacted as it goes.
    for (size_t i = 0; i < list.size(); ++i) {
      SmokePuff* p = list[i];
      p->fLife -= dt;
      if (p->fLife <= 0.0f) {
        FreePuff(p);
        continue;
      }
      p->velocity *= 1.0f + p->fVelocityGrowth * dt;
      p->position += p->velocity * dt;
      // With an explosiveness of 4, births fall due at progress 0.25, 0.5 and 0.75. A long step
      // can owe several at once, and the loop catches up.
      int n = static_cast<int>(p->Progress() * static_cast<float>(p->iExplosiveness));
      while (p->iChildren < n) {
        ++p->iChildren;
        SmokePuff* child = nullptr;
        // The count has already gone up, so a refused birth is lost, not tried again.
        if (!BearChild(type, *p, child)) continue;
        // A parent linked to an owner shares that owner's list.
        // Linked right behind its parent: the same list, no head needed.
        if (p->tag.IsLinked()) {
          // The parent's successor is taken over before the parent's link changes. ppPrev holds
          // the address of the link leading to a tag, so puffs must not move in memory.
          child->tag.pNext = p->tag.pNext;
          if (p->tag.pNext) p->tag.pNext->ppPrev = &child->tag.pNext;
          p->tag.pNext = &child->tag;
          child->tag.ppPrev = &p->tag.pNext;
        }
        list.push_back(child);
      }
      list[w++] = p;
    }
    list.resize(w);
  }
}

void CSmokeManager::Draw(CRenderManager* rm) {
  if (!rm) return;
  for (int type = 0; type < kSmokeTypeCount; ++type) {
    const SmokeTypeParams& b = params[type];
    // A type without art draws nothing: a bare square would read as a fault.
    if (b.vFrames.empty()) continue;
    int frames = static_cast<int>(b.vFrames.size());
    for (const SmokePuff* p : vLists[type]) {
      float t = p->Progress();
      float u = p->fPhaseStart;
      uint32_t start = LerpColorWord(b.uStartColor[0], b.uStartColor[1], u);
      uint32_t end = LerpColorWord(b.uEndColor[0], b.uEndColor[1], u);
      TColor colour(LerpColorWord(start, end, t));
      // With 8 frames, t 0.5 shows frame 4. Rounding can bring t to 1, which would index past the
      // last frame.
      int frame = static_cast<int>(t * static_cast<float>(frames));
      if (frame > frames - 1) frame = frames - 1;
      if (frame < 0) frame = 0;
      rm->DrawSprite(p->position, DrawSize(b, *p, t), b.vFrames[static_cast<size_t>(frame)], colour);
    }
  }
}
