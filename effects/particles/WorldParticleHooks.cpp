#include "effects/particles/WorldParticleHooks.h"

#include "objects/structure/StructureBody.h"
#include "physics/rigid/RigidCollisionBody.h"
#include "scene/light/LightManager.h"
#include "world/GameWorld.h"

namespace {
// Lights that are on, whatever else their flags say.
constexpr uint32_t kGatherLightsOn = 0x1;
}  // namespace

bool SumLightColour(CLightManager* manager, const TVector3& point, const TVector3& normal, TVector3& rgb) {
  if (!manager || manager->GetEntries().empty()) return false;
  manager->GatherLights(TAabb(point, point), kGatherLightsOn);
  manager->LightPointWorld(rgb, normal, point);
  return true;
}

ParticleTagList* CWorldParticleHooks::GetTagList(CBoundedObject* object) {
  // Structures are the only world objects that own a tag list.
  auto* structure = dynamic_cast<CStructureBody*>(object);
  return structure ? &structure->tagList : nullptr;
}

bool CWorldParticleHooks::GetBodyMotion(CBoundedObject* object, TVector3& position, TVector3& velocity) {
  // Bodies and vehicles are rigid collision bodies; other movers have no
  // rigid body to follow.
  auto* rigid = dynamic_cast<CRigidCollisionBody*>(object);
  if (!rigid) return false;
  position = rigid->body.vPosition;
  velocity = rigid->body.vVelocity;
  return true;
}

bool CWorldParticleHooks::SumLightColour(const TVector3& point, const TVector3& normal, TVector3& rgb) {
  CGameWorld* world = GetGameWorld();
  return ::SumLightColour(world ? world->GetLightManager() : nullptr, point, normal, rgb);
}
