/*
 * Builds one prototype object of each particle module and hands them to the caller as base class
 * pointers.
 */
#include "effects/particles/modules/ModuleRegistry.h"

#include "effects/particles/modules/Appearance.h"
#include "effects/particles/modules/Emitters.h"
#include "effects/particles/modules/Motion.h"
#include "effects/particles/modules/Renderers.h"
#include "effects/particles/modules/SpawnCollide.h"

// Appends without clearing, so a second call with the same vector adds a second full set. The
// objects are made with new and not kept here, which leaves the caller as their only holder. A new
// module class must be added to this list, at the place where its key should be looked up.
void RegisterParticleModules(std::vector<CParticleModule*>& out) {
  out.push_back(new CParticleGenerator);
  out.push_back(new CInitialVariance);
  out.push_back(new CInitialMass);
  out.push_back(new CInitialVelocity);
  out.push_back(new CParticleSquashAndStretch);
  out.push_back(new C2DParticleRotation);
  out.push_back(new C3DParticleRotation);
  out.push_back(new CPlanarAcceleration);
  out.push_back(new CPointAcceleration);
  out.push_back(new CPoleAcceleration);
  out.push_back(new CParticleLinearDrag);
  out.push_back(new CPositionUpdater);
  out.push_back(new CParticleCollision);
  out.push_back(new CParticleSpawner);
  out.push_back(new CParticleAlphaFunction);
  out.push_back(new CParticleBlendFunction);
  out.push_back(new CParticleGrowth);
  out.push_back(new CParticleSize);
  out.push_back(new CStandardSpriteRenderer);
  out.push_back(new CFixedDirectionRenderer);
  out.push_back(new CDirectedSpriteRenderer);
  out.push_back(new CMotionBlurRenderer);
}
