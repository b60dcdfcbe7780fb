#pragma once
// Short-lived moving sprites owned by the world effect manager. Nothing in
// the game adds any yet; the list ages, moves and draws what it holds.
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"

class CRenderManager;
class CTexture;

struct SpriteEffect {
  float fLife = 0.0f;
  float fLifeRate = 0.0f;
  CTexture* pTexture = nullptr;
  TVector3 position{0, 0, 0};
  TVector3 velocity{0, 0, 0};
  TVector3 axisA{1, 0, 0};
  TVector3 axisB{0, 1, 0};
  float fStartSize[2] = {1, 1};
  float fEndSize[2] = {1, 1};
  uint32_t uStartColor = 0xFFFFFFFFu;
  uint32_t uEndColor = 0xFFFFFFFFu;
  bool bStretched = false;
};

class SpriteEffectList {
public:
  // Full detail's capacity.
  static constexpr int kCapacity = 200;
  explicit SpriteEffectList(void* owner = nullptr) : pOwner(owner) { vEntries.reserve(kCapacity); }

  // False when the list is full.
  bool Add(const SpriteEffect& entry);
  void Update(float dt);
  void Draw(CRenderManager* rm);
  void Clear() { vEntries.clear(); }
  const std::vector<SpriteEffect>& GetEntries() const { return vEntries; }

private:
  void* pOwner;
  std::vector<SpriteEffect> vEntries;
};
