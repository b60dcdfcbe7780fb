#pragma once
// Modules through which particles make further particles: the spawner
// (every live particle emits into a target system over its life) and
// collision (particles swept against the octree bounce, lose life and may
// splash into a target). The target is chosen when the instance is built:
// the system itself when the names match, a global system, or a child
// system that the module builds, owns, updates and draws.
#include <vector>

#include "effects/particles/ParticleModule.h"

class CBoundedObject;

namespace SpawnerOption {
constexpr uint32_t InheritSpawnCounter = 1, TimingFunctionRelativeToLife = 2, SpawnRelativeToParticleVelocity = 4,
                   SpawnRelativeTo3DOrientation = 8;
}
namespace CollisionOption {
constexpr uint32_t SpawnIntoGlobalSystem = 1, UseMaterialCollisionEffect = 2, CollideWithAllTerrain = 0x10,
                   CollideWithMarkedTerrain = 0x20, CollideWithDynamics = 0x40, CollideOnlyNearbyVisible = 0x80;
}

// The target of a spawning module and whether the module owns it.
struct ParticleSpawnTarget {
  CParticleSystemInstance* pTarget = nullptr;
  bool bOwned = false;

  // name: the module's SpawnSystemName; global: look among the global
  // systems instead of building a child.
  void Choose(CParticleSystemInstance& parent, const char* name, bool global);
  void Reset();
  ~ParticleSpawnTarget() { Reset(); }
};

class CParticleSpawner : public CParticleModule {
public:
  // SpawnRate, MaxSpawnCount, NumSpawnedAtOnce, SpawnSystemName[64],
  // options, then the timing function.
  static constexpr size_t kBlockSize = 80;

  const char* GetName() const override { return "ParticleSpawner"; }
  uint32_t GetPhaseMask() const override {
    return ParticlePhase::Init | ParticlePhase::Update | ParticlePhase::Render | ParticlePhase::InstanceState;
  }
  CParticleModule* CreateInstanceData() const override { return new CParticleSpawner; }
  uint32_t GetRecordSize() const override { return 32; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void InitInstance(const uint8_t* block, CParticleSystemInstance& instance) override;
  void InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int index,
                    const TTransform& emitter, const TVector3& emitterVelocity, ParticleTagList* tagOwner) override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
  void Render(CParticleSystemInstance& instance, const uint8_t* block, CRenderManager* rm) override;
  size_t GetFixedBlockSize() const override { return kBlockSize; }
  bool HasTimingTail() const override { return true; }

  ParticleSpawnTarget target;
  std::vector<float> vCounters;  // by particle index
};

class CParticleCollision : public CParticleModule {
public:
  static constexpr size_t kBlockSize = 92;

  const char* GetName() const override { return "ParticleCollision"; }
  uint32_t GetPhaseMask() const override {
    return ParticlePhase::Update | ParticlePhase::Render | ParticlePhase::InstanceState;
  }
  CParticleModule* CreateInstanceData() const override { return new CParticleCollision; }
  uint32_t GetRecordSize() const override { return 44; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void InitInstance(const uint8_t* block, CParticleSystemInstance& instance) override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
  void Render(CParticleSystemInstance& instance, const uint8_t* block, CRenderManager* rm) override;
  size_t GetFixedBlockSize() const override { return kBlockSize; }

  // The octree flags a collision block selects its candidates by.
  static uint32_t QueryMask(uint32_t options);

  ParticleSpawnTarget target;
  std::vector<CBoundedObject*> vCandidates;  // reused every frame
};
