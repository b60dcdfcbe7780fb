/*
 * Moves particles by changing the velocity and position fields of their packed records. Compile
 * turns a text block into bytes at fixed offsets, WriteTemplate prints the settings back as text,
 * and Update reads the same offsets each frame, so the three must agree on the layout. The
 * accelerations and the drag only change velocity, and the position updater turns velocity into
 * movement. Each Update compares the instance's record size with the fields it needs before
 * touching them, since small records end before the velocity or the mass. The point and pole
 * accelerations share the planar one's Compile, block layout and timing code.
 */
#include "effects/particles/modules/Motion.h"

#include "core/timing/TimingFunction.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/particles/PsysText.h"

void CPositionUpdater::Compile(const char* block, std::vector<uint8_t>& out) const {
  TVector3 g = ReadVector(block, "GlobalVelocity");
  uint32_t options = 0;
  if (ReadFlag(block, "RelativeEmitDirection")) options |= PositionUpdaterOption::RelativeEmitDirection;
  if (ReadFlag(block, "RelativeEmitVelocity")) options |= PositionUpdaterOption::RelativeEmitVelocity;
  // This bit has no key in the text. It is worked out here once so that Update can leave out a
  // whole pass over the particles when there is nothing to add.
  if (g.x == 0.0f && g.y == 0.0f && g.z == 0.0f) options |= PositionUpdaterOption::NoGlobalVelocity;
  PutVec3(out, g);
  PutU32(out, options);
}

void CPositionUpdater::WriteTemplate(const uint8_t* block, std::string& out) const {
  TVector3 g = LoadVec3(block);
  // The options follow the three floats of the vector, 3 x 4 = 12 bytes in.
  uint32_t options = LoadU32(block + 12);
  AppendFormat(out, "  GlobalVelocity = %f, %f, %f // velocity to be added to every particle.\r\n", g.x, g.y, g.z);
  AppendFormat(out,
               "  %sRelativeEmitDirection // specify to have velocity be relative to the emitter direction.\r\n",
               FlagPrefix(options & PositionUpdaterOption::RelativeEmitDirection));
  AppendFormat(out, "  %sRelativeEmitVelocity // specify to have velocity be relative to emitter velocity.\r\n",
               FlagPrefix(options & PositionUpdaterOption::RelativeEmitVelocity));
}

void CPositionUpdater::Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) {
  uint32_t options = LoadU32(block + 12);
  // Both emitter options act only inside this branch, so neither has an effect while the
  // NoGlobalVelocity bit is set.
  if (!(options & PositionUpdaterOption::NoGlobalVelocity)) {
    TVector3 g = LoadVec3(block);
    if (options & PositionUpdaterOption::RelativeEmitDirection) {
      TVector3 turned;
      instance.GetEmitterTransform().TransformVector(turned, g);
      g = turned;
    }
    // Added after the turn above, so that the emitter's velocity is not itself rotated by the
    // emitter transform.
    if (options & PositionUpdaterOption::RelativeEmitVelocity) g = g + instance.vEmitterVelocity;
    // The same for every particle, so it is worked out once. A velocity of 10 with a dt of 0.5
    // moves each particle by 5.
    TVector3 step = g * dt;
    instance.ForEachLive([&](uint8_t* r, int) {
      StoreVec3(r + ParticleField::kPosition, LoadVec3(r + ParticleField::kPosition) + step);
    });
  }
  // Records without a velocity field are legal for this module. Reading the field there would run
  // past the end of the record, so such particles move by the global velocity alone.
  if (instance.uRecordSize >= ParticleField::kVelocitySize)
    instance.ForEachLive([dt](uint8_t* r, int) {
      StoreVec3(r + ParticleField::kPosition,
                LoadVec3(r + ParticleField::kPosition) + LoadVec3(r + ParticleField::kVelocity) * dt);
    });
}

// ---------------------------------------------------------------- accelerations

void CPlanarAcceleration::Compile(const char* block, std::vector<uint8_t>& out) const {
  // The order fixes the offsets: location at 0, direction at 12, options at 24 and the timing
  // function from 28, which is kBlockSize.
  PutVec3(out, ReadVector(block, "location"));
  PutVec3(out, ReadVector(block, "direction"));
  uint32_t options = 0;
  if (ReadFlag(block, "RelativeToEmitter")) options |= AccelerationOption::RelativeToEmitter;
  if (ReadFlag(block, "FunctionTimingToLife")) options |= AccelerationOption::FunctionTimingToLife;
  if (ReadFlag(block, "CalculateAsForce")) options |= AccelerationOption::CalculateAsForce;
  PutU32(out, options);
  CompileTimingBlock(block, "TimingFunction", out);
}

void CPlanarAcceleration::WriteTemplate(const uint8_t* block, std::string& out) const {
  // The text below puts the direction first, unlike the bytes. That does no harm, as Compile finds
  // each value by its key.
  TVector3 location = LoadVec3(block), direction = LoadVec3(block + 12);
  uint32_t options = LoadU32(block + 24);
  AppendFormat(out, "  Direction = %f, %f, %f \r\n", direction.x, direction.y, direction.z);
  AppendFormat(out, "  Location = %f, %f, %f \r\n", location.x, location.y, location.z);
  AppendFormat(out, "  %sRelativeToEmitter // specifiy to have force vectors be relative to the emitter.\r\n",
               FlagPrefix(options & AccelerationOption::RelativeToEmitter));
  AppendFormat(out, "  %sFunctionTimingToLife // specify to have timing function be across particle life.\r\n",
               FlagPrefix(options & AccelerationOption::FunctionTimingToLife));
  AppendFormat(out, "  %sCalculateAsForce // calculate as a force (i.e. divide by particle's mass).\r\n",
               FlagPrefix(options & AccelerationOption::CalculateAsForce));
  out += "  // timing function - allows acceleration amount to vary over time.\r\n";
  out += "TimingFunction = {";
  // WriteUsage is not given the block, so the text printed here does not depend on the timing
  // function that was compiled.
  TimingFunction::WriteUsage(out);
  out += "}\r\n";
}

namespace {
// What the three accelerations share: the magnitude per particle (or per
// frame) and the force option.
struct AccelerationFrame {
  // Points into the compiled block, so a frame must not outlive the Update call that built it.
  const uint8_t* pTiming;
  bool bPerParticle;
  bool bForce;
  float fFrameValue;

  AccelerationFrame(const CParticleSystemInstance& instance, const uint8_t* block) {
    uint32_t options = LoadU32(block + 24);
    pTiming = block + CPlanarAcceleration::kBlockSize;
    bPerParticle = (options & AccelerationOption::FunctionTimingToLife) != 0;
    // The force option needs the inverse mass in the record. Where records are too small for it
    // the option is dropped and the value acts as a plain acceleration.
    bForce = (options & AccelerationOption::CalculateAsForce) && instance.uRecordSize >= ParticleField::kMassSize;
    // Without per-particle timing the function is evaluated once, at the age of the system, and
    // Scale reuses the result for each record.
    fFrameValue = bPerParticle ? 0.0f : TimingFunction::Evaluate(pTiming, instance.fAge);
  }
  // dt x T (x inverse mass) for one record.
  float Scale(const uint8_t* r, float dt) const {
    // With per-particle timing the particle's own life value is the input, so two particles in one
    // frame can get different strengths.
    float t = bPerParticle ? TimingFunction::Evaluate(pTiming, LoadF32(r + ParticleField::kLife)) : fFrameValue;
    float s = dt * t;
    // With a dt of 0.02, a timing value of 50 and an inverse mass of 0.5 this gives 0.02 x 50 x
    // 0.5 = 0.5.
    return bForce ? s * LoadF32(r + ParticleField::kInverseMass) : s;
  }
};

// Does no size check of its own: the caller must have made sure that the records hold a velocity.
void AddVelocity(uint8_t* r, const TVector3& dv) {
  StoreVec3(r + ParticleField::kVelocity, LoadVec3(r + ParticleField::kVelocity) + dv);
}

// Pulls towards target when farther than the particle's size.
void PullTowards(uint8_t* r, const TVector3& target, float scale) {
  TVector3 d = target - LoadVec3(r + ParticleField::kPosition);
  float dist = ApproxVectorLength(d);
  // Dividing by the distance makes the pull equally strong at any range: an offset of (0, 0, 10)
  // with a scale of 2 adds about (0, 0, 2). The test also keeps a zero distance out of the
  // division as long as the size is not negative. A negative scale pushes away.
  if (dist > LoadF32(r + ParticleField::kSize)) AddVelocity(r, d * (scale / dist));
}
}  // namespace

void CPlanarAcceleration::Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) {
  if (instance.uRecordSize < ParticleField::kVelocitySize) return;
  AccelerationFrame frame(instance, block);
  // Only the direction is used; the location has no part in a planar acceleration. The direction
  // is not normalised, so its length multiplies the timing value.
  TVector3 a = LoadVec3(block + 12);
  if (LoadU32(block + 24) & AccelerationOption::RelativeToEmitter) {
    TVector3 turned;
    instance.GetEmitterTransform().TransformVector(turned, a);
    a = turned;
  }
  instance.ForEachLive([&](uint8_t* r, int) { AddVelocity(r, a * frame.Scale(r, dt)); });
}

void CPointAcceleration::Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) {
  if (instance.uRecordSize < ParticleField::kVelocitySize) return;
  AccelerationFrame frame(instance, block);
  TVector3 point = LoadVec3(block);
  if (LoadU32(block + 24) & AccelerationOption::RelativeToEmitter) {
    TVector3 moved;
    // A position, so it takes the emitter's translation as well as its rotation, unlike the
    // direction of the planar case.
    instance.GetEmitterTransform().TransformPoint(moved, point);
    point = moved;
  }
  instance.ForEachLive([&](uint8_t* r, int) { PullTowards(r, point, frame.Scale(r, dt)); });
}

void CPoleAcceleration::Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) {
  if (instance.uRecordSize < ParticleField::kVelocitySize) return;
  AccelerationFrame frame(instance, block);
  // The line runs through the location and through a second point one direction vector further on.
  TVector3 a = LoadVec3(block), b = a + LoadVec3(block + 12);
  if (LoadU32(block + 24) & AccelerationOption::RelativeToEmitter) {
    TTransform emitter = instance.GetEmitterTransform();
    TVector3 ta, tb;
    // Both ends are moved as points and the axis is taken afterwards, so its length and direction
    // already include the emitter transform.
    emitter.TransformPoint(ta, a);
    emitter.TransformPoint(tb, b);
    a = ta;
    b = tb;
  }
  TVector3 axis = b - a;
  float lengthSquared = axis.LengthSquared();
  // A zero direction gives no line. The factor 0 then makes every closest point equal to a, and
  // the module acts like a point acceleration.
  float inverse = lengthSquared > 0.0f ? 1.0f / lengthSquared : 0.0f;
  instance.ForEachLive([&](uint8_t* r, int) {
    TVector3 p = LoadVec3(r + ParticleField::kPosition);
    // Foot of the perpendicular on the line, which has no ends as the factor is not clamped. With
    // a = (0, 0, 0), axis = (0, 0, 2) and p = (3, 0, 1) the factor is 2 x 0.25 = 0.5 and the foot
    // is (0, 0, 1).
    TVector3 closest = a + axis * (Dot(p - a, axis) * inverse);
    PullTowards(r, closest, frame.Scale(r, dt));
  });
}

// ---------------------------------------------------------------- drag

void CParticleLinearDrag::Compile(const char* block, std::vector<uint8_t>& out) const {
  PutF32(out, ReadFloat(block, "DragConstant"));
}

void CParticleLinearDrag::WriteTemplate(const uint8_t* block, std::string& out) const {
  AppendFormat(out,
               "  DragConstant = %f // drag constant (less than 0 = slow down, greater than 0 = speed up. Weights "
               "acceleration by current speed and inverse of mass.\r\n",
               LoadF32(block));
}

void CParticleLinearDrag::Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) {
  if (instance.uRecordSize < ParticleField::kMassSize) return;
  float k = dt * LoadF32(block);
  instance.ForEachLive([k](uint8_t* r, int) {
    // A constant of -2 with a dt of 0.05 and an inverse mass of 1 gives 0.9, so a tenth of the
    // speed is lost in this step. Heavier particles lose less.
    float f = 1.0f + k * LoadF32(r + ParticleField::kInverseMass);
    // A strong drag or a long frame can take the factor below zero, such as 1 - 2.5 = -1.5. The
    // particle then stops instead of flying backwards.
    if (f < 0.0f) f = 0.0f;
    StoreVec3(r + ParticleField::kVelocity, LoadVec3(r + ParticleField::kVelocity) * f);
  });
}
