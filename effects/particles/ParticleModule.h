#pragma once
// One building block of a particle system. A prototype of every module
// class lives in the manager's registry; it compiles its block of a .psys
// text into a parameter block and, while systems run, is called phase by
// phase with that block. Modules that keep state per running system make
// their own object for each instance (CreateInstanceData).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"

class CParticleSystemInstance;
class CRenderManager;
struct ParticleTagList;

namespace ParticlePhase {
constexpr uint32_t Init = 0x1;           // InitParticle for every new particle
constexpr uint32_t Update = 0x2;         // Update once per frame over the live particles
constexpr uint32_t Render = 0x4;         // Render
constexpr uint32_t SystemUpdate = 0x8;   // Update once per frame before the particle updates
constexpr uint32_t InstanceState = 0x10; // an own object per instance
}  // namespace ParticlePhase

// Kind codes of ListParameters, for an editing tool.
namespace ParticleParameterKind {
constexpr int Integer = 1, Real = 2, Vector = 3, Choice = 7, Timing = 8;
}

class CParticleModule {
public:
  virtual ~CParticleModule() = default;
  // The block key of the .psys text.
  virtual const char* GetName() const = 0;
  virtual uint32_t GetPhaseMask() const = 0;
  virtual CParticleModule* CreateInstanceData() const { return nullptr; }
  virtual uint32_t GetRecordSize() const = 0;
  // block: the text after the block's "{" up to and including its "}".
  virtual void Compile(const char* block, std::vector<uint8_t>& out) const = 0;
  virtual void WriteTemplate(const uint8_t* block, std::string& out) const = 0;
  virtual void InitInstance(const uint8_t* /*block*/, CParticleSystemInstance& /*instance*/) {}
  virtual void InitParticle(CParticleSystemInstance& /*instance*/, const uint8_t* /*block*/, uint8_t* /*record*/,
                            int /*index*/, const TTransform& /*emitter*/, const TVector3& /*emitterVelocity*/,
                            ParticleTagList* /*tagOwner*/) {}
  virtual void Update(CParticleSystemInstance& /*instance*/, const uint8_t* /*block*/, float /*dt*/) {}
  virtual void Render(CParticleSystemInstance& /*instance*/, const uint8_t* /*block*/, CRenderManager* /*rm*/) {}
  virtual void DrawDebug(CRenderManager* /*rm*/, CParticleSystemInstance& /*instance*/, const uint8_t* /*block*/) {}
  virtual void ListParameters(std::vector<std::string>& /*names*/, std::vector<int>& /*kinds*/) const {}
  virtual void GetParameter(int /*index*/, float* /*out*/, const uint8_t* /*block*/) const {}

  // The shape of a parameter block, for checking definitions that did not
  // come from our compiler (mesh entries): the fixed part's size, and
  // whether a compiled timing function follows it.
  virtual size_t GetFixedBlockSize() const = 0;
  virtual bool HasTimingTail() const { return false; }
};
