#pragma once
// A thrown paint grenade: a small spinning sphere that falls and explodes
// at its first contact. The blast, a sensing sphere that grows and shrinks
// over the throw's lifetime, marks every fighter it touches as hit by the
// thrower; meanwhile three turning jets spray paint particles and every
// 0.4 s a ray into the landing surface lays a splat there. Red or blue
// spray follows the thrower's team colour.
#include <cstdint>
#include <vector>

#include "game/fighters/combat/HitReceiver.h"
#include "game/fighters/special/PaintGrenadeState.h"
#include "spatial/collision/SphereCollisionObject.h"
#include "world/GameObject.h"

class CTexture;

// The harming-object record of a grenade and its blast. The thrower's team
// ID is kept whole: a byte would alias team IDs 256 apart.
struct PaintHitRecord : HarmingObjectRecord {
  uint8_t uStrength = 40;
  TColor colour{255, 255, 255, 255};
  uint8_t uSpare = 0;
};

struct PaintParticle {
  bool bActive = false;
  TVector3 vPrevious{0, 0, 0};
  TVector3 vPosition{0, 0, 0};
  TVector3 vVelocity{0, 0, 0};
  float fAngle = 0.0f;
  float fSpinRate = 0.0f;
  TColor colour{255, 255, 255, 255};
};

struct PaintJet {
  TVector3 vDirection{0, 0, 1};
  TVector3 vTurnAxis{0, 0, 0};
};

class CPaintGrenade : public CSphereCollisionObject, public CGameObject {
public:
  static constexpr int kObjectType = PaintGrenadeState::kObjectType;
  static constexpr int kJetCount = 3;
  static constexpr float kGravity = 8.0f;
  static constexpr float kSplatInterval = 0.4f;
  static constexpr float kEmissionInterval = 0.034f;
  static constexpr const char* kMesh = "data/items/grenade/grenade.mesh";
  static constexpr const char* kThrowSound = "data/sounds/In_Game_Sound/throw_grenade*.wav";
  static constexpr const char* kShotSound = "data/sounds/guns/cannoway_shoot.wav";
  static constexpr const char* kExplodeSound = "data/sounds/In_Game_Sound/grenade_explode.wav";
  static constexpr const char* kRedSpray = "data/textures/redpaintspray*.tga";
  static constexpr const char* kBlueSpray = "data/textures/bluepaintspray*.tga";

  CPaintGrenade();
  ~CPaintGrenade() override = default;

  // ---- sphere part
  void Render(CRenderManager* rm) override;
  bool AcceptsCollision(CCollisionObject*) override { return true; }

  // ---- game object
  void OnAdded(bool created) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  bool HandleMessageBytes(int32_t senderConnection, const uint8_t* bytes, size_t received);
  GameMessage* MakeStateMessage(bool full) override;
  void Update(float dt) override;
  const char* GetName() const override { return "<PaintGrenade>"; }

  void Setup(int32_t ownerId, const TVector3& position, const TVector3& velocity, const PaintThrowParams& params,
             bool thrown);
  PaintGrenadeState GetState(uint8_t kind) const;

  void Explode();
  void StartJets();
  void UpdateJets(float dt);
  void MoveParticles(float dt);
  void MakeSplat();
  void DrawParticles(CRenderManager* rm);
  CTexture* PickSprayTexture(int n);
  // The thrower's team sprays red when its colour's red byte is 255.
  bool SpraysRed() const;
  bool HasExploded() const { return fExplosionTime >= 0.0f; }
  float GetBlastRadius() const { return blast.vSpheres.empty() ? 0.0f : blast.vSpheres[0].fRadius; }
  int CountActiveParticles() const;

  PaintHitRecord paintHit;
  PaintThrowParams params;
  float fExplosionTime = -1.0f;
  float fSplatTimer = -1.0f;
  bool bThrown = false;
  CSphereCollisionObject blast;
  std::vector<PaintParticle> vParticles;
  std::vector<int> viFreeParticles;
  TVector3 vImpactNormal{0, 0, 1};
  float fEmissionTimer = 0.0f;
  int iCurrentJet = 0;
  PaintJet jets[kJetCount];
  // Splat rays cast and splats laid.
  int iSplatRays = 0;
  int iSplatsMade = 0;

private:
  void PlaySound(const char* name);
  void SendCreateToPeers();
};

// Tints each of red, green and blue by an independent factor between 0.2
// and 1.0 (cosmetic draws); alpha is kept.
TColor TintPaint(TColor base);
