#pragma once
// The scripted team AIs of particular challenges (team AI types 3 to 12),
// each a per-member state machine on the custom driver.
#include <cstdint>
#include <memory>

#include "core/math/Matrix.h"
#include "game/fighters/special/TeamWake.h"
#include "game/fighters/teamai/scripted/CustomTeamAI.h"

// Hit and run: strike, flee after a hit taken or two landed, come back.
class CTamskWithDaggerAI : public CCustomTeamAI {
public:
  CTamskWithDaggerAI();
  void UpdateMember(CSarvokAvatar* fighter, int slot) override;
};

// Retreats when losing, circles an attacker from behind, walks off when
// stuck or now and then after a swing.
class CHelpfulTeamAI : public CCustomTeamAI {
public:
  CHelpfulTeamAI();
  void UpdateMember(CSarvokAvatar* fighter, int slot) override;
};

// Takes the nearest target by the team weights; the driver's specials do
// the rest.
class CBeastManAI : public CCustomTeamAI {
public:
  CBeastManAI();
  void UpdateMember(CSarvokAvatar* fighter, int slot) override;
};

// Stands idle until its slot is woken from outside.
class CIdleUntilOtherwiseInstructed : public CCustomTeamAI {
public:
  void UpdateMember(CSarvokAvatar* fighter, int slot) override;
  CWakeFlagSet& GetWakeFlags() { return wake; }

  CWakeFlagSet wake;
};

// A boss (slot 0) and two minions (slots 1, 2) moving between two sets of
// level markers.
class CWendoAndHisMinions : public CCustomTeamAI {
public:
  static constexpr int kMarkers = 3;
  static const char* const kMarkerNames[2][kMarkers];

  CWendoAndHisMinions();
  void UpdateMember(CSarvokAvatar* fighter, int slot) override;
  void SendToMarkers();
  void ReadMarkers();

  TTransform aMarkers[2][kMarkers];
  // A level without one of the markers leaves that member where it is.
  bool abMarkerFound[2][kMarkers] = {};
  int iSelectedSet = 0;
  bool bMarkersRead = false;
  bool bWalkingToMarkers = false;
  bool bBossAlone = false;

private:
  bool IsMinionAlive(int slot) const;
};

// Hunts the fighters that are not the player's; flees when losing.
class CSenatorKillerAI : public CCustomTeamAI {
public:
  void UpdateMember(CSarvokAvatar* fighter, int slot) override;
};

// Two partners: the one in play fights, the other rests at its start.
class CTagTeamAI : public CCustomTeamAI {
public:
  static constexpr float kHealRate = 0.0006666f;
  void UpdateMember(CSarvokAvatar* fighter, int slot) override;
  void Tag();

  float fTagDamage = 0.0f;

private:
  int CountLivingMembers() const;
  int SlotOf(const CSarvokAvatar* fighter) const;
};

// Weapon scramble: the unarmed fetch a weapon from the ground first.
class CThunderdomeAI : public CCustomTeamAI {
public:
  CThunderdomeAI();
  void UpdateMember(CSarvokAvatar* fighter, int slot) override;
};

// Keeps near the level's circle.
class CStandInCircleAI : public CCustomTeamAI {
public:
  CStandInCircleAI();
  void UpdateMember(CSarvokAvatar* fighter, int slot) override;
  // A free grid node on the circle, -1 after 10 tries.
  int PickCircleNode();

  bool bCircleRead = false;
  TVector3 vCircleCentre{0, 0, 0};
  float fCircleRadius = 1.25f;
};

// Flees the floor section that drops next; otherwise goes for the player's
// first living member (none while it stands on the dropping section).
class CPedestalAI : public CCustomTeamAI {
public:
  void UpdateMember(CSarvokAvatar* fighter, int slot) override;
  // The first living member of the player's team, or null.
  static CSarvokAvatar* FirstLivingPlayer();
};

// Makes the scripted AI of a team AI type 3 to 12, null for other types.
std::unique_ptr<CTeamAI> CreateScriptedTeamAI(int type);
// Lets the minotaur and the matches reach the wake flags of a team whose
// AI has them (idempotent; done when such an AI is made).
void InstallScriptedTeamWakeLookup();
