#pragma once
// The driver of the scripted team AIs: a small state machine per member
// slot (slot i is whichever fighter stands at index i of the team's member
// list), advanced every step by the kind's own think step, and a common
// feeder of attack commands for members in state 1. Target choices go
// through the fighter's weighted choice; the base's least-cost retarget is
// never used.
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"
#include "game/fighters/teamai/TeamAI.h"

class CSarvokAvatar;
class CZubControlAI;

class CCustomTeamAI : public CTeamAI {
public:
  static constexpr int kMaxSlots = 30;
  static constexpr int kWeightCount = 7;

  CCustomTeamAI();

  void Update(float dt) override;
  void SetAttackParams(const float params[7]) override;

  // The kind's think step for one living member with a control AI.
  virtual void UpdateMember(CSarvokAvatar* fighter, int slot);

  // Both set the state and clear the sub-state and both times; false (and
  // nothing set) for a slot outside 0..kMaxSlots-1.
  bool SetMemberState(int state, int slot) override;
  void SetState(int state) { SetMemberState(state, iCurrentSlot); }
  void SetSubState(int subState);

  // The slot's fighter in the team's member list (null when missing or
  // beyond the supported slots).
  CSarvokAvatar* GetSlotFighter(int slot) const;
  // The number of member slots of the team (its member count, at most
  // kMaxSlots).
  int GetSlotCount() const;

  // The first fighter of the match targeting the member from behind it.
  CSarvokAvatar* FindAttackerBehind(CSarvokAvatar* member);

  int32_t aiState[kMaxSlots] = {};
  int32_t aiSubState[kMaxSlots] = {};
  float afStateTime[kMaxSlots] = {};
  float afSubStateTime[kMaxSlots] = {};
  int32_t aiDefaultCommand[kMaxSlots] = {};
  float afWeights[kWeightCount] = {1.0f, 0, 0, 0, 0, 0, 0};
  bool bUseSpecials = true;
  int32_t iCurrentSlot = 0;
  float fFleeDistance = 8.0f;

protected:
  // ---- common orders
  // Route mode with the engagement held off, the node as the route's only
  // point, every target dropped.
  static void WalkTo(CSarvokAvatar* fighter, int node);
  // Sends the fighter to the node and its member slot into the walking
  // state (3); false, with nothing changed, for no node (-1).
  bool SetOutFor(CSarvokAvatar* fighter, int node) {
    if (node == -1) return false;
    WalkTo(fighter, node);
    SetState(3);
    return true;
  }
  static bool IsRouteDone(CSarvokAvatar* fighter);
  static void Sprint(CSarvokAvatar* fighter);
  // Sets the attack target when one was chosen; false when none was.
  static bool Target(CSarvokAvatar* fighter, const float weights[7], float pointWeight = 0.0f,
                     const TVector3& point = TVector3(0, 0, 0));
  bool TargetByTeamWeights(CSarvokAvatar* fighter) { return Target(fighter, afWeights); }
  static CSarvokAvatar* GetTarget(CSarvokAvatar* fighter);
  static float HealthFraction(const CSarvokAvatar* fighter);
  static bool IsAliveFighter(const CSarvokAvatar* fighter);
  static bool IsLosing(CSarvokAvatar* fighter);
  static void ResetCounters(CSarvokAvatar* fighter);
  static void QueueIfIdle(CSarvokAvatar* fighter, int command);
  static void DropCommands(CSarvokAvatar* fighter);
  static void SetMayAttack(CSarvokAvatar* fighter, bool mayAttack);
  // The grid node nearest to the point, -1 without a grid or a node.
  static int NearestNode(const TVector3& point);

  // ---- shared steps of the kinds' state machines
  // State 0: once a target is found, engage it (state 1) with no attacks
  // counted yet.
  void EngageFirstTarget(CSarvokAvatar* fighter);
  // States 3 (a walk) and 4 (a retreat): at the route's end, engage a new
  // target with clean counters; a member back from a retreat holds off.
  void ReturnFromRoute(CSarvokAvatar* fighter);

  int32_t& State() { return aiState[iCurrentSlot]; }
  int32_t& SubState() { return aiSubState[iCurrentSlot]; }

private:
  void FeedCommands(CSarvokAvatar* fighter, int slot);
  bool bWarnedTooMany = false;
};
