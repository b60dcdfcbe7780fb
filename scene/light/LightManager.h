#pragma once
// The world's register of lights and the per-object choice among them. The
// manager refers to lights, it owns none: they belong to the mesh instances
// and objects that made them. A selection is the set of lights chosen for
// the object being lit, each with the transform that carries the light
// into that object's frame; a LightSelection record remembers an object's
// choice between frames so that lights fade in and out instead of popping.
//
// Nothing here allocates once the lists have grown to their working size.
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"

class CLight;
class COctree;
class CRenderManager;

struct LightEntry {
  CLight* pLight = nullptr;
  TTransform transform = TTransform::Identity();  // the light in the lit object's frame
};

struct LightSelectionRecord {
  int32_t iEntry = 0;
  CLight* pLight = nullptr;
  float fWeight = 0.0f;
  uint8_t bChanging = 0;
  uint8_t bPresent = 0;
};

struct LightSelection {
  float fFadeRate = 0.0f;  // weight per second; 0 or less: immediate
  // Far away until the first selection, so that it always gathers.
  TVector3 vLastPosition{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
  float fLastTime = -3.4028235e38f;
  std::vector<LightSelectionRecord> vRecords;

  // Appends the chosen lights, each taking its record's weight.
  void AppendLights(std::vector<CLight*>& out) const;
};

class CLightManager {
public:
  explicit CLightManager(COctree* database);
  CLightManager(const CLightManager&) = delete;
  CLightManager& operator=(const CLightManager&) = delete;

  // Registers the light (exclusive lights by descending priority) and puts
  // it into the spatial database. Empties the selection.
  void AddLight(CLight* light);
  void RemoveLight(CLight* light);
  // Forgets every light; the lights stay in the spatial database.
  void Clear();
  void ResetToDefault();
  void ClearActiveFlags();
  void SetActiveFlags();

  void SelectAll();
  // Every light whose box overlaps and whose flags hold all of mask; of the
  // exclusive ones only those of the highest priority.
  void GatherLights(const TAabb& box, uint32_t mask);
  int UpdateInfluences(const TVector3& p, bool useDatabase, uint32_t includeMask);
  // Brings the record up to date for an object at p at time t; true when
  // the chosen lights or their weights changed.
  bool SelectLights(LightSelection& record, const TVector3& p, float t, uint32_t includeMask, uint32_t gatherMask);
  void SelectFromCache(const LightSelection& record);
  // Appends lights that are not registered (an instance's own); the list
  // must outlive the selection.
  void AddLightsOf(std::vector<LightEntry>& lights);
  void TransformSelectedLights(const TTransform& objectWorld);
  // base + the selected lights' colours, in the object's frame.
  TVector3& LightPoint(TVector3& out, const TVector3& n, const TVector3& p) const;
  TVector3& LightPointWorld(TVector3& out, const TVector3& n, const TVector3& p) const;
  void DrawDebug(CRenderManager* rm) const;

  const std::vector<LightEntry>& GetEntries() const { return vEntries; }
  const std::vector<LightEntry*>& GetSelection() const { return vSelection; }
  COctree* GetDatabase() const { return pDatabase; }

  TVector3 baseColour{0, 0, 0};

private:
  void SelectMatching(const TAabb* box, uint32_t mask);
  int FindEntry(const CLight* light, int from, int below) const;
  bool IsSelected(const CLight* light) const;

  std::vector<LightEntry> vEntries;
  COctree* pDatabase = nullptr;
  std::vector<LightEntry*> vSelection;
};
