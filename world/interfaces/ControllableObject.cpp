/*
 * Builds the short damage update in a message taken from the world, header fields first and then
 * the scaled damage.
 */
#include "world/interfaces/ControllableObject.h"

#include <cmath>

#include "world/GameMessage.h"
#include "world/GameWorld.h"

GameMessage* BuildShortUpdate(int32_t objectId, float damage) {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(ControlMessage::kShortUpdateSize) : nullptr;
  if (!m) return nullptr;
  SetMessageSize(m, ControlMessage::kShortUpdateSize);
  SetMessageTarget(m, objectId);
  SetMessageKind(m, ControlMessage::kShortUpdateKind);
  SetMessageWord(m, static_cast<uint32_t>(w->iUpdateCount));
  // Truncated toward zero; out-of-range values saturate instead of being
  // undefined.
  float scaled = std::trunc(damage * 100.0f);
  // The negated test also catches NaN, which becomes -32768 before the integer cast.
  if (!(scaled > -32768.0f)) scaled = -32768.0f;
  if (scaled > 32767.0f) scaled = 32767.0f;
  uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(scaled));
  uint8_t* p = MessageBytes(m);
  // Low byte first: damage 12.5 scales to 1250, or 0x04E2, stored as E2 then 04.
  p[11] = static_cast<uint8_t>(v);
  p[12] = static_cast<uint8_t>(v >> 8);
  return m;
}
