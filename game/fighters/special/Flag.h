#pragma once
// The team flags of capture the flag and the gauntlet. A CFlag lies in the
// arena as a pickup that gives one flag item; taken, it lives on as a
// CInventoryFlag in its carrier's inventory, and a drop, a recovery or a
// capture makes a new CFlag. A flag belongs to a team by its owner, the
// team's ID (the same ID the fighters' flag-carrier record reports).
#include <cstdint>

#include "objects/items/Item.h"
#include "objects/pickup/PickupItem.h"

class CSarvokAvatar;
class CTeam;

// Item types 2, 3 and 4 by the team's colour: opaque pure blue, opaque pure
// red, any other; the colour variant is the flag mesh's texture frame.
struct FlagKind {
  int iItemType;
  int iColourVariant;
};
FlagKind FlagKindForColour(uint32_t argb);
bool IsFlagItemType(int type);
// The team index a flag item type stands for (2 -> 1, 3 -> 2, 4 -> 0).
int FlagTeamIndexOfItemType(int type);
int CountCarriedFlags(CSarvokAvatar& fighter);

class CFlag : public CPickupItem {
public:
  static constexpr int kObjectType = 51;
  static constexpr float kEffectRange = 100.0f;
  static constexpr float kRecoverDistance = 0.5f;

  CFlag();
  ~CFlag() override;

  void Render(CRenderManager* rm) override;
  bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit) override;
  void OnAdded(bool created) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  bool HandleMessageBytes(int32_t senderConnection, const uint8_t* bytes, size_t received);
  GameMessage* MakeStateMessage(bool full) override;
  const char* GetName() const override { return "<Flag>"; }

  // Lies down for the team (by ID) at the transform, grounded by a ray
  // from 2.0 above to 10.0 below (outside a client); it keeps the given
  // height when the ray finds nothing.
  void DropAt(const TTransform& at, int32_t teamId);
  int iColourVariant = 2;

private:
  bool TakenBy(CSarvokAvatar& toucher, CTeam* flagTeam, CollisionInfo* partner, const IntersectionHit& hit);
  void RecoverFor(CTeam& team);
  void LeaveRadar();
  bool bRadarEntered = false;
};

class CInventoryFlag : public CItem {
public:
  static constexpr const char* kMesh = "data/items/flag.MESH";
  static constexpr int32_t kMountData = 2;
  static constexpr int kGauntletMaxCount = 64;

  explicit CInventoryFlag(int displayMesh);
  const char* GetSingularName() const override { return "flag"; }
  const char* GetPluralName() const override { return "flags"; }
  int FormatPickupMessage(int count, char* buffer, size_t size) override;
  bool AcceptsMount(const MeshAttribute& mount) override;
  // Drops the carried flag half a unit below the carrier.
  void Use(CGameObject* owner, CActiveCollisionObject* collision, const TTransform* mount, const TVector3* aim,
           int reserved) override;
  void RenderAtMount(CRenderManager* rm, const TTransform* mount, const TVector3& aim, int reserved,
                     float sinceReload, float sinceLastUse, int32_t ownerId) override;
  void RenderView(CRenderManager* rm, const TTransform* mount, const TVector3& aim, int reserved, float sinceReload,
                  float sinceLastUse, int32_t ownerId) override {
    RenderAtMount(rm, mount, aim, reserved, sinceReload, sinceLastUse, ownerId);
  }
};

// Registers the three flag item types (2, 3, 4) with the flag mesh.
void RegisterFlagItemTypes(int displayMesh);

// ---- shared by the flags and the bases
namespace flagsupport {
// The team's current flag object or its carrier, updated at once.
void SetTeamFlag(CTeam* team, int32_t objectId);
void SendFlagEvent(uint8_t event, uint8_t teamNumber);
void TellEverybody(const char* text);
// Radar records of a flag carrier (kind 1) and of an unmarked one (kind 4).
void MarkCarrier(CSarvokAvatar& carrier, int32_t teamId, int kind);
bool LineOfSightRadar();
CTeam* FindTeam(int32_t teamId);
// A new flag for the team at the transform, in the world.
CFlag* MakeFlag(const TTransform& at, int32_t teamId);
}  // namespace flagsupport
