#pragma once
// The game's player: hands fighters of its team between direct control and
// their control AI, carries one extra byte in its state, and checks each
// game message against the role of its sender: an avatar request is the
// authority's to answer (never a client's), a client takes player states
// and game events only from the server (peer 0), and a server takes a
// player's requests only from that player's own connection.
#include <cstdint>

#include "session/Player.h"

class CSarvokTeam;

namespace SarvokPlayerKind {
constexpr uint8_t State = 3;
constexpr uint8_t RequestAvatar = 14;
constexpr uint8_t GameEvent = 19;
constexpr uint16_t GameEventSize = 18;
constexpr uint16_t StateSize = 53;
}  // namespace SarvokPlayerKind

class CSarvokPlayer : public CPlayer {
public:
  CSarvokPlayer() = default;
  void OnAdded(bool created) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  void HandleInput(const InputEvent& event) override;
  const char* GetName() const override { return "<Player>"; }

  // Direct control of the team member in the slot (-1: release the
  // current one to its control AI). Local worlds only.
  void SelectFighter(int slot);
  // Whether a message of that kind from that sender may be acted on here.
  bool AcceptsFrom(int32_t senderConnection, uint8_t kind) const;

  int32_t iSelectedFighter = -1;
  uint32_t uKeyLatch = 0;
  uint8_t uPlayerByte = 0;

private:
  CSarvokTeam* GetSarvokTeam() const;
};
