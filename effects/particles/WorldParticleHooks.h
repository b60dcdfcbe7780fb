#pragma once
// The particle systems' questions to the world: the tag lists of structure
// bodies, the motion of rigid collision bodies and the scene lights at a
// point, from the world's light manager.
#include "effects/particles/ParticleHooks.h"

class CLightManager;

// The lights around point summed for a surface with that normal; false
// (rgb untouched) without a manager or when it holds no light at all. A
// point that no registered light reaches is dark, not unlit.
bool SumLightColour(CLightManager* manager, const TVector3& point, const TVector3& normal, TVector3& rgb);

class CWorldParticleHooks : public IParticleWorldHooks {
public:
  // A structure body's own list; null for any other object.
  ParticleTagList* GetTagList(CBoundedObject* object) override;
  // A rigid collision body's position and velocity; false for others.
  bool GetBodyMotion(CBoundedObject* object, TVector3& position, TVector3& velocity) override;
  // The current world's light manager.
  bool SumLightColour(const TVector3& point, const TVector3& normal, TVector3& rgb) override;
};
