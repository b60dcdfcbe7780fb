#pragma once
// A team of the session (object type 3). Players and their objects hang
// below it through their owner IDs.
#include <string>

#include "world/GameObject.h"

class CTeam : public CGameObject {
public:
  static constexpr int kObjectType = 3;
  CTeam();
  const char* GetName() const override;

  std::string sTeamName;
};
