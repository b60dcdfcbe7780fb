/*
 * Builds triggers from the property texts of a mesh marker, keeps them in one list and evaluates
 * them on request. CreateTriggersFromMarker decodes the marker and hands each text to
 * CreateTrigger, which picks the class by its type word and fills the shared fields before
 * ReadParameters runs. UpdateTriggers walks the list in creation order; Evaluate leaves its result
 * in fValue, which others read by id. Questions about the world go through the pointers in
 * g_senses, each tested before its call.
 */
#include "objects/trigger/Trigger.h"

#include <strings.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Checked.h"
#include "core/text/DefinitionReaders.h"
#include "objects/trigger/TriggerSenses.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"

namespace {

TriggerSenses g_senses;

// Owns the triggers: those that ClearTriggers has not deleted go when static objects are destroyed
// at exit.
struct TriggerList {
  std::vector<CTrigger*> vTriggers;
  uint32_t uUpdateCount = 0;
  ~TriggerList() {
    for (CTrigger* t : vTriggers) delete t;
  }
};
TriggerList g_list;

// Takes the bounds in either order, so a marker box with swapped corners still works: Within(3, 5,
// 1) is true.
bool Within(float v, float a, float b) {
  return a <= b ? (v >= a && v <= b) : (v >= b && v <= a);
}

}  // namespace

void SetTriggerSenses(const TriggerSenses& senses) { g_senses = senses; }
const TriggerSenses& GetTriggerSenses() { return g_senses; }

TVector3 CTrigger::GetPosition() const {
  TVector3 p{0, 0, 0};
  if (pInstance) pInstance->GetAttributePosition(iMarkerIndex, p);
  return p;
}

float CTrigger::GetRadius() const { return marker.fRadius; }

TAabb CTrigger::GetWorldBox() const {
  TVector3 p = GetPosition();
  TAabb box;
  box.min = {marker.vBoxMin.x + p.x, marker.vBoxMin.y + p.y, marker.vBoxMin.z + p.z};
  box.max = {marker.vBoxMax.x + p.x, marker.vBoxMax.y + p.y, marker.vBoxMax.z + p.z};
  return box;
}

bool CScriptTrigger::ReadParameters(const char* text) {
  iCameraId = SaturatingCast<int32_t>(ParseFloat(text, "camID"));
  fStart = ParseFloat(text, "start");
  fEnd = ParseFloat(text, "end");
  return true;
}

void CScriptTrigger::Evaluate() {
  float time = 0.0f;
  bool found = g_senses.pfnGetScriptCameraTime && g_senses.pfnGetScriptCameraTime(iCameraId, time);
  if (!bCameraFound) {
    // The first evaluation that finds the camera only records it.
    bCameraFound = found;
    return;
  }
  // Both ends count: with start 2 and end 5, a time of 5 still gives 1. A camera that has gone
  // since gives 0, while bCameraFound stays set.
  fValue = (found && fStart <= time && time <= fEnd) ? 1.0f : 0.0f;
}

bool CCameraProximityTrigger::ReadParameters(const char* text) {
  bMoving = ParseFlag(text, "moving");
  // Fixed once for triggers that do not move. It needs pInstance, iMarkerIndex and marker, which
  // CreateTrigger fills before this call.
  worldBox = GetWorldBox();
  return true;
}

float CCameraProximityTrigger::Near(const TVector3& p) const {
  // A moving trigger tests a sphere around the marker's current position, surface excluded; a
  // still one tests the stored box, faces included.
  if (bMoving) {
    TVector3 c = GetPosition();
    float dx = p.x - c.x, dy = p.y - c.y, dz = p.z - c.z;
    float r = GetRadius();
    return dx * dx + dy * dy + dz * dz < r * r ? 1.0f : 0.0f;
  }
  bool inside = Within(p.x, worldBox.min.x, worldBox.max.x) && Within(p.y, worldBox.min.y, worldBox.max.y) &&
                Within(p.z, worldBox.min.z, worldBox.max.z);
  return inside ? 1.0f : 0.0f;
}

void CCameraProximityTrigger::Evaluate() {
  TVector3 p;
  fValue = (g_senses.pfnGetCameraPosition && g_senses.pfnGetCameraPosition(p)) ? Near(p) : 0.0f;
}

void CLocalAvatarProximityTrigger::Evaluate() {
  TAabb box;
  if (!g_senses.pfnGetLocalAvatarBox || !g_senses.pfnGetLocalAvatarBox(box)) {
    fValue = 0.0f;
    return;
  }
  // Only the centre of the avatar's box counts, so a box that merely overlaps the trigger's volume
  // does not set it off.
  TVector3 c{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f};
  fValue = Near(c);
}

bool CObjectProximityTrigger::ReadParameters(const char* text) {
  CCameraProximityTrigger::ReadParameters(text);
  // UpdateTriggers tests this bit of its counter: updates 16 to 31 evaluate the trigger, 32 to 47
  // do not, and fValue keeps its last result meanwhile.
  uPeriodMask = 16;
  return true;
}

void CObjectProximityTrigger::Evaluate() {
  bool hit = g_senses.pfnIsRigidObjectInSphere && g_senses.pfnIsRigidObjectInSphere(GetPosition(), GetRadius());
  fValue = hit ? 1.0f : 0.0f;
}

bool CPortalUnitsDestroyedTrigger::ReadParameters(const char* text) {
  iPortalId = SaturatingCast<int32_t>(ParseFloat(text, "portalID"));
  iCount = SaturatingCast<int32_t>(ParseFloat(text, "numUnits"));
  return true;
}

void CPortalUnitsDestroyedTrigger::Evaluate() {
  // The timer starts at 0, so the first evaluation asks at once. With a step of 0.5, four
  // evaluations then bring 2.0 down to 0 and the next one asks again; fValue holds in between.
  if (fCheckTimer > 0.0f) {
    fCheckTimer -= g_senses.pfnGetTimeStep ? g_senses.pfnGetTimeStep() : 0.0f;
    return;
  }
  fCheckTimer = 2.0f;
  int spawned = 0, living = 0;
  bool found = g_senses.pfnGetPortalUnits && g_senses.pfnGetPortalUnits(iPortalId, spawned, living);
  // Losses are spawned minus living: 10 spawned and 4 living meet a count of 6.
  fValue = (found && spawned - living >= iCount) ? 1.0f : 0.0f;
}

bool CInverseTrigger::ReadParameters(const char* text) {
  iTargetId = SaturatingCast<int32_t>(ParseFloat(text, "targetID"));
  return true;
}

// Reads the target's value as it stands. A target later in the list has not been evaluated in this
// pass, so the inverse follows one update behind it. An unknown id reads as 0 and gives 1.
void CInverseTrigger::Evaluate() { fValue = 1.0f - GetTriggerValueById(iTargetId); }

CTrigger* CreateTrigger(CMeshInstance* instance, int markerIndex, const TriggerMarkerRecord& marker,
                        const char* text) {
  int id = SaturatingCast<int32_t>(ParseFloat(text, "id"));
  const char* word = ParseString(text, "type");
  std::string type = word ? word : "";
  std::unique_ptr<CTrigger> t;
  if (strcasecmp(type.c_str(), "script") == 0) t = std::make_unique<CScriptTrigger>();
  else if (strcasecmp(type.c_str(), "prox_cam") == 0) t = std::make_unique<CCameraProximityTrigger>();
  else if (strcasecmp(type.c_str(), "prox_avatar") == 0) t = std::make_unique<CLocalAvatarProximityTrigger>();
  else if (strcasecmp(type.c_str(), "units_destroyed") == 0) t = std::make_unique<CPortalUnitsDestroyedTrigger>();
  else if (strcasecmp(type.c_str(), "prox_object") == 0) t = std::make_unique<CObjectProximityTrigger>();
  else if (strcasecmp(type.c_str(), "inverse") == 0) t = std::make_unique<CInverseTrigger>();
  else return nullptr;
  t->iId = id;
  t->iMarkerIndex = markerIndex;
  t->pInstance = instance;
  t->marker = marker;
  // Only the trigger's own copy loses its texts; CreateTriggersFromMarker is still walking the
  // original's.
  t->marker.vTexts.clear();
  if (!t->ReadParameters(text)) return nullptr;
  // Appended before the release, so t still frees the trigger if the list cannot grow.
  g_list.vTriggers.push_back(t.get());
  return t.release();
}

void CreateTriggersFromMarker(CMeshInstance* instance, int markerIndex, std::multimap<int, CTrigger*>* table) {
  if (!instance || !instance->GetMesh() || markerIndex < 0 ||
      static_cast<uint32_t>(markerIndex) >= instance->GetMesh()->GetAttributeCount())
    return;
  const MeshAttribute& a = instance->GetMesh()->vAttributes[static_cast<size_t>(markerIndex)];
  TriggerMarkerRecord marker;
  if (!ReadTriggerMarker(a.vData.data(), a.vData.size(), marker)) return;
  for (const std::string& text : marker.vTexts) {
    CTrigger* t = CreateTrigger(instance, markerIndex, marker, text.c_str());
    if (t && table) table->emplace(t->iId, t);
  }
}

// With duplicate ids the trigger created first is returned.
CTrigger* FindTriggerById(int id) {
  for (CTrigger* t : g_list.vTriggers)
    if (t->iId == id) return t;
  return nullptr;
}

float GetTriggerValueById(int id) {
  CTrigger* t = FindTriggerById(id);
  return t ? t->fValue : 0.0f;
}

void UpdateTriggers() {
  ++g_list.uUpdateCount;
  for (CTrigger* t : g_list.vTriggers)
    if (t->uPeriodMask == 0 || (t->uPeriodMask & g_list.uUpdateCount) != 0) t->Evaluate();
}

void ClearTriggers() {
  // Pointers filed in a table by CreateTriggersFromMarker dangle after this.
  for (CTrigger* t : g_list.vTriggers) delete t;
  g_list.vTriggers.clear();
  g_list.uUpdateCount = 0;
}

int GetTriggerCount() { return static_cast<int>(g_list.vTriggers.size()); }
