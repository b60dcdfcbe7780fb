#pragma once
// The wake flags of a team AI that keeps its members idle until told
// otherwise. The team AIs live above the fighters; the one that has wake
// flags registers a lookup here at start-up, and the minotaur (or a match)
// sets a flag through it.
class CGameObject;

class CTeamWakeFlags {
public:
  static constexpr int kMaxSlots = 30;
  virtual ~CTeamWakeFlags() = default;
  // False when the slot is outside 0..kMaxSlots-1 (nothing set).
  virtual bool SetWakeFlag(int slot) = 0;
};

// The flags themselves, for a team AI to embed: one per member slot, set
// from outside, read by the AI's think step.
class CWakeFlagSet : public CTeamWakeFlags {
public:
  bool SetWakeFlag(int slot) override;
  // False outside the slots.
  bool IsAwake(int slot) const;
  void Clear();

private:
  bool abWake[kMaxSlots] = {};
};

// The wake flags of a team's AI, or null when it has none.
using TeamWakeLookup = CTeamWakeFlags* (*)(CGameObject* team);
void SetTeamWakeLookup(TeamWakeLookup lookup);
// False when the team's AI has no wake flags or the slot is refused.
bool WakeTeamSlot(CGameObject* team, int slot);
