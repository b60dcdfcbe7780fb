#pragma once
// Smoke puffs: camera-facing sprites that drift, grow and fade and, while
// they live, bear further puffs around themselves, so that one request
// becomes a billowing cloud. Four types, each with its own art and a fixed
// block of shape values: 0 fireball, 1 smoke, 2 steam, 3 gunsmoke.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector.h"
#include "effects/particles/ParticleRecord.h"

class CRenderManager;
class CTexture;

constexpr int kSmokeTypeCount = 4;

// Each pair is taken along the puff's lineage phase u; each start/end pair
// along its life progress t.
struct SmokeTypeParams {
  std::vector<CTexture*> vFrames;
  float fPhaseJitter = 0.0f;
  float fLifeFraction[2] = {0, 0};
  uint32_t uStartColor[2] = {0, 0};
  uint32_t uEndColor[2] = {0, 0};
  float fStartSize[2] = {0, 0};
  float fEndSize[2] = {0, 0};
  float fSpreadSpeed[2] = {0, 0};
  float fVelocityGrowth[2] = {0, 0};
};

struct SmokePuff {
  ParticleTag tag;
  TVector3 origin{0, 0, 0};
  float fSpeed = 0.0f;
  float fDuration = 0.0f;
  float fSize = 0.0f;
  TVector3 position{0, 0, 0};
  TVector3 velocity{0, 0, 0};
  float fLife = 0.0f;
  float fLifeReciprocal = 0.0f;
  int32_t iExplosiveness = 0;
  int32_t iChildren = 0;
  float fVelocityGrowth = 0.0f;
  float fPhaseStart = 0.0f;
  float fPhaseEnd = 0.0f;

  float Progress() const { return 1.0f - fLifeReciprocal * fLife; }
};

class CSmokeManager {
public:
  static constexpr int kMinPuffs = 40;
  static constexpr int kMaxPuffs = 400;
  // A request bears at most 2^(E-1) puffs; records from meshes give E as
  // they please, so it is held where a lineage stays within the limit.
  static constexpr int kMaxExplosiveness = 9;

  // owner: the world effect manager (not used for anything but identity).
  explicit CSmokeManager(void* owner = nullptr);
  ~CSmokeManager();
  CSmokeManager(const CSmokeManager&) = delete;
  CSmokeManager& operator=(const CSmokeManager&) = delete;

  // Looks the art of every type up through the particles' resource source
  // (a missing entry is logged; that type then draws nothing).
  void LoadTextures();

  // A primary puff. False when refused: a type outside 0..3, a life that is
  // not above 0, or the live count at the limit.
  bool AddPuff(int type, const TVector3& position, const TVector3& velocity, int explosiveness, float duration,
               float size, float speed, ParticleTagList* owner);
  void Update(float dt);
  void Draw(CRenderManager* rm);
  void Clear();

  int GetLiveCount() const { return iLive; }
  int GetLimit() const { return static_cast<int>(fPuffLimit); }
  const std::vector<SmokePuff*>& GetPuffs(int type) const { return vLists[type]; }
  const SmokeTypeParams& GetParams(int type) const { return params[type]; }
  // The object the manager was made for (the world effect manager).
  void* GetOwner() const { return pOwner; }

private:
  SmokePuff* AllocPuff();
  void FreePuff(SmokePuff* puff);
  bool BearChild(int type, const SmokePuff& parent, SmokePuff*& out);

  void* pOwner;
  int iMinPuffs = kMinPuffs;
  int iMaxPuffs = kMaxPuffs;
  float fPuffLimit;
  SmokeTypeParams params[kSmokeTypeCount];
  std::vector<SmokePuff*> vLists[kSmokeTypeCount];
  // Puffs live in fixed blocks (their tags are linked by address) and come
  // back through the free list, so a warm cloud allocates nothing.
  std::vector<std::unique_ptr<SmokePuff[]>> vBlocks;
  std::vector<SmokePuff*> vFree;
  int iLive = 0;
};
