/*
 * Declares the modules that act on living particles in the update phase. The accelerations and the
 * drag write to a particle's velocity, and the position updater then carries velocity over into
 * position. The values they return for block and record size have to match what their Compile
 * writes and what their Update reads.
 */
#pragma once
// Modules that move particles: the position updater integrates velocity,
// the accelerations (towards a direction, a point or a line) and the drag
// change it.
#include "effects/particles/ParticleModule.h"

namespace PositionUpdaterOption {
// NoGlobalVelocity is not a setting of the text: Compile derives it from a zero vector.
constexpr uint32_t RelativeEmitDirection = 1, RelativeEmitVelocity = 2, NoGlobalVelocity = 8;
}
namespace AccelerationOption {
// One set of bits for all three accelerations, stored in the word at offset 24 of their block.
constexpr uint32_t RelativeToEmitter = 1, FunctionTimingToLife = 2, CalculateAsForce = 4;
}

class CPositionUpdater : public CParticleModule {
public:
  const char* GetName() const override { return "PositionUpdater"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::Update; }
  // Smaller than a record with a velocity. This module does not ask for that field itself and
  // integrates it only when the instance's records are large enough.
  uint32_t GetRecordSize() const override { return 32; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
  size_t GetFixedBlockSize() const override { return 16; }
};

// Location, Direction, options, then the timing function of the magnitude.
class CPlanarAcceleration : public CParticleModule {
public:
  // 12 + 12 + 4 bytes. AccelerationFrame looks for the timing function at exactly this offset, for
  // the derived classes too.
  static constexpr size_t kBlockSize = 28;

  const char* GetName() const override { return "PlanarAcceleration"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::Update; }
  uint32_t GetRecordSize() const override { return 44; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
  size_t GetFixedBlockSize() const override { return kBlockSize; }
  bool HasTimingTail() const override { return true; }
};

// Inherits Compile, WriteTemplate and both sizes, so only the location and the meaning of the pull
// differ. A change to the planar layout changes this class with it.
class CPointAcceleration : public CPlanarAcceleration {
public:
  const char* GetName() const override { return "PointAcceleration"; }
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
};

// Takes location and direction together as a line and pulls particles towards the nearest point on
// it.
class CPoleAcceleration : public CPlanarAcceleration {
public:
  const char* GetName() const override { return "PoleAcceleration"; }
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
};

class CParticleLinearDrag : public CParticleModule {
public:
  const char* GetName() const override { return "LinearDrag"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::Update; }
  // Large enough to reach the inverse mass, without which Update does nothing.
  uint32_t GetRecordSize() const override { return 48; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
  size_t GetFixedBlockSize() const override { return 4; }
};
