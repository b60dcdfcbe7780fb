#pragma once
// A team of the session (object type 3): its players, its members (the
// avatars and fighters fighting for it), up to three key objects, two
// tracked object lists, its start positions and a resource pool it shares
// among its resource objects and players. It is the owner at the top of its
// players' and their objects' owner chains. Index 0 is the neutral team.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"
#include "world/GameObject.h"

class CPlayer;

namespace TeamState {
constexpr int32_t Playing = 2;
constexpr int32_t Victorious = 3;
constexpr int32_t Defeated = 4;
}  // namespace TeamState

struct TeamStartPosition {
  TTransform transform;
  int32_t iFlag = 0;
};

class CTeam : public CGameObject {
public:
  static constexpr int kObjectType = 3;
  static constexpr float kShareInterval = 1.9f;
  CTeam();
  ~CTeam() override = default;

  void OnAdded(bool created) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  // The team state, whatever the flag.
  GameMessage* MakeStateMessage(bool full) override;
  void Update(float seconds) override;
  const char* GetName() const override;
  // Empties members, key objects, tracked objects, start positions and
  // resource objects; the players stay.
  virtual void Reset();
  // Members whose damage record shows them alive.
  virtual int CountLivingMembers();

  // Every existing entry of the ID goes, it comes back at the end, and the
  // team is marked changed.
  void AddPlayer(int32_t id);
  void AddMember(int32_t id);
  void RemovePlayer(int32_t id);
  void RemoveMember(int32_t id);
  CPlayer* GetPlayer(size_t n) const;
  CGameObject* GetMember(size_t n) const;
  size_t GetPlayerCount() const { return viPlayers.size(); }
  size_t GetMemberCount() const { return viMembers.size(); }
  const TVector3* GetKeyObject3Centre() const;

  void AddStartPosition(const TTransform& transform, int32_t flag);
  // A free start position (none of the octree's dynamic rigid objects
  // within 0.6 of it), drawn from a random start and tried in cyclic order;
  // a shared default without start positions; null when all are taken.
  const TeamStartPosition* PickStartPosition();
  void SendDefeat();
  void ShareResources();
  // Takes a received team state; the owner ID is not applied.
  bool ApplyState(const GameMessage* message);

  // The name is kept to 31 characters, as the state message carries it.
  void SetTeamName(const char* name);

  int32_t iPlayerLimit = -1;
  std::vector<int32_t> viPlayers;
  std::vector<int32_t> viMembers;
  int32_t iHomeId = -1;
  TVector3 vHomeCentre{0, 0, 0};
  int32_t iKey2Id = -1;
  TVector3 vKey2Centre{0, 0, 0};
  int32_t iKey3Id = -1;
  TVector3 vKey3Centre{0, 0, 0};
  std::vector<int32_t> viTrackedA;
  std::vector<TVector3> vTrackedACentres;
  std::vector<int32_t> viTrackedB;
  std::vector<TVector3> vTrackedBCentres;
  std::vector<TeamStartPosition> vStartPositions;
  std::vector<int32_t> viResourceObjects;
  float fResourcePool = 0.0f;
  float fShareTimer = kShareInterval;
  std::string sTeamName;
  int32_t iTeamState = TeamState::Playing;
  int32_t iTeamIndex = 0;
};
