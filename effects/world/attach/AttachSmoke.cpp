#include <cmath>

#include "effects/particles/ParticleRandom.h"
#include "effects/particles/ParticleSystemDef.h"
#include "effects/world/WorldEffects.h"
#include "effects/world/attach/AttachKinds.h"
#include "effects/world/attach/AttachWorldHooks.h"
#include "scene/instance/MeshInstance.h"
#include "world/GameWorld.h"

bool CAttachSmoke::Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute,
                        const uint8_t* r, size_t size) {
  if (!CAttachObject::Init(carrier, instance, attribute, r, size)) return false;
  iSmokeType = LoadI32(r + 24);
  fFrequency = LoadF32(r + 28);
  fRadius = LoadF32(r + 32);
  fSize = LoadF32(r + 36);
  fVelocity = LoadF32(r + 40);
  fDuration = LoadF32(r + 44);
  // Stored as a float; any value converts (NaN and huge ones included)
  // before the smoke manager holds the lineage in bounds.
  float e = LoadF32(r + 48);
  iExplosiveness = std::isnan(e) || e < 0.0f ? 0 : (e > 1000.0f ? 1000 : static_cast<int32_t>(e));
  // Emission starts now, not from the start of the match.
  dLastEmission = AttachWorldTime();
  return true;
}

void CAttachSmoke::Draw(CRenderManager*) {
  double now = AttachWorldTime();
  float dt = static_cast<float>(now - dLastEmission);
  dLastEmission = now;
  // A negative type would index before the smoke manager's lists.
  if (iSmokeType < 0 || iSmokeType >= kSmokeTypeCount || !pInstance) return;
  float s = Strength();
  if (!(s > 0.0f)) return;
  if (ParticleUniform() >= s * fFrequency * dt) return;
  CWorldEffectManager* effects = GetWorldEffectManager(GetGameWorld());
  if (!effects) return;
  TTransform t = MarkerTransform();
  TVector3 velocity = t.rot.rows[2] * fVelocity;
  TVector3 body;
  if (GetAttachCarrierVelocity(pCarrier, body)) velocity += body;
  ParticleTagList* owner = GetAttachCarrierTagList(pCarrier);
  effects->GetSmokeManager().AddPuff(iSmokeType, t.origin, velocity, iExplosiveness, fDuration, fSize, fVelocity,
                                     owner);
}

TAabb CAttachSmoke::GetBounds(TAabb& out) {
  out = TAabb{{0, 0, 0}, {0, 0, 0}};
  if (pInstance) out.SetAroundPoint(MarkerTransform().origin, fRadius);
  return out;
}
