// The paint of an exploded grenade: the three turning jets, the particles
// they emit, the splats laid on the landing surface and the drawing.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/resource/ResourceCache.h"
#include "game/fighters/special/CosmeticRandom.h"
#include "game/fighters/special/PaintGrenade.h"
#include "scene/decal/MeshLayer.h"
#include "scene/render/RenderManager.h"
#include "session/SessionManager.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Scales one channel, so 255 ends between 51 and 255; the fraction is cut off, not rounded.
uint8_t TintByte(uint8_t v) {
  const float f = static_cast<float>(v) * paintrandom::Fraction(0.8f, 0.2f);
  return static_cast<uint8_t>(std::clamp(static_cast<int>(f), 0, 255));
}

// A zero vector has no direction and would divide by zero, so the fallback is returned as it is.
TVector3 UnitOr(const TVector3& v, const TVector3& fallback) {
  const float len = v.Length();
  return len > 0.0f ? v * (1.0f / len) : fallback;
}

}  // namespace

TColor TintPaint(TColor base) {
  // Drawn in separate declarators so the random numbers go to red, green and blue in that order;
  // as constructor arguments their order would be unspecified.
  const uint8_t r = TintByte(base.r), g = TintByte(base.g), b = TintByte(base.b);
  return TColor(r, g, b, base.a);
}

void CPaintGrenade::StartJets() {
  vImpactNormal = contactHit.normal;
  for (PaintJet& jet : jets) {
    jet.vDirection = paintrandom::RandomNormal();
    // Flips a direction that points into the surface, so each jet starts on the open side.
    if (jet.vDirection.Dot(vImpactNormal) < 0.0f) jet.vDirection = jet.vDirection * -1.0f;
    const TVector3 w = paintrandom::RandomNormal();
    const TVector3 c = Cross(jet.vDirection, w);
    // The axis is at right angles to the jet, and its length of 4 is the turning rate in radians
    // per second. If the two random vectors are parallel the axis stays zero and the jet does not
    // turn.
    jet.vTurnAxis = UnitOr(c, c) * 4.0f;
  }
  fEmissionTimer = 0.0f;
  iCurrentJet = 0;
}

void CPaintGrenade::UpdateJets(float dt) {
  if (pContactObject) vImpactNormal = contactHit.normal;
  for (PaintJet& jet : jets) {
    // A straight step along the turn lengthens the vector slightly, so it is scaled back to about
    // unit length below. A zero length divides by 1 instead.
    jet.vDirection += Cross(jet.vDirection, jet.vTurnAxis) * dt;
    const float len = ApproxVectorLength(jet.vDirection);
    jet.vDirection = jet.vDirection * (1.0f / (len != 0.0f ? len : 1.0f));
    const float k = jet.vDirection.Dot(vImpactNormal);
    // Mirrors a jet that has turned into the surface back out: with a unit normal, k = -0.3
    // becomes +0.3.
    if (k < 0.0f) jet.vDirection -= vImpactNormal * (2.0f * k);
  }
  CGameWorld* world = GetGameWorld();
  CGenericCam* camera = world ? world->GetCurrentCamera() : nullptr;
  const TVector3 left = camera ? camera->view.view.rot.rows[1] : TVector3(0, 1, 0);
  fEmissionTimer += dt;
  // Emits as many particles as the elapsed time calls for and carries the rest over. From an empty
  // timer, dt = 0.1 emits two and leaves 0.032.
  while (fEmissionTimer > kEmissionInterval) {
    fEmissionTimer -= kEmissionInterval;
    iCurrentJet = (iCurrentJet + 1) % kJetCount;
    PaintParticle* p;
    if (!viFreeParticles.empty()) {
      // Retired slots are reused before the vector grows. The free list holds indices because
      // growth can move the particles; p is valid only within this pass.
      p = &vParticles[static_cast<size_t>(viFreeParticles.back())];
      viFreeParticles.pop_back();
    } else {
      vParticles.emplace_back();
      p = &vParticles.back();
    }
    const PaintJet& jet = jets[iCurrentJet];
    p->bActive = true;
    p->colour = TintPaint(paintHit.colour);
    p->vPosition = p->vPrevious = transform.origin;
    p->vVelocity = jet.vDirection * 1.5f + vVelocity + TVector3(0, 0, 1.0f);
    p->fAngle = paintrandom::Fraction(kTwoPi, 0.0f);
    // The spin follows how far the jet points along the camera's second row, so jets to opposite
    // sides of the view spin in opposite directions.
    p->fSpinRate = 2.0f * jet.vDirection.Dot(left);
  }
}

// Retires particles that leave the current blast radius, so a shrinking blast also removes those
// it has pulled back from. Inactive slots are skipped, which puts an index on the free list only
// once per life.
void CPaintGrenade::MoveParticles(float dt) {
  const float radius = GetBlastRadius();
  for (size_t i = 0; i < vParticles.size(); ++i) {
    PaintParticle& p = vParticles[i];
    if (!p.bActive) continue;
    p.vPrevious = p.vPosition;
    p.vPosition += p.vVelocity * dt;
    p.vVelocity.z -= 5.0f * dt;
    p.fAngle += p.fSpinRate * dt;
    if ((p.vPosition - transform.origin).Length() > radius) {
      p.bActive = false;
      viFreeParticles.push_back(static_cast<int>(i));
    }
  }
}

void CPaintGrenade::MakeSplat() {
  TVector3 e = paintrandom::RandomNormal();
  // The opposite choice to the jets: the ray must point into the surface to find something to
  // paint.
  if (e.Dot(vImpactNormal) > 0.0f) e = e * -1.0f;
  ++iSplatRays;
  COctree* octree = GetOctree();
  if (!octree) return;
  RayInfo ray(transform.origin, transform.origin + e * GetBlastRadius());
  ray.uFlags = 0x41;
  ray.hit.t = FLT_MAX;
  // Neither the grenade nor its blast may stop the ray.
  const uint32_t mine = uObjectFlags & ObjectFlags::ColliderObject;
  // The collider bits are saved, cleared for the cast and put back with OR, so a bit that was
  // clear before stays clear. The restore must come before the returns below, or the grenade would
  // stop colliding.
  const uint32_t blasts = blast.uObjectFlags & ObjectFlags::ColliderObject;
  uObjectFlags &= ~ObjectFlags::ColliderObject;
  blast.uObjectFlags &= ~ObjectFlags::ColliderObject;
  CBoundedObject* hitObject = nullptr;
  const bool hit = octree->IntersectRayByBounds(ray, &hitObject, ObjectFlags::ColliderObject, true, 0);
  uObjectFlags |= mine;
  blast.uObjectFlags |= blasts;
  // A hit on something without a mesh instance gets no splat.
  if (!hit || !hitObject || !hitObject->pMeshInstance) return;
  CTexture* texture = PickSprayTexture(paintrandom::Rand());
  const TVector3 direction = UnitOr(ray.vEnd - ray.vStart, e);
  const float size = paintrandom::Fraction(0.2f, 0.3f);
  const TColor colour = TintPaint(paintHit.colour);
  ProjectDecal(octree, ray.hit.point, ray.hit.normal, direction, texture, size, 3.0f * size, 3.0f,
               colour.GetPacked(), 0.0f);
  ++iSplatsMade;
}

bool CPaintGrenade::SpraysRed() const {
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  if (!sm) return false;
  const uint32_t colour = sm->GetTeamColour(paintHit.iTeamId);
  // Red sits in bits 16 to 23 of the packed colour, so 0xFFFF0000 counts as red. Without a session
  // manager the spray is blue.
  return ((colour >> 16) & 0xffu) == 0xffu;
}

CTexture* CPaintGrenade::PickSprayTexture(int n) {
  CGameWorld* world = GetGameWorld();
  CResourceCache* cache = world ? world->GetResourceCache() : nullptr;
  if (!cache) return nullptr;
  // Shared by all grenades: -2 means not looked up yet, and any other result is kept for later
  // calls.
  static int red = -2, blue = -2;
  int& index = SpraysRed() ? red : blue;
  if (index == -2) index = cache->GetIndex(&index == &red ? kRedSpray : kBlueSpray);
  if (index < 0) return nullptr;
  const int count = cache->GetResourceCount(index);
  void** set = cache->GetResourceArray(index);
  if (count <= 0 || !set) return nullptr;
  // Wraps any n into the set, negative ones too: with 4 textures, n = -1 picks 3.
  const int i = (n % count + count) % count;
  return static_cast<CTexture*>(set[i]);
}

void CPaintGrenade::DrawParticles(CRenderManager* rm) {
  const float radius = GetBlastRadius();
  for (size_t i = 0; i < vParticles.size(); ++i) {
    const PaintParticle& p = vParticles[i];
    if (!p.bActive) continue;
    const float l = ApproxVectorLength(p.vPosition - transform.origin);
    const float m = radius - l;
    if (m < 0.0f) continue;
    TColor c = p.colour;
    // Fades over the last 0.2 before the blast's edge: m = 0.1 gives an alpha of 127. The skip
    // above keeps m from being negative, which would not convert to a byte.
    c.a = m >= 0.2f ? 255 : static_cast<uint8_t>(m * 5.0f * 255.0f);
    // Sprites grow from 0.2 at the centre to 0.5 at the edge.
    const float size = radius > 0.0f ? l / radius * 0.3f + 0.2f : 0.2f;
    // The slot index picks the texture, so a particle keeps its picture from frame to frame.
    rm->DrawAlignedSprite(p.vPosition, std::cos(p.fAngle), std::sin(p.fAngle), size,
                          PickSprayTexture(static_cast<int>(i)), c);
  }
}

void CPaintGrenade::Render(CRenderManager* rm) {
  if (!rm) return;
  DrawParticles(rm);
  CSphereCollisionObject::Render(rm);
}
