#pragma once
// The game's player: asks for its avatars with fighter records and, where
// the world is the authority, answers those requests with a fighter at a
// free start of its team; hands fighters of its team between direct
// control and their control AI, carries one extra byte in its state, and
// checks each game message against the role of its sender: an avatar
// request is the authority's to answer (never a client's), a client takes
// player states and game events only from the server (peer 0), and a
// server takes a player's requests only from that player's own connection.
#include <cstddef>
#include <cstdint>

#include "core/math/Matrix.h"
#include "session/Player.h"

class CSarvokAvatar;
class CSarvokTeam;
struct FighterRecord;

namespace SarvokPlayerKind {
constexpr uint8_t State = 3;
constexpr uint8_t RequestAvatar = 14;
constexpr uint8_t GameEvent = 19;
constexpr uint16_t GameEventSize = 18;
constexpr uint16_t StateSize = 53;
// u16 size, u32 player, u8 kind 14, two u32 0, the 168-byte fighter record.
constexpr uint16_t RequestAvatarSize = 183;
constexpr size_t RequestRecordAt = 15;
// Avatar refusals: no team position for the fighter, no free start.
constexpr uint16_t RefusedNoTeamPosition = 0;
constexpr uint16_t RefusedNoStartPosition = 3;
}  // namespace SarvokPlayerKind

class CSarvokPlayer : public CPlayer {
public:
  CSarvokPlayer() = default;
  void OnAdded(bool created) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  // The session player's 52-byte state and the player byte after it.
  GameMessage* MakeStateMessage(bool full) override;
  void HandleInput(const InputEvent& event) override;
  const char* GetName() const override { return "<Player>"; }

  // Asks the authority for an avatar with the record (null: the world's
  // default fighter), reliably; marks the request as pending.
  void SendFighterRecord(const FighterRecord* record);
  // A new fighter with the record at a free start of the player's team,
  // owned by the player, not yet in the world; start is where it is to be
  // spawned once it is (its spawn files it under its ID). Null when the
  // team has no free start.
  using CPlayer::CreateAvatar;
  CSarvokAvatar* CreateAvatar(const FighterRecord& record, TTransform& start);
  // The authority's answer to a request: the fighter joins the team's
  // roster entry, the world, the team and the player's direct control, and
  // the sender hears of the new avatar; or the sender gets a refusal.
  void CreateAvatarAtStart(int32_t senderConnection, const FighterRecord& record);
  // Reason 0 (no team position) cannot be waited out: the world is flagged
  // for nuking and the match logic goes back to the main menu.
  void OnAvatarRefused(uint16_t reason) override;
  // Releases the player's fighters (the current one leaves the team and its
  // roster entry), leaves the session and marks the player for deletion.
  // Nothing on a client.
  void Destroy() override;

  // The world's current camera back to its widest.
  void ResetCameraZoom();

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
  // Game event 7 with the player byte, in the world's message buffer.
  GameMessage* BuildPlayerEvent();
  // Behaviour script gone, movement stopped and walking, a controlled
  // object of the player; the match camera follows it.
  void TakeDirectControl(CSarvokAvatar& fighter);
};
