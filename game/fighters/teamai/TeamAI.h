#pragma once
// The strategy layer of a team: decides which enemy each of its fighters
// attacks. It never moves a fighter itself; it gives orders to the
// fighter's control AI (attack target, route points, queued commands).
// The base keeps its member, allied and enemy lists (rebuilt every 10 s),
// retargets every member once a second by least cost, and plays the
// pre-fight idles while the opening camera flies. As it stands it never
// gives a target (every cost is the largest float).
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"

class CSarvokAvatar;
class CZubControlAI;

struct TeamMemberRecord {
  int32_t iFighterId = -1;
  bool bInTrouble = false;
  bool bFreeToHelp = false;
  // Enemies whose control AI targets this member, from the last choice.
  std::vector<int32_t> viAttackers;
};

class CTeamAI {
public:
  static constexpr float kNoCandidate = 3.4028235e38f;
  static constexpr float kRetargetPeriod = 1.0f;
  static constexpr float kReplanPeriod = 10.0f;

  CTeamAI() = default;
  virtual ~CTeamAI() = default;
  CTeamAI(const CTeamAI&) = delete;
  CTeamAI& operator=(const CTeamAI&) = delete;

  virtual void Retarget();
  virtual void Replan();
  // Lower is better; kNoCandidate: the enemy is no candidate.
  virtual float GetTargetCost(CSarvokAvatar* member, const TVector3& memberPosition, CSarvokAvatar* enemy,
                              int32_t currentTargetId);
  // The cheapest enemy (first of equal costs) or -1; rebuilds the record's
  // attackers.
  virtual int32_t ChooseTarget(CSarvokAvatar* member, TeamMemberRecord& record);
  virtual void SetAttackParams(const float params[7]) { (void)params; }
  // The behaviour state of a member slot, set from outside (a match sending
  // a released team on its way). Only the scripted kinds keep member
  // states: false here, and nothing set.
  virtual bool SetMemberState(int state, int slot) {
    (void)state;
    (void)slot;
    return false;
  }
  virtual void PlayPreFightAnimations();
  virtual void Update(float dt);

  // The owning team's number (1 the player's, 2 and up the computer's).
  void SetTeam(int teamNumber) { iTeamNumber = teamNumber; }
  int GetTeamNumber() const { return iTeamNumber; }

  // The record of a fighter in its own team's AI (this one or another).
  TeamMemberRecord* FindMemberRecord(int32_t fighterId);
  // A walkable free grid node on the circle of radius around the point
  // whose nearest fighter of the listed teams (null: every team not allied
  // with this one) is closest to the desired distance; -1 for none.
  int FindRandomNodeNear(float x, float y, float z, const std::vector<int>* teams, float radius,
                         float desiredDistance, int tries);

  float fRetargetTimer = 0.17f;
  float fReplanTimer = 0.1f;
  bool bPreFightDone = false;
  int32_t iPreFightCountdown = 3;
  std::vector<TeamMemberRecord> vMembers;
  std::vector<int32_t> viAllies;
  std::vector<int32_t> viEnemies;

protected:
  // The fighter's ordered target ID, -1 without a control AI.
  static int32_t GetCurrentTarget(CSarvokAvatar* fighter);
  static bool IsLiving(const CSarvokAvatar* fighter);
  // The number of listed fighters other than member and enemy that are
  // alive, have a control AI and target the enemy.
  int CountOtherAttackers(const CSarvokAvatar* member, const CSarvokAvatar* enemy);

  int iTeamNumber = 0;
  // Scratch list of the match's fighters, kept for its storage.
  std::vector<CSarvokAvatar*> vScratch;
  std::vector<int> viTeamScratch;
};

// The team number of a fighter (0 without a team).
int GetTeamNumberOf(const CSarvokAvatar& fighter);
