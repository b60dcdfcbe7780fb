/*
 * Turns received creature bytes into a checked view and writes the state and control messages.
 * Reading goes from the kind byte to the size that kind must have, then to its fields, and both
 * layouts that carry motion share one motion check. The writers use the same header routine and
 * the same offsets as the reader, so a layout change has to reach both sides.
 */
#include "objects/creature/CreatureMessages.h"

#include <cmath>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"

namespace {
// Position is the one part sent as raw floats, so it alone can arrive as NaN or infinity. Mode and
// action are unsigned bytes and need only an upper limit: mode 3 and action 70 pass, 4 and 71 do
// not.
bool ReadMotion(const uint8_t* at, CreatureMotionRecord& out) {
  out = CreatureMotionRecord::Read(at);
  if (!std::isfinite(out.vPosition.x) || !std::isfinite(out.vPosition.y) || !std::isfinite(out.vPosition.z)) {
    DebugPrintf("CCreature: Refused a motion record with a position that is not a number.\n");
    return false;
  }
  if (out.uMode >= CreatureMode::Count) {
    DebugPrintf("CCreature: Refused a motion record with movement mode %u.\n", out.uMode);
    return false;
  }
  if (out.uAction >= CreatureAction::Count) {
    DebugPrintf("CCreature: Refused a motion record with action %u.\n", out.uAction);
    return false;
  }
  return true;
}

// The header takes 11 bytes: size at 0, object id at 2, kind at 6, update count at 7.
void WriteHeader(uint8_t* out, uint16_t size, int32_t objectId, uint8_t kind, uint32_t updateCount) {
  WriteU16(out, size);
  WriteU32(out + 2, static_cast<uint32_t>(objectId));
  out[6] = kind;
  WriteU32(out + 7, updateCount);
}
}  // namespace

bool ReadCreatureMessage(const uint8_t* bytes, size_t received, int resourceCount, CreatureMessageView& out) {
  out = CreatureMessageView();
  // Seven bytes are the least that include the kind at offset 6.
  if (!bytes || received < 7) {
    DebugPrintf("CCreature: Refused a message of %u bytes.\n", static_cast<unsigned>(received));
    return false;
  }
  const uint16_t declared = ReadU16(bytes);
  const uint8_t kind = bytes[6];
  uint16_t expected = 0;
  switch (kind) {
    case 2:
    case 3: expected = CreatureMessage::kStateSize; break;
    case 4: expected = CreatureMessage::kShortUpdateSize; break;
    case 5: expected = CreatureMessage::kControlSize; break;
    default: return false;
  }
  if (declared != expected || declared > received) {
    DebugPrintf("CCreature: Refused a message of kind %u: size %u, %u bytes received, %u expected.\n", kind,
                declared, static_cast<unsigned>(received), expected);
    return false;
  }
  // From here on a refusal can leave out partly filled, so its fields count only when the result
  // is true.
  out.uKind = kind;
  switch (kind) {
    case 2:
    case 3: {
      out.iOwnerId = static_cast<int32_t>(ReadU32(bytes + CreatureMessage::kStateOwner));
      out.iMeshResource = static_cast<int32_t>(ReadU32(bytes + CreatureMessage::kStateMesh));
      if (out.iMeshResource != -1 && (out.iMeshResource < 0 || out.iMeshResource >= resourceCount)) {
        DebugPrintf("CCreature: Refused a state with mesh resource %d.\n", out.iMeshResource);
        return false;
      }
      if (!ReadMotion(bytes + CreatureMessage::kStateMotion, out.motion)) return false;
      out.bHasMotion = true;
      out.bHasDamage = true;
      // Damage travels as signed hundredths: 12.5 is sent as 1250 and multiplied back here.
      out.fDamage = static_cast<float>(static_cast<int16_t>(ReadU16(bytes + CreatureMessage::kStateDamage))) * 0.01f;
      return true;
    }
    case 4:
      out.bHasDamage = true;
      out.fDamage = static_cast<float>(static_cast<int16_t>(ReadU16(bytes + CreatureMessage::kShortDamage))) * 0.01f;
      return true;
    default:
      if (!ReadMotion(bytes + CreatureMessage::kControlMotion, out.motion)) return false;
      out.bHasMotion = true;
      return true;
  }
}

void WriteCreatureState(uint8_t* out, int32_t objectId, uint32_t updateCount, int32_t ownerId, int32_t meshResource,
                        const CreatureMotionRecord& motion, float damage) {
  WriteHeader(out, CreatureMessage::kStateSize, objectId, 3, updateCount);
  // Byte 11 lies between the header and the owner id at 12; ReadCreatureMessage does not look at
  // it.
  out[11] = 5;
  WriteU32(out + CreatureMessage::kStateOwner, static_cast<uint32_t>(ownerId));
  WriteU32(out + CreatureMessage::kStateMesh, static_cast<uint32_t>(meshResource));
  motion.Write(out + CreatureMessage::kStateMotion);
  WriteU16(out + CreatureMessage::kStateDamage, static_cast<uint16_t>(ScaleToS16(damage, 100.0f)));
}

void WriteCreatureControl(uint8_t* out, int32_t objectId, uint32_t updateCount, const CreatureMotionRecord& motion) {
  WriteHeader(out, CreatureMessage::kControlSize, objectId, 5, updateCount);
  motion.Write(out + CreatureMessage::kControlMotion);
}
