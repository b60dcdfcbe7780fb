/*
 * Declares modules whose settings live in a compiled byte block and whose per-particle values live
 * in the particle record, so the methods take both as arguments. Compile turns text into the
 * block, InitParticle prepares a new record and Update advances the live ones. Code is shared by
 * inheritance: 3D rotation reuses the 2D settings, and growth, size and stretch reuse the alpha
 * module's compile step and block shape. The colour blend alone keeps per-particle data in the
 * module object, so it creates separate objects through CreateInstanceData.
 */
#pragma once
// Modules that change how particles look over their life: spin (in the
// screen plane or a full orientation), colour, alpha, size and stretch.
#include "effects/particles/ParticleModule.h"

namespace RotationOption {
constexpr uint32_t LinkRotationSpeedToLinearSpeed = 1;
}

// The 16-byte block and its Compile also serve the 3D version, so a change to the layout affects
// both.
class C2DParticleRotation : public CParticleModule {
public:
  const char* GetName() const override { return "2DRotation"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::Init | ParticlePhase::Update; }
  uint32_t GetRecordSize() const override { return 60; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int index,
                    const TTransform& emitter, const TVector3& emitterVelocity, ParticleTagList* tagOwner) override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
  size_t GetFixedBlockSize() const override { return 16; }

protected:
  // Min + u (Max - Min), negated on a coin toss.
  static float RandomSpeed(const uint8_t* block);
};

// Phases, block layout and template text come from the 2D class. The longer record has room for a
// spin axis and a full rotation matrix.
class C3DParticleRotation : public C2DParticleRotation {
public:
  const char* GetName() const override { return "3DRotation"; }
  uint32_t GetRecordSize() const override { return 108; }
  void InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int index,
                    const TTransform& emitter, const TVector3& emitterVelocity, ParticleTagList* tagOwner) override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
};

// Also the base for modules whose whole block is a timing function: the fixed part is 0 bytes, so
// the function starts at the block's first byte. There is no Init phase, so a new particle keeps
// its initial value until the first Update.
class CParticleAlphaFunction : public CParticleModule {
public:
  const char* GetName() const override { return "AlphaFunction"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::Update; }
  uint32_t GetRecordSize() const override { return 32; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
  size_t GetFixedBlockSize() const override { return 0; }
  bool HasTimingTail() const override { return true; }
};

// DestColor1, DestColor2, BlendOverParticleLife, then the timing function.
class CParticleBlendFunction : public CParticleModule {
public:
  // Has to match the bytes Compile writes ahead of the timing function, three 4-byte values,
  // because Update looks for the function at this offset.
  static constexpr size_t kBlockSize = 12;

  const char* GetName() const override { return "ColorBlendFunction"; }
  uint32_t GetPhaseMask() const override {
    return ParticlePhase::Init | ParticlePhase::Update | ParticlePhase::InstanceState;
  }
  // vPairs is indexed by particle, so two instances sharing one object would overwrite each
  // other's colours.
  CParticleModule* CreateInstanceData() const override { return new CParticleBlendFunction; }
  uint32_t GetRecordSize() const override { return 32; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void InitInstance(const uint8_t* block, CParticleSystemInstance& instance) override;
  void InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int index,
                    const TTransform& emitter, const TVector3& emitterVelocity, ParticleTagList* tagOwner) override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
  size_t GetFixedBlockSize() const override { return kBlockSize; }
  bool HasTimingTail() const override { return true; }

  // uStart is the record's colour at birth, uDestination a random colour between the two DestColor
  // bounds.
  struct ColorPair {
    uint32_t uStart, uDestination;
  };
  std::vector<ColorPair> vPairs;  // by particle index
};

// Works on the size left by the previous update, so the result depends on the particle's history,
// unlike ParticleSize.
class CParticleGrowth : public CParticleAlphaFunction {
public:
  const char* GetName() const override { return "GrowthRate"; }
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
};

class CParticleSize : public CParticleAlphaFunction {
public:
  const char* GetName() const override { return "ParticleSize"; }
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
};

class CParticleSquashAndStretch : public CParticleAlphaFunction {
public:
  const char* GetName() const override { return "StretchAmount"; }
  uint32_t GetRecordSize() const override { return 52; }
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
};
