#pragma once
// Script triggers: level-defined conditions with a value of 0.0 or 1.0 that
// attach effects and other triggers read by id. Each is made from one
// property text of a trigger marker and evaluated by UpdateTriggers.
//
// A trigger holds the mesh instance of its marker, so the level's teardown
// deletes, in this order, the attach effects that read triggers, the
// triggers (ClearTriggers), then the mesh instances.
#include <cstdint>
#include <map>

#include "core/math/Vector.h"
#include "objects/trigger/TriggerMarker.h"

class CMeshInstance;

class CTrigger {
public:
  virtual ~CTrigger() = default;
  virtual bool ReadParameters(const char* text) { (void)text; return true; }
  virtual void Evaluate() {}

  // The marker's box translated to the marker's current position.
  TAabb GetWorldBox() const;
  float GetRadius() const;
  TVector3 GetPosition() const;
  float GetValue() const { return fValue; }

  int32_t iId = 0;
  float fValue = 0.0f;
  uint32_t uPeriodMask = 0;  // 0: every update
  int32_t iMarkerIndex = -1;
  CMeshInstance* pInstance = nullptr;
  TriggerMarkerRecord marker;
};

class CScriptTrigger : public CTrigger {
public:
  bool ReadParameters(const char* text) override;
  void Evaluate() override;
  int32_t iCameraId = 0;
  float fStart = 0.0f;
  float fEnd = 0.0f;
  bool bCameraFound = false;
};

class CCameraProximityTrigger : public CTrigger {
public:
  bool ReadParameters(const char* text) override;
  void Evaluate() override;
  bool bMoving = false;
  TAabb worldBox{{0, 0, 0}, {0, 0, 0}};
protected:
  float Near(const TVector3& p) const;
};

class CLocalAvatarProximityTrigger : public CCameraProximityTrigger {
public:
  void Evaluate() override;
};

class CObjectProximityTrigger : public CCameraProximityTrigger {
public:
  bool ReadParameters(const char* text) override;
  void Evaluate() override;
};

class CPortalUnitsDestroyedTrigger : public CTrigger {
public:
  bool ReadParameters(const char* text) override;
  void Evaluate() override;
  int32_t iPortalId = 0;
  int32_t iCount = 0;
  float fCheckTimer = 0.0f;
};

class CInverseTrigger : public CTrigger {
public:
  bool ReadParameters(const char* text) override;
  void Evaluate() override;
  int32_t iTargetId = 0;
};

// One trigger per property text of marker markerIndex of the instance's
// mesh, each filed in table under its id when a table is given. Nothing for
// an index beyond the mesh's attributes or a block that does not read.
void CreateTriggersFromMarker(CMeshInstance* instance, int markerIndex, std::multimap<int, CTrigger*>* table);
// Null for an unknown type word; the trigger is appended to the list.
CTrigger* CreateTrigger(CMeshInstance* instance, int markerIndex, const TriggerMarkerRecord& marker,
                        const char* text);
CTrigger* FindTriggerById(int id);
float GetTriggerValueById(int id);
void UpdateTriggers();
// Deletes every trigger and resets the update counter.
void ClearTriggers();
int GetTriggerCount();
