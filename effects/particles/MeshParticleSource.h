#pragma once
// The particle systems' view of mesh instances: definitions stored in an
// instance's mesh (attribute type 64) and the textures of its
// texture-animation entries.
#include <cstdint>

#include "effects/particles/ParticleHooks.h"

constexpr int32_t kMeshParticleSystemAttribute = 64;

class CMeshInstanceParticleSource : public IParticleMeshSource {
public:
  bool IsMeshInstance(CXFormNode* node) override;
  // A stored definition that fails its checks is passed over (logged), so a
  // later entry of the same name can still be found.
  const ParticleSystemDef* FindMeshSystem(CXFormNode* instance, const char* name) override;
  int GetTextureAnimationCount(CXFormNode* instance) override;
  // The entry's frames and the face texture it drives, made resident.
  void AppendTextureAnimation(CXFormNode* instance, int entry, std::vector<CTexture*>& out) override;
};
