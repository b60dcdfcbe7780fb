#pragma once
// A fighter lying in wait: not drawn (though it collides and can be hit)
// until it sees a living fighter of the player's team within 5.0 with no
// terrain between them; then it shows itself and wakes its slot in its
// team's AI. It looks every 0.5 to 1.0 s, first at its first update.
#include "game/fighters/avatar/SarvokAvatar.h"

class CMinotaur : public CSarvokAvatar {
public:
  static constexpr float kSightDistance = 5.0f;
  static constexpr int kPlayerTeamIndex = 1;

  CMinotaur();
  ~CMinotaur() override = default;

  void Update(float dt) override;
  void Render(CRenderManager* rm) override;

  // One look at the player's team; true when it woke.
  bool Look();
  // The minotaur's index in its team's member list, -1 when not a member.
  int GetMemberSlot() const;

  bool bAwake = false;
  float fLookTimer = 0.0f;
};
