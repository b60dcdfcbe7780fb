// The vehicle's messages: the full state (kinds 2 and 3), the control
// message a driving client sends (kind 5) and the short update (kind 4).
// A record is the 80-byte header with the rigid body's 52-byte state from
// byte 28, then 12 bytes per wheel; a linked vehicle's record follows.
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "objects/items/Inventory.h"
#include "objects/vehicle/Vehicle.h"
#include "physics/wheel/Wheel.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {
constexpr size_t kBodyStateAt = 28;
constexpr uint16_t kShortSize = 16;

// A single infinite or undefined value makes the whole group unfit.
bool Finite(const float* f, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(f[i])) return false;
  return true;
}
}  // namespace

// With 80-byte headers, four wheels take 80 + 48 = 128 bytes, and a linked vehicle with four
// wheels makes it 256. A link of the linked vehicle is not followed.
size_t CVehicle::StateSize() const {
  size_t n = kHeaderSize + kWheelStateSize * vWheels.size();
  if (pLinked) n += kHeaderSize + kWheelStateSize * pLinked->vWheels.size();
  return n;
}

// The caller must provide room for the header and all wheels. Header bytes before the body state
// are left untouched, so the fields written there earlier survive.
void CVehicle::WriteBodyAndWheels(uint8_t* p) const {
  float state[kRigidStateFloats];
  body.GetState(state);
  for (int i = 0; i < kRigidStateFloats; ++i) WriteF32(p + kBodyStateAt + 4 * i, state[i]);
  uint8_t* w = p + kHeaderSize;
  for (const CWheel& wheel : vWheels) {
    WriteF32(w, wheel.fLength);
    WriteF32(w + 4, wheel.fRate);
    WriteF32(w + 8, wheel.fSpinRate);
    w += kWheelStateSize;
  }
}

// The inverse of WriteBodyAndWheels. The number of wheels is the receiver's own, not something the
// message states, so both sides must have built the same vehicle type.
bool CVehicle::ReadBodyAndWheels(const uint8_t* p, size_t room) {
  if (room < kHeaderSize + kWheelStateSize * vWheels.size()) return false;
  float state[kRigidStateFloats];
  for (int i = 0; i < kRigidStateFloats; ++i) state[i] = ReadF32(p + kBodyStateAt + 4 * i);
  if (!Finite(state, kRigidStateFloats)) {
    DebugPrintf("CVehicle: body state that is not a number refused\n");
    return false;
  }
  // The state is loaded into a copy and handed over through SetMotion, so the live body is not the
  // one that SetState rewrites.
  CRigidBody motion = body;
  motion.SetState(state);
  body.SetMotion(motion);
  const uint8_t* w = p + kHeaderSize;
  for (CWheel& wheel : vWheels) {
    const float v[3] = {ReadF32(w), ReadF32(w + 4), ReadF32(w + 8)};
    // A bad wheel keeps its old state, while w still moves on so that the wheels after it read
    // their own bytes.
    if (Finite(v, 3)) wheel.ResetState(v[0], v[1], v[2]);
    w += kWheelStateSize;
  }
  return true;
}

// Builds both long messages: shared header bytes first, then the kind's own fields through the
// callback, then body and wheels. Gives null without a world, when the allocation fails, or when
// the size does not fit the 16-bit size field.
GameMessage* CVehicle::MakeRecordMessage(uint8_t kind, RecordFields fields) {
  CGameWorld* w = GetGameWorld();
  const size_t size = StateSize();
  if (!w || size > 0xffff) return nullptr;
  GameMessage* m = w->AllocMessage(static_cast<uint32_t>(size));
  if (!m) return nullptr;
  uint8_t* p = MessageBytes(m);
  // Bytes that no writer fills go out as zero, such as byte 11 of the control message.
  std::memset(p, 0, size);
  // Both records carry this vehicle's ID: the linked one travels inside it.
  auto record = [&](uint8_t* h, const CVehicle& v) {
    // Each record states the size of the whole message, not its own. With two 128-byte records
    // both say 256.
    WriteU16(h, static_cast<uint16_t>(size));
    WriteU32(h + 2, static_cast<uint32_t>(GetObjectId()));
    h[6] = kind;
    WriteU32(h + 7, static_cast<uint32_t>(w->iUpdateCount));
    fields(h, *this, v);
    v.WriteBodyAndWheels(h);
  };
  record(p, *this);
  // The second record starts right after this vehicle's last wheel; ApplyState and ApplyControl
  // compute the same offset.
  if (pLinked) record(p + kHeaderSize + kWheelStateSize * vWheels.size(), *pLinked);
  return m;
}

GameMessage* CVehicle::MakeStateMessage(bool) {
  // self is the vehicle sending and v the one the record describes. The owner comes from self in
  // both records, while type, damage and steering are each vehicle's own.
  return MakeRecordMessage(3, [](uint8_t* h, const CVehicle& self, const CVehicle& v) {
    h[11] = kObjectType;
    WriteU32(h + 12, static_cast<uint32_t>(self.GetOwnerId()));
    WriteU32(h + 16, static_cast<uint32_t>(v.iVehicleType));
    WriteF32(h + 20, v.fDamage);
    WriteF32(h + 24, v.fSteeringAngle);
  });
}

// Has the state message's shape but different header fields: steering sits at byte 12 and the aim
// point takes bytes 16 to 27. Damage is not in it, so a driving client reports just its motion,
// steering and aim.
GameMessage* CVehicle::MakeControlMessage() {
  return MakeRecordMessage(kControlKind, [](uint8_t* h, const CVehicle&, const CVehicle& v) {
    WriteF32(h + 12, v.fSteeringAngle);
    const TVector3 aim = v.pInventory ? v.pInventory->vAimPoint : TVector3(0, 0, 0);
    WriteF32(h + 16, aim.x);
    WriteF32(h + 20, aim.y);
    WriteF32(h + 24, aim.z);
  });
}

// Sends damage alone, for this vehicle and not for a linked one. A receiver needs all 16 bytes, as
// the damage is the last four.
GameMessage* CVehicle::MakeShortUpdate() {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(kShortSize) : nullptr;
  if (!m) return nullptr;
  uint8_t* p = MessageBytes(m);
  WriteU16(p, kShortSize);
  WriteU32(p + 2, static_cast<uint32_t>(GetObjectId()));
  p[6] = kShortUpdateKind;
  WriteU32(p + 7, static_cast<uint32_t>(w->iUpdateCount));
  p[11] = 0;
  WriteF32(p + 12, fDamage);
  return m;
}

bool CVehicle::HandleMessage(int32_t senderConnection, const GameMessage* message) {
  if (!message) return false;
  return HandleMessageBytes(senderConnection, MessageBytes(message), GetMessageSize(message));
}

bool CVehicle::HandleMessageBytes(int32_t senderConnection, const uint8_t* bytes, size_t received) {
  // Seven bytes reach just far enough to read the kind at byte 6. Each kind checks its own length
  // further on.
  if (!bytes || received < 7) return false;
  // The size field may not claim more than arrived.
  const size_t size = ReadU16(bytes);
  // The smaller of the two sizes counts: 128 bytes that claim 100 are read as 100, and 128 that
  // claim 200 as 128.
  if (size < received) received = size;
  switch (bytes[6]) {
    case 2:
    case 3:
      return ApplyState(bytes, received);
    case kShortUpdateKind:
      if (received < kShortSize) return false;
      {
        const float d = ReadF32(bytes + 12);
        if (!std::isfinite(d)) return false;
        // A dead vehicle takes only damage at or above its maximum, so an update sent before its
        // death but arriving after it does not lower the damage again. ApplyState keeps the same
        // rule.
        if (IsAlive() || d >= fMaxDamage) SetDamage(d);
      }
      return true;
    case kControlKind:
      return ApplyControl(bytes, received);
    case 6:
      // Counts as handled even when there is no inventory to take it.
      if (pInventory) pInventory->HandleUseRequest(senderConnection, bytes, received);
      return true;
    case 7:
      if (pInventory) pInventory->ApplyStateRecord(bytes, received);
      return true;
    default:
      return false;
  }
}

// Applies a full state, and builds the vehicle from it if it has no description yet. The building
// must come first, because the wheels and the linked vehicle it sets up decide how the bytes are
// divided.
bool CVehicle::ApplyState(const uint8_t* bytes, size_t received) {
  if (received < kHeaderSize) {
    DebugPrintf("CVehicle: state message of %u bytes refused\n", static_cast<unsigned>(received));
    return false;
  }
  if (!pDesc) {
    DebugPrintf("CVehicle: Initializing in State Message...\n");
    float state[kRigidStateFloats];
    for (int i = 0; i < kRigidStateFloats; ++i) state[i] = ReadF32(bytes + kBodyStateAt + 4 * i);
    // Checked before the orientation becomes a matrix, or the vehicle would be set up at a place
    // that is no place.
    if (!Finite(state, kRigidStateFloats)) return false;
    CRigidBody pose;
    pose.SetState(state);
    TTransform at = TTransform::Identity();
    pose.qOrientation.ToMatrix(at.rot);
    at.origin = pose.vPosition;
    if (!SetupFromType(at, static_cast<int32_t>(ReadU32(bytes + 16)), false)) return false;
  }
  auto apply = [](CVehicle& v, const uint8_t* h, size_t room) {
    // room is what is left from this record on, measured against the wheels of the vehicle it is
    // meant for.
    if (room < kHeaderSize + kWheelStateSize * v.vWheels.size()) return false;
    const float damage = ReadF32(h + 20), steering = ReadF32(h + 24);
    if (std::isfinite(damage) && (v.IsAlive() || damage >= v.fMaxDamage)) v.SetDamage(damage);
    if (std::isfinite(steering)) v.fSteeringAngle = steering;
    return v.ReadBodyAndWheels(h, room);
  };
  if (!apply(*this, bytes, received)) return false;
  // The owner changes only after the vehicle's own record was accepted.
  SetOwnerId(static_cast<int32_t>(ReadU32(bytes + 12)));
  const size_t next = kHeaderSize + kWheelStateSize * vWheels.size();
  // The linked record is optional: if it is missing, short or refused, the message still counts as
  // applied.
  if (pLinked && received > next) apply(*pLinked, bytes + next, received - next);
  return true;
}

// Control is accepted only while this side marks the vehicle as player controlled. Unlike
// ApplyState it does not set up a vehicle that has no description.
bool CVehicle::ApplyControl(const uint8_t* bytes, size_t received) {
  if (!(GetFlags() & GameObjectFlags::PlayerControlled)) {
    DebugPrintf("CVehicle: Client / Server dispute over control...\n");
    return false;
  }
  if (received < kHeaderSize) return false;
  auto apply = [](CVehicle& v, const uint8_t* h, size_t room) {
    if (room < kHeaderSize + kWheelStateSize * v.vWheels.size()) return false;
    const float aim[3] = {ReadF32(h + 16), ReadF32(h + 20), ReadF32(h + 24)};
    // The aim is taken as a whole or not at all, so one bad coordinate cannot mix an old point
    // with a new one.
    if (v.pInventory && std::isfinite(aim[0]) && std::isfinite(aim[1]) && std::isfinite(aim[2])) {
      v.pInventory->vAimPoint.Set(aim[0], aim[1], aim[2]);
      v.pInventory->bAimValid = 1;
    }
    const float steering = ReadF32(h + 12);
    if (std::isfinite(steering)) v.fSteeringAngle = steering;
    return v.ReadBodyAndWheels(h, room);
  };
  if (!apply(*this, bytes, received)) return false;
  const size_t next = kHeaderSize + kWheelStateSize * vWheels.size();
  if (pLinked && received > next) apply(*pLinked, bytes + next, received - next);
  return true;
}
