#pragma once
// A running particle system: a compiled definition bound to an emitter (a
// transform, optionally under a scene node), the particle records, and the
// definition's modules driven phase by phase. Owned by its user (an attach
// effect, a contact effect, a spawner or collision module); every
// operation on an instance without a definition does nothing.
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"
#include "effects/particles/ParticleRecord.h"
#include "effects/particles/ParticleSystemDef.h"

class CParticleModule;
class CRenderManager;
class CTexture;
class CXFormNode;

class CParticleSystemInstance {
public:
  CParticleSystemInstance();
  ~CParticleSystemInstance();
  CParticleSystemInstance(const CParticleSystemInstance&) = delete;
  CParticleSystemInstance& operator=(const CParticleSystemInstance&) = delete;

  // By file name through the resource source, else from the node's mesh
  // (when it is a mesh instance). False (and the not-found report) when
  // neither knows the name.
  bool CreateByName(const char* name, CXFormNode* node, const TTransform& transform, float rateScale);
  // From a resource entry; false when the entry yields no definition.
  bool Create(int resourceId, CXFormNode* node, const TTransform& transform, float rateScale);
  // The common end of both (and of tests and tools that hold a definition).
  void Build(const ParticleSystemDef* def, CXFormNode* node, const TTransform& transform, float rateScale);

  // Moves and re-arms a running system; emits nothing by itself.
  void SetEmitter(ParticleTagList* tagOwner, CXFormNode* node, const TTransform& transform, const TVector3& velocity,
                  uint32_t color, float emitScalar, float rateScale);
  // The generators' step, for TickGeneratorsSeparate systems.
  void TickGenerators(float dt);
  void Update(float dt);
  void Draw(CRenderManager* rm);
  void DrawDebug(CRenderManager* rm);

  // The new particle's index, or -1 when none was made.
  int CreateParticle(const ParticleCreateInfo& info);
  // Dies in the next update.
  void KillParticle(uint8_t* record);
  TAabb GetBounds() const;
  TTransform GetEmitterTransform() const;

  void SetDetail(float factor);
  void ClearParticles();
  void Reload();
  void Release();

  // For the modules.
  uint8_t* Record(int index) { return vRecords.data() + static_cast<size_t>(index) * uRecordSize; }
  const uint8_t* Record(int index) const { return vRecords.data() + static_cast<size_t>(index) * uRecordSize; }
  ParticleRef Ref(int index) { return ParticleRef{Record(index)}; }
  // Calls f(record, index) for every live particle in live-list order. f
  // must not create particles (records may move): spawning modules walk by
  // index themselves.
  template <typename F>
  void ForEachLive(F&& f) {
    uint8_t* base = vRecords.data();
    for (int i = iLiveHead; i != -1;) {
      uint8_t* r = base + static_cast<size_t>(i) * uRecordSize;
      int next = LoadI32(r);
      f(r, i);
      i = next;
    }
  }
  // The frame list entry of a particle (null without art).
  CTexture* GetFrame(const uint8_t* record, int index) const;
  bool IsTagVisible(int index, int32_t frameStamp) const;
  bool IsBuilt() const { return pDefinition != nullptr; }

  const ParticleSystemDef* pDefinition = nullptr;
  int iResourceId = -1;
  std::vector<CTexture*> vTextures;
  // Neighbours in the manager's list (newest first).
  CParticleSystemInstance* pNextInstance = nullptr;
  CParticleSystemInstance* pPrevInstance = nullptr;
  bool bRegistered = false;
  TTransform tEmitterLocal;
  TVector3 vEmitterVelocity{0, 0, 0};
  TVector3 vEmitterWorldPos{0, 0, 0};
  CXFormNode* pEmitterMeshInstance = nullptr;
  CXFormNode* pEmitterNode = nullptr;
  float fRateScale = 1.0f;
  float fEmitScalar = 1.0f;
  uint32_t uColor = 0xFFFFFFFFu;
  ParticleTagList* pTagOwner = nullptr;
  std::vector<uint8_t> vRecords;
  std::vector<ParticleTag> vTags;
  int32_t iFreeHead = -1;
  int32_t iLiveHead = -1;
  uint32_t uLiveCount = 0;
  int32_t iBudget = 0;
  float fAge = 0.0f;
  std::vector<CParticleModule*> vModules;
  std::vector<uint8_t> vOwnsModule;  // 1 where the module is this instance's own object
  std::vector<int32_t> vInitList, vUpdateList, vRenderList, vSystemList;

  // Taken from the definition at build, read every frame.
  uint32_t uRecordSize = ParticleField::kBaseSize;
  uint32_t uOptions = 0;
  float fLifeRate = 0.0f;

private:
  TVector3 ComputeEmitterWorldPos() const;
  bool PassesVisCheck(const TVector3& position, float size) const;
  void BuildTextureList();
  void UnlinkTag(int index);
};
