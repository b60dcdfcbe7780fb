/*
 * Declares four particle modules that do their work in the render phase, all through the
 * CParticleModule interface. Where a module has settings, Compile packs them from template text
 * into a byte block, WriteTemplate turns the block back into text, and Render receives the block
 * together with the system instance. The standard and directed renderers have no settings and rely
 * on the particle records alone. The motion blur module also takes part in the init and update
 * phases, because it keeps position histories between frames.
 */
#pragma once
// Modules that draw a system's live particles through the render manager:
// camera-facing sprites, sprites on fixed axes, streaks along the motion,
// and motion-blurred trails.
#include <vector>

#include "core/math/Vector.h"
#include "effects/particles/ParticleModule.h"

class CDeviceSurface;

class CStandardSpriteRenderer : public CParticleModule {
public:
  const char* GetName() const override { return "StandardRenderer"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::Render; }
  uint32_t GetRecordSize() const override { return 32; }
  // There are no settings to pack, so nothing is appended here and GetFixedBlockSize reports 0 to
  // match.
  void Compile(const char*, std::vector<uint8_t>&) const override {}
  void WriteTemplate(const uint8_t*, std::string&) const override {}
  void Render(CParticleSystemInstance& instance, const uint8_t* block, CRenderManager* rm) override;
  size_t GetFixedBlockSize() const override { return 0; }

private:
  static void SplatIntoCache(CParticleSystemInstance& instance, CRenderManager* rm, CDeviceSurface& target);
};

namespace OrientType {
// These are values of a single choice, not bits: World is 0, so a mask test could not detect it.
constexpr int32_t World = 0, Camera = 1, Object = 2;
}

class CFixedDirectionRenderer : public CParticleModule {
public:
  const char* GetName() const override { return "FixedDirectionRenderer"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::Render; }
  uint32_t GetRecordSize() const override { return 32; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void Render(CParticleSystemInstance& instance, const uint8_t* block, CRenderManager* rm) override;
  // Has to agree with what Compile appends, since Render gets the settings as a bare byte pointer
  // without a length.
  size_t GetFixedBlockSize() const override { return 32; }
};

class CDirectedSpriteRenderer : public CParticleModule {
public:
  const char* GetName() const override { return "DirectedRenderer"; }
  uint32_t GetPhaseMask() const override { return ParticlePhase::Render; }
  // Larger than the 32 bytes the other renderers here ask for; CParticleCollision, which reads and
  // writes particle velocity, asks for the same 44.
  uint32_t GetRecordSize() const override { return 44; }
  void Compile(const char*, std::vector<uint8_t>&) const override {}
  void WriteTemplate(const uint8_t*, std::string&) const override {}
  void Render(CParticleSystemInstance& instance, const uint8_t* block, CRenderManager* rm) override;
  size_t GetFixedBlockSize() const override { return 0; }
};

namespace MotionBlurOption {
// Separate bits that can be combined: UseHeadColor with RenderAsSingleStreak gives 0x11.
constexpr uint32_t UseHeadColor = 1, UseTailColor = 2, LockTailPosition = 4, EnableCameraBlur = 8,
                   RenderAsSingleStreak = 0x10, UniformFadeOnSegments = 0x20;
}

class CMotionBlurRenderer : public CParticleModule {
public:
  // Histories longer than this (a long StreakDelay at a short step) and
  // trails of more points are cut.
  static constexpr int32_t kMaxHistory = 256;
  static constexpr int32_t kMaxPoints = 1024;

  const char* GetName() const override { return "MotionBlurRenderer"; }
  uint32_t GetPhaseMask() const override {
    // InstanceState goes together with CreateInstanceData below: the histories belong to one
    // system instance. A shared object would mix the trails of particles that have the same index
    // in different systems.
    return ParticlePhase::Init | ParticlePhase::Update | ParticlePhase::Render | ParticlePhase::InstanceState;
  }
  CParticleModule* CreateInstanceData() const override { return new CMotionBlurRenderer; }
  uint32_t GetRecordSize() const override { return 32; }
  void Compile(const char* block, std::vector<uint8_t>& out) const override;
  void WriteTemplate(const uint8_t* block, std::string& out) const override;
  void InitInstance(const uint8_t* block, CParticleSystemInstance& instance) override;
  void InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int index,
                    const TTransform& emitter, const TVector3& emitterVelocity, ParticleTagList* tagOwner) override;
  void Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) override;
  void Render(CParticleSystemInstance& instance, const uint8_t* block, CRenderManager* rm) override;
  size_t GetFixedBlockSize() const override { return 24; }

  int32_t iHistoryLength = 1;
  // One index for the whole instance, not one for each particle.
  int32_t iWriteIndex = 0;
  // Grows with both factors: a history of 8 for 100 particle indices takes 800 vectors, which is
  // why the history length is capped.
  std::vector<TVector3> vHistory;  // iHistoryLength entries per particle index
  std::vector<TVector3> vScratch;  // the points of one trail
};
