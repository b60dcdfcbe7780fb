#pragma once
// The navigation and search scripts as the control AI and its combat
// script drive them. The arena's own scripts (grid routes, patrols) are
// registered at start-up through SetMovementScriptFactory; without them a
// fighter walks straight at its goal and holds where it stands, which is
// all a flat floor needs.
#include <cstdint>

#include "core/math/Vector.h"
#include "world/interfaces/AIControlInterface.h"

struct TargetRef;

class CZubNavScript : public CAIActionScript {
public:
  // The goal the fighter walks to; its own position stops it.
  virtual void MoveTo(const TVector3& goal) = 0;
  // The goal given last cannot be reached over the arena's grid.
  virtual bool HasNoPath() const { return false; }
};

class CZubSearchScript : public CAIActionScript {
public:
  // 0 hold the nearest node, 1 follow the ordered route.
  virtual void SetMode(int mode) { iMode = mode; }
  virtual void RequestMode(int mode) { SetMode(mode); }
  virtual int GetMode() const { return iMode; }
  // A standing move order: the fighter walks on past enemies.
  virtual bool IsOrdered() const { return bOrdered; }
  virtual void SetOrdered(bool ordered) { bOrdered = ordered; }

protected:
  int iMode = 0;
  bool bOrdered = false;
};

struct MovementScriptFactory {
  CZubNavScript* (*pfnMakeNav)() = nullptr;
  CZubSearchScript* (*pfnMakeSearch)(CZubNavScript* nav, TargetRef* target) = nullptr;
};

// Null members fall back to the plain scripts below.
void SetMovementScriptFactory(const MovementScriptFactory& factory);
CZubNavScript* MakeNavScript();
CZubSearchScript* MakeSearchScript(CZubNavScript* nav, TargetRef* target);

// Walks straight at the goal; stops within the tolerance.
class CDirectNavScript : public CZubNavScript {
public:
  static constexpr float kArrival = 0.3f;
  void Start() override;
  bool Update(float dt) override;
  void MoveTo(const TVector3& goal) override;

  TVector3 vGoal{0, 0, 0};
  bool bHasGoal = false;
};

// Holds the spot where it was started; walks back there when pushed off.
class CHoldSearchScript : public CZubSearchScript {
public:
  explicit CHoldSearchScript(CZubNavScript* nav) : pNav(nav) {}
  void Start() override;
  bool Update(float dt) override;

  CZubNavScript* pNav = nullptr;
  TVector3 vHold{0, 0, 0};
};
