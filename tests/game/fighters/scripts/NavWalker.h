#pragma once
// A fighter stand-in for the navigation tests: it walks at 4 units a second
// toward whatever it is told, on the floor of the test arena, and cannot
// enter the arena's raised blocks (it simply stops there).
#include <cmath>
#include <vector>

#include "game/fighters/scripts/ZubNavOwner.h"
#include "support/NavArena.h"
#include "world/interfaces/AIControlInterface.h"

class CNavWalker : public CAIControlInterface, public CZubNavOwner {
public:
  static constexpr float kSpeed = 4.0f;

  explicit CNavWalker(const TVector3& at) {
    transform.SetIdentity();
    transform.origin = at;
  }
  TTransform* GetWorldTransform() override { return &transform; }
  TVector3* GetPosition(TVector3* out) override {
    *out = transform.origin;
    return out;
  }
  void MoveToward(const TVector3& target, float seconds, float, float) override {
    ++iMoves;
    if (bFrozen) return;
    TVector3 d = target - transform.origin;
    d.z = 0;
    const float len = d.Length();
    if (len < 1e-6f) return;
    const float step = std::fmin(len, kSpeed * seconds);
    TVector3 next = transform.origin + d * (step / len);
    for (const TAabb& b : vBlocks)
      if (next.x >= b.min.x && next.x <= b.max.x && next.y >= b.min.y && next.y <= b.max.y) return;
    transform.origin = next;
  }
  void TurnToward(const TVector3& target, float) override {
    ++iTurns;
    vLastTurn = target;
  }
  bool IsLookingLeft() override { return bLookingLeft; }

  bool IsAttackRunning() override { return bAttacking; }
  bool GetTether(TVector3& centre, float& radius) override {
    centre = vTetherCentre;
    radius = fTetherRadius;
    return fTetherRadius >= 0.0f;
  }
  int32_t GetNavObjectId() override { return 10; }
  int32_t GetNavTargetId() override { return -1; }

  TTransform transform;
  std::vector<TAabb> vBlocks;
  bool bFrozen = false;
  bool bAttacking = false;
  bool bLookingLeft = false;
  TVector3 vTetherCentre{0, 0, 0};
  float fTetherRadius = -1.0f;
  int iMoves = 0;
  int iTurns = 0;
  TVector3 vLastTurn{0, 0, 0};
};

// The arena with its grid over 20 by 20 cells flooded from (3, 3), and a
// walker bound to a navigation script.
class NavWalk : public NavArena {
protected:
  void SetUp() override { NavArena::SetUp(); }
  // A wall block over cell (c, r) that the walker cannot enter either.
  void Wall(int c, int r) {
    RaiseCell(c, r, 3.0f);
    const float x = kX + static_cast<float>(c), y = kY + static_cast<float>(r);
    blocks.push_back({{x - 0.5f, y - 0.5f, -10}, {x + 0.5f, y + 0.5f, 10}});
  }
  CNavGrid& Flooded() {
    CNavGrid& g = Build(20, 20);
    g.FloodFromPoint({kX + 3, kY + 3, 0});
    return g;
  }
  // Where a fighter stands over a cell: its origin half a unit above the
  // ground, so that its sight lines clear the floor.
  TVector3 CellPos(int c, int r) const { return {kX + static_cast<float>(c), kY + static_cast<float>(r), 0.5f}; }

  std::vector<TAabb> blocks;
};
