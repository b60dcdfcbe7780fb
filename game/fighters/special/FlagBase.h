#pragma once
// A team's flag base: a structure with a sensing sphere of radius 0.7
// where a fighter carrying flags captures them for its team. The captured
// team's flag goes back to its home.
#include <cstdint>

#include "objects/structure/StructureBody.h"
#include "spatial/collision/SphereCollisionObject.h"

class CSarvokAvatar;

class CFlagBase : public CStructureBody {
public:
  static constexpr int kObjectType = 52;
  static constexpr int32_t kMarkerAttributeType = 50001;
  static constexpr const char* kMesh = "data/items/base.mesh";
  static constexpr float kSenseRadius = 0.7f;

  CFlagBase();
  ~CFlagBase() override;

  void OnAdded(bool created) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  bool HandleMessageBytes(int32_t senderConnection, const uint8_t* bytes, size_t received);
  GameMessage* MakeStateMessage(bool full) override;
  const char* GetName() const override { return "<Flag Base>"; }
  void Render(CRenderManager* rm) override;
  bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit) override;

  // Places the base for the team (by ID); with a mesh at hand for set-ups
  // without a resource cache.
  void Setup(const TTransform& at, int32_t teamId);
  void SetupWithMesh(const TTransform& at, int32_t teamId, ShadedMesh* mesh);

  uint8_t uByte = 0;
  int32_t iValue = 15;
  int32_t aiSpare[3] = {-1, -1, -1};
  // The base marker's data: material number, then a texture per colour
  // (blue at 0, red at 1); empty when the mesh has no marker.
  int32_t iMarkerMaterial = -1;
  int32_t aiMarkerTextures[2] = {-1, -1};
  bool bHasMarker = false;
  int32_t iRedFlag = 0;
  CSphereCollisionObject sense;

private:
  void Capture(CSarvokAvatar& carrier, int32_t carriedTeamId);
  bool bRadarEntered = false;
};
