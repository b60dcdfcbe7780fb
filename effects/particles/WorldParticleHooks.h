#pragma once
// The particle systems' questions to the world: scene lights at a point,
// from the world's light manager. Tag lists and rigid-body motion are for
// the world objects to answer; until structure bodies and rigid collision
// bodies exist those two stand-ins answer that no object has either.
#include "effects/particles/ParticleHooks.h"

class CLightManager;

// The lights around point summed for a surface with that normal; false
// (rgb untouched) without a manager or when it holds no light at all. A
// point that no registered light reaches is dark, not unlit.
bool SumLightColour(CLightManager* manager, const TVector3& point, const TVector3& normal, TVector3& rgb);

class CWorldParticleHooks : public IParticleWorldHooks {
public:
  // Stand-in: no object has a tag list yet.
  ParticleTagList* GetTagList(CBoundedObject* object) override;
  // Stand-in: no object has a rigid body yet.
  bool GetBodyMotion(CBoundedObject* object, TVector3& position, TVector3& velocity) override;
  // The current world's light manager.
  bool SumLightColour(const TVector3& point, const TVector3& normal, TVector3& rgb) override;
};
