#pragma once
// The creature's messages and the one reader every handler goes through.
// Sizes are checked against the kind's exact size and the bytes received,
// and the fields are judged before any of them reaches the creature.
#include <cstddef>
#include <cstdint>

#include "objects/creature/CreatureMovement.h"

namespace CreatureMessage {
constexpr uint16_t kStateSize = 56;
constexpr uint16_t kControlSize = 45;
constexpr uint16_t kShortUpdateSize = 15;
constexpr size_t kStateOwner = 12;
constexpr size_t kStateMesh = 16;
constexpr size_t kStateMotion = 20;
constexpr size_t kStateDamage = 54;
constexpr size_t kControlMotion = 11;
constexpr size_t kShortDamage = 11;
}  // namespace CreatureMessage

struct CreatureMessageView {
  uint8_t uKind = 0;
  int32_t iOwnerId = -1;
  int32_t iMeshResource = -1;
  bool bHasMotion = false;
  CreatureMotionRecord motion;
  bool bHasDamage = false;
  float fDamage = 0.0f;
};

// Reads a state (2, 3), short update (4) or control (5) message of
// `received` bytes. False, with a log line, for any other kind, a declared
// size other than the kind's or beyond the bytes received, a mesh resource
// that is neither -1 nor below resourceCount, a movement mode of 4 or
// more, an action id of 71 or more, or a position that is not finite.
bool ReadCreatureMessage(const uint8_t* bytes, size_t received, int resourceCount, CreatureMessageView& out);

// The state message's bytes (kStateSize of them).
void WriteCreatureState(uint8_t* out, int32_t objectId, uint32_t updateCount, int32_t ownerId, int32_t meshResource,
                        const CreatureMotionRecord& motion, float damage);
// The control message's bytes (kControlSize of them).
void WriteCreatureControl(uint8_t* out, int32_t objectId, uint32_t updateCount, const CreatureMotionRecord& motion);
