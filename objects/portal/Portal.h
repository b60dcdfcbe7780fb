#pragma once
// A spawner placed in a level ("<Factory>"): at its point it makes units of
// one model for its team, at a random rate, while it is paid for, within a
// limit of living units and a limit of units in all, with a delay between
// spawns. Each unit may be given a behaviour script from the record's "AI"
// definition. Its team pays into it as a resource container whose capacity
// is the unit cost. Triggers find portals by their record's portal ID.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"
#include "objects/portal/PortalRecord.h"
#include "spatial/octree/BoundedObject.h"
#include "world/GameObject.h"
#include "world/interfaces/ResourceContainer.h"

class CAIActionScript;
class CAIControlInterface;

class CPortal : public CGameObject, public CBoundedObject, public CResourceContainer {
public:
  static constexpr float kHalfSize = 5.0f;
  static constexpr float kPruneInterval = 2.0f;

  // Enters the process-wide portal list, unpaid.
  CPortal();
  ~CPortal() override;
  CPortal(const CPortal&) = delete;
  CPortal& operator=(const CPortal&) = delete;

  // Reads the record (false, logged, and nothing set for a bad one), the
  // position and the owner; the capacity becomes the unit cost.
  bool Setup(const TVector3& position, const uint8_t* record, size_t size, int32_t ownerId);
  // Registers with the owning team for payment when there is a cost.
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "<Factory>"; }
  void Render(CRenderManager*) override {}

  // The unit's ID in the world, or -1 when none was made (no model file,
  // no maker, or the spawn point is taken by a rigid dynamic body).
  int32_t SpawnUnit();
  // The script of the text's "AI" key, or null.
  static CAIActionScript* CreateAIScriptFromText(const char* text, CAIControlInterface* control);

  const PortalRecord& GetRecord() const { return record; }
  const TVector3& GetPosition() const { return vPosition; }
  int GetTotalSpawned() const { return iTotalSpawned; }
  const std::vector<int32_t>& GetSpawnedUnits() const { return viSpawnedUnits; }

private:
  void PruneUnits();
  bool WithinLimits() const;

  PortalRecord record;
  TVector3 vPosition{0, 0, 0};
  int iTotalSpawned = 0;
  std::vector<int32_t> viSpawnedUnits;
  float fSpawnTimer = 0.0f;
  float fPruneTimer = 0.0f;
};

// The first portal whose record has the ID, or null.
CPortal* FindPortalById(uint32_t portalId);
