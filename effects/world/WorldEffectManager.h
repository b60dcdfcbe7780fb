#pragma once
// The effects that belong to the world rather than to one object: the
// contact effects (one shared running system per particle-system file,
// found by the two surface materials of a contact), the smoke puffs and the
// moving sprite effects. The world owns one; the match logic updates it
// every step and the scene drawing draws it every frame (the weather with
// it).
#include <memory>
#include <vector>

#include "core/math/Vector.h"
#include "effects/world/ContactEffects.h"
#include "effects/world/Smoke.h"
#include "effects/world/SpriteEffects.h"
#include "world/WorldServices.h"

class CActiveCollisionObject;
class CParticleSystemInstance;
class CRenderManager;
struct ParticleTagList;
class CBoundedObject;

struct ContactEntry {
  int iType;
  CParticleSystemInstance* pInstance;
};

class CWorldEffectManager : public CWorldPart {
public:
  // Loads the contact effects from the game's file.
  CWorldEffectManager();
  // From another file (null: none at all).
  explicit CWorldEffectManager(const char* contactFile);
  ~CWorldEffectManager() override;

  // Reads the file whole; a missing file, or one without a single entry
  // that loads, is logged and leaves no contact effects.
  void LoadContactEffects(const char* fileName);
  // The same from a text in memory; answers how many entries loaded.
  size_t LoadContactEffectsText(const char* text);

  // Smoke, sprite effects, then every shared contact system.
  void Update(float seconds) override;
  // Smoke, sprite effects, the tagged particle systems, then the weather.
  void Draw(CRenderManager* renderManager) override;

  void SpawnImpactEffect(CActiveCollisionObject* body, const TVector3& vector, float strength, float dt);
  void SpawnRollingEffect(CActiveCollisionObject* body, const TVector3& vector, float scale, float dt);
  // The scale is not used: sliding strength is the vector's measure alone.
  void SpawnSlidingEffect(CActiveCollisionObject* body, const TVector3& vector, float scale, float dt);
  // Takes the materials from the body's and its contact partner's collision
  // descriptions; nothing when either has none.
  void SpawnContactEffect(int contactType, CActiveCollisionObject* body, const TVector3& vector, float strength,
                          float dt);
  // The common end: every entry of the material pair with that type emits
  // once at the point. direction is used when vector is zero. Systems that
  // shade with the emitter colour take the texel of the surface (a terrain
  // polygon) under the point; white without one.
  void FireContact(int contactType, int materialA, int materialB, const TVector3& point, const TVector3& vector,
                   const TVector3& direction, float strength, float dt, ParticleTagList* tagOwner,
                   const CBoundedObject* surface = nullptr);

  CSmokeManager& GetSmokeManager() { return smoke; }
  SpriteEffectList& GetSpriteEffects() { return sprites; }
  int GetInstanceCount() const { return static_cast<int>(vInstances.size()); }
  CParticleSystemInstance* GetInstance(int i) const { return vInstances[static_cast<size_t>(i)].get(); }
  // Empty for a pair outside the table.
  const std::vector<ContactEntry>& GetCell(int materialA, int materialB) const;

private:
  CParticleSystemInstance* SharedInstance(int resourceId);

  std::vector<std::unique_ptr<CParticleSystemInstance>> vInstances;
  std::vector<ContactEntry> aTable[kContactMaterialCount * kContactMaterialCount];
  CSmokeManager smoke;
  SpriteEffectList sprites;
};

// The game's distance measure: the largest absolute component plus a
// quarter of the other two.
float ContactMeasure(const TVector3& v);
