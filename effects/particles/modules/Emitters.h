/*
 * Declares four particle modules, one that creates particles and three that fill in their starting
 * values. The generator runs in the system update phase and keeps a running debt of particles per
 * system instance, while the other three run in the init phase on one record at a time and add no
 * fields of their own. A text block goes through Compile into packed bytes, and the later calls
 * receive those bytes as their block argument. Each class states how many block bytes it has and
 * how large a record it needs.
 */
#pragma once
// The generator, which releases particles from an emit volume every frame,
// and the three modules that give new particles their starting values.
#include "core/math/Vector.h"
#include "effects/particles/ParticleModule.h"

namespace GeometryType {
// These numbers go into the compiled block and index the name table, so a new shape belongs at the
// end, just before Count, with Count raised by one. Count is a bound and not a shape.
constexpr int32_t Point = 0, Box = 1, Sphere = 2, Pyramid = 3, Cone = 4, Cylinder = 5, CylinderShell = 6,
                  SphericalShell = 7, SphereCw = 8, Count = 9;
}
// The names as the texts write them, index = GeometryType.
const char* GetGeometryTypeName(int32_t type);
// An unknown or missing name gives Point.
int32_t ParseGeometryType(const char* block, const char* key);
// A point of the unit cube drawn from the shape (table of the shapes).
TVector3 EmitVolumeSample(int32_t geometryType);

class CParticleGenerator : public CParticleModule {
public:
  // ParticlesPerSecond, EmitCount, EmitOffset, EmitDimensions,
  // BoundaryVariance, GeometryType, then the timing function.
  static constexpr size_t kBlockSize = 40;

  const char* GetName() const override { return "VolumeGenerator"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::SystemUpdate | ParticlePhase::InstanceState; }
  // Gives a system instance its own generator object, because fAccumulator would otherwise be
  // shared by all systems using the module.
  CParticleModule* CreateInstanceData() const override { return new CParticleGenerator; }
  uint32_t GetRecordSize() const override { return 32; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void InitInstance(const uint8_t* block, CParticleSystemInstance& instance) override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
  void DrawDebug(CRenderManager* rm, CParticleSystemInstance& instance, const uint8_t* block) override;
  void ListParameters(std::vector<std::string>& names, std::vector<int>& kinds) const override;
  void GetParameter(int index, float* out, const uint8_t* block) const override;
  size_t GetFixedBlockSize() const override { return kBlockSize; }
  bool HasTimingTail() const override { return true; }

  // A float, so that a fraction can wait for a later frame: 30 particles per second at a dt of
  // 0.01 come to 0.3 of a particle.
  float fAccumulator = 0.0f;  // particles owed
};

class CInitialVariance : public CParticleModule {
public:
  const char* GetName() const override { return "InitialVariance"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::Init; }
  uint32_t GetRecordSize() const override { return 32; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int index,
                    const TTransform& emitter, const TVector3& emitterVelocity, ParticleTagList* tagOwner) override;
  size_t GetFixedBlockSize() const override { return 16; }
};

namespace InitialVelocityOption {
// Single bits, combined in one word: 1 and 4 together are stored as 5.
constexpr uint32_t RelativeEmitDirection = 1, RelativeEmitVelocity = 2, CalculateAsImpulse = 4;
}

class CInitialVelocity : public CParticleModule {
public:
  const char* GetName() const override { return "InitialVelocity"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::Init; }
  // Larger than the 32 of the generator, as the record must have room for a velocity; the
  // accelerations in Motion.h ask for the same 44.
  uint32_t GetRecordSize() const override { return 44; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int index,
                    const TTransform& emitter, const TVector3& emitterVelocity, ParticleTagList* tagOwner) override;
  size_t GetFixedBlockSize() const override { return 36; }
};

class CInitialMass : public CParticleModule {
public:
  const char* GetName() const override { return "InitialMass"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::Init; }
  // Four bytes more than the velocity needs, the same record size that the linear drag asks for.
  uint32_t GetRecordSize() const override { return 48; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int index,
                    const TTransform& emitter, const TVector3& emitterVelocity, ParticleTagList* tagOwner) override;
  size_t GetFixedBlockSize() const override { return 24; }
};
