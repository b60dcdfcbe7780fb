#pragma once
// The standard team AIs: the player's team (idle fighters pick up a near
// enemy), ordinary opponents (least cost with help for members in
// trouble and a chosen attack command), animals (run while they hunt) and
// the senator (never fights: flees, stays near its allies, calls for help).
#include <cstdint>
#include <vector>

#include "game/fighters/teamai/TeamAI.h"

class CNavGrid;

class CPlayerTeamAI : public CTeamAI {
public:
  float GetTargetCost(CSarvokAvatar* member, const TVector3& memberPosition, CSarvokAvatar* enemy,
                      int32_t currentTargetId) override;
};

struct HelpPair {
  int32_t iRescuerId = -1;
  int32_t iRescuedId = -1;
};

class CSarvokTeamAI : public CTeamAI {
public:
  static constexpr float kCurrentTargetBonus = 4.0f;
  static constexpr float kCrowdPenalty = 4.0f;

  void Retarget() override;
  float GetTargetCost(CSarvokAvatar* member, const TVector3& memberPosition, CSarvokAvatar* enemy,
                      int32_t currentTargetId) override;

  int CountRescuers(int32_t rescuedId) const;
  bool IsRescuer(int32_t id) const;
  // The nearest living free member (not the rescued one), recorded as a
  // pair; -1 for none.
  int32_t FindRescuer(int32_t rescuedId);

  std::vector<HelpPair> vHelpPairs;

private:
  void ChooseCommand(CSarvokAvatar* member, float targetHealth, bool outnumbered);
  void HandleHelpPairs();
  std::vector<int32_t> viNeedHelp;
};

class CAnimalTeamAI : public CTeamAI {
public:
  void Retarget() override;
  float GetTargetCost(CSarvokAvatar* member, const TVector3& memberPosition, CSarvokAvatar* enemy,
                      int32_t currentTargetId) override;
};

class CSenatorTeamAI : public CTeamAI {
public:
  static constexpr int kRingSize = 32;
  static constexpr float kFleeDistance = 10.0f;
  static constexpr float kAllyDistance = 7.0f;

  void Retarget() override;
  void Replan() override;

  void PlanGuardNodes(std::vector<int>& nodes);
  int PickNodeAround(const TVector3& centre, const TVector3& offset, CNavGrid* grid, bool mayEnterZones);
  void CallForHelp(int32_t fighterId);

  std::vector<TVector3> vZoneCentres;
  std::vector<float> vZoneRadiiSquared;

private:
  std::vector<int> viGuardNodes;
};
