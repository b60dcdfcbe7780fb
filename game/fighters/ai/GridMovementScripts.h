#pragma once
// The control AI's movement over the arena's navigation grid: the grid's
// navigation and search scripts behind the control AI's own script faces.
// Without a grid for the level the navigation walks straight at its goal.
#include "game/fighters/ai/MovementScripts.h"
#include "game/fighters/scripts/ZubNavAI.h"
#include "game/fighters/scripts/ZubNavOwner.h"
#include "game/fighters/scripts/ZubSearchAI.h"

class CGridNavScript : public CZubNavScript, public CZubNavOwner {
public:
  void Start() override;
  bool Update(float dt) override;
  void DebugRender(CRenderManager* renderManager) override { grid.DebugRender(renderManager); }
  void MoveTo(const TVector3& goal) override;
  bool HasNoPath() const override { return grid.GetGrid() && grid.HasNoPath(); }

  bool IsAttackRunning() override;
  bool GetTether(TVector3& centre, float& radius) override;
  int32_t GetNavObjectId() override;
  int32_t GetNavTargetId() override;

  CZubNavAI& GetGridScript() { return grid; }

private:
  CZubNavAI grid;
  CDirectNavScript direct;
};

class CGridSearchScript : public CZubSearchScript {
public:
  explicit CGridSearchScript(CGridNavScript* nav);
  void Start() override;
  bool Update(float dt) override;
  void SetMode(int mode) override { search.SetMode(mode); }
  void RequestMode(int mode) override { search.RequestMode(mode); }
  int GetMode() const override { return search.iMode; }
  bool IsOrdered() const override { return search.bOrdered; }
  void SetOrdered(bool ordered) override { search.bOrdered = ordered; }

  CZubSearchAI& GetGridScript() { return search; }

private:
  CZubSearchAI search;
};

// Makes the control AIs move over the grid (start-up).
void InstallGridMovementScripts();
