/*
 * Emits particles over time and gives new ones their size, life, colour, velocity and mass. The
 * generator adds up the particles it owes on update and, once it owes more than one, creates them
 * in whole batches at random points of an emit shape. The other modules act on a new record:
 * variance scales the values already there, velocity samples the same shapes as the generator, and
 * mass is stored as its inverse. Their order matters, since variance changes the size that linked
 * mass reads, and an impulse needs the mass to be set.
 */
#include "effects/particles/modules/Emitters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/text/TextTokenizer.h"
#include "core/timing/TimingFunction.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleRandom.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/particles/PsysText.h"
#include "scene/render/RenderManager.h"

namespace {
// Indexed by GeometryType, so the order has to match its values. Both parsing and the written
// templates use these names.
const char* const kGeometryNames[GeometryType::Count] = {"POINT",    "BOX",           "SPHERE",
                                                         "PYRAMID",  "CONE",          "CYLINDER",
                                                         "CYLINDER_SHELL", "SPHERICAL_SHELL", "SPHERE_CW"};

// (y, z) uniform in the disc of radius 0.5 around (0.5, 0.5).
void DiscSample(float& y, float& z) {
  // Draws points in the unit square until one falls in the disc: (0.9, 0.9) gives 0.32 and is
  // rejected, (0.8, 0.6) gives 0.1 and is kept. About 79% pass, so the number of random draws
  // varies.
  do {
    y = ParticleUniform();
    z = ParticleUniform();
  } while ((y - 0.5f) * (y - 0.5f) + (z - 0.5f) * (z - 0.5f) > 0.25f);
}

TVector3 Mul(const TVector3& a, const TVector3& b) { return TVector3(a.x * b.x, a.y * b.y, a.z * b.z); }

// The life-rate factor of a particle never drops below this, so even a
// LifeVariance below 1 leaves every particle a (long) finite life.
constexpr float kMinLifeFactor = 0.01f;
}  // namespace

// A type out of range gets the first name, POINT.
const char* GetGeometryTypeName(int32_t type) {
  return type >= 0 && type < GeometryType::Count ? kGeometryNames[type] : kGeometryNames[0];
}

// The match ignores case; a word that fits no name gives Point.
int32_t ParseGeometryType(const char* block, const char* key) {
  std::string word = ReadWord(block, key);
  for (int32_t i = 0; i < GeometryType::Count; ++i)
    if (TokenEqualsNoCase(word.c_str(), kGeometryNames[i])) return i;
  return GeometryType::Point;
}

// Samples lie in a unit box from 0 to 1, which callers scale by their dimensions and shift by
// their offset. With offset -2 and dimension 4, the centre value 0.5 lands on 0. An unknown type
// gives the box's corner, not its centre.
TVector3 EmitVolumeSample(int32_t geometryType) {
  switch (geometryType) {
    case GeometryType::Point:
      return TVector3(0.5f, 0.5f, 0.5f);
    case GeometryType::Box: {
      // x and y are drawn ahead of the constructor call because C++ does not fix the order in
      // which arguments are evaluated; three draws inside the call could swap axes between
      // compilers.
      float x = ParticleUniform(), y = ParticleUniform();
      return TVector3(x, y, ParticleUniform());
    }
    case GeometryType::Sphere: {
      TVector3 p;
      // Rejection keeps the points even through the volume; about 52% of the draws pass.
      do {
        float x = ParticleUniform(), y = ParticleUniform();
        p.Set(x, y, ParticleUniform());
      } while ((p - TVector3(0.5f, 0.5f, 0.5f)).LengthSquared() > 0.25f);
      return p;
    }
    case GeometryType::Pyramid: {
      // The product of two draws favours small t, so more points fall near the wide base at t = 0
      // than near the tip at t = 1. At t = 0.25 a draw of 0.9 gives y = 0.5 + 0.75 * 0.4 = 0.8.
      float t = ParticleUniform();
      t *= ParticleUniform();
      float y = 0.5f + (1.0f - t) * (ParticleUniform() - 0.5f);
      float z = 0.5f + (1.0f - t) * (ParticleUniform() - 0.5f);
      return TVector3(t, y, z);
    }
    case GeometryType::Cone: {
      float y, z;
      DiscSample(y, z);
      float t = ParticleUniform();
      t *= ParticleUniform();
      return TVector3(t, 0.5f + (1.0f - t) * (y - 0.5f), 0.5f + (1.0f - t) * (z - 0.5f));
    }
    case GeometryType::Cylinder: {
      float y, z;
      DiscSample(y, z);
      return TVector3(ParticleUniform(), y, z);
    }
    case GeometryType::CylinderShell: {
      // Points lie on the curved side, not on the end caps.
      float a = ParticleUniform() * 6.2831855f;
      float x = ParticleUniform();
      return TVector3(x, (std::cos(a) + 1.0f) * 0.5f, (std::sin(a) + 1.0f) * 0.5f);
    }
    case GeometryType::SphericalShell:
      return TVector3(0.5f, 0.5f, 0.5f) + RandomParticleDirection() * 0.5f;
    case GeometryType::SphereCw: {
      TVector3 d = RandomParticleDirection();
      // The radius is drawn evenly, so points gather towards the centre, unlike Sphere.
      return TVector3(0.5f, 0.5f, 0.5f) + d * (0.5f * ParticleUniform());
    }
    default:
      return TVector3(0, 0, 0);
  }
}

// ---------------------------------------------------------------- generator

namespace {
// Reads the layout that Compile writes: 40 bytes of fixed values, then the timing function.
// GetParameter has its own table of these offsets, so a new field has to be added in all three
// places. pTiming points into the block and must not outlive it.
struct GeneratorParams {
  float fRate;
  int32_t iEmitCount;
  TVector3 vOffset, vDimensions;
  float fBoundaryVariance;
  int32_t iGeometry;
  const uint8_t* pTiming;

  explicit GeneratorParams(const uint8_t* b)
      : fRate(LoadF32(b)),
        iEmitCount(LoadI32(b + 4)),
        vOffset(LoadVec3(b + 8)),
        vDimensions(LoadVec3(b + 20)),
        fBoundaryVariance(LoadF32(b + 32)),
        iGeometry(LoadI32(b + 36)),
        pTiming(b + CParticleGenerator::kBlockSize) {}
};
}  // namespace

void CParticleGenerator::Compile(const char* block, std::vector<uint8_t>& out) const {
  PutF32(out, ReadFloat(block, "ParticlesPerSecond"));
  PutI32(out, ReadInt(block, "EmitCount"));
  PutVec3(out, ReadVector(block, "EmitOffset"));
  PutVec3(out, ReadVector(block, "EmitDimensions"));
  PutF32(out, ReadFloat(block, "BoundaryVariance"));
  PutI32(out, ParseGeometryType(block, "GeometryType"));
  CompileTimingBlock(block, "Timing", out);
}

void CParticleGenerator::WriteTemplate(const uint8_t* block, std::string& out) const {
  GeneratorParams p(block);
  AppendFormat(out, "  ParticlesPerSecond = %f // generation rate\r\n", p.fRate);
  AppendFormat(out, "  EmitCount = %d // number to emit each time\r\n", p.iEmitCount);
  AppendFormat(out, "  EmitOffset = %f, %f, %f // lower left coordinate of emit region\r\n", p.vOffset.x, p.vOffset.y,
               p.vOffset.z);
  AppendFormat(out, "  EmitDimensions = %f, %f, %f // size of emit region\r\n", p.vDimensions.x, p.vDimensions.y,
               p.vDimensions.z);
  AppendFormat(out, "  BoundaryVariance = %f // random offset in meters to the boundary\r\n", p.fBoundaryVariance);
  AppendFormat(out,
               "  GeometryType = %s // geometry type fitted to box. Choices are: (POINT, BOX, SPHERE, PYRAMID, CONE, "
               "CYLINDER, CYLINDER_SHELL, SPHERICAL_SHELL, SPHERE_CW).\r\n",
               GetGeometryTypeName(p.iGeometry));
  out += "Timing = { ";
  TimingFunction::WriteUsage(out);
  out += " }\r\n";
}

void CParticleGenerator::InitInstance(const uint8_t*, CParticleSystemInstance&) { fAccumulator = 0.0f; }

void CParticleGenerator::Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) {
  // A full system returns before adding to the accumulator, so it builds up no debt while it waits
  // for particles to die.
  if (static_cast<int64_t>(instance.uLiveCount) >= instance.iBudget) return;
  GeneratorParams p(block);
  // A count of 0 would divide by zero in the cap below and leave the emit loop with nothing to
  // subtract, so it would not end.
  if (p.iEmitCount <= 0) return;
  const ParticleSystemDef* def = instance.pDefinition;
  float rate = TimingFunction::Evaluate(p.pTiming, instance.fAge) * p.fRate * instance.fRateScale;
  // A system whose particles never age (no lifespan) has no sustainable
  // rate to cap at: it emits until its budget is full.
  if (instance.fLifeRate > 0.0f) {
    // With a budget of 100, a life rate of 0.5 and EmitCount 5, the cap is 100 * 0.5 / 5 = 10.
    float cap = static_cast<float>(instance.iBudget) * instance.fLifeRate / static_cast<float>(p.iEmitCount);
    rate = std::min(rate, cap);
  }
  // Scales emission by how large a default-size particle appears on screen. With a minimum of 2
  // pixels and a range scale of 0.125, 6 pixels give half the rate; at or below the minimum
  // nothing is added. Without a render manager the full rate applies.
  float s = 1.0f;
  if (const CRenderManager* rm = GetParticleManager().GetRenderManager()) {
    float pixels = rm->GetProjectedSize(instance.vEmitterWorldPos, def->GetDefaultSize());
    s = (pixels - def->GetMinPixels()) * def->GetPixelRangeScale();
    s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
  }
  fAccumulator += dt * s * rate;
  // More than a budget's worth is never owed; rejected particles (outside
  // the view, say) would otherwise let the debt run away.
  float most = static_cast<float>(instance.iBudget) + 1.0f;
  // Written as a negated comparison so that NaN gets in too; it then fails the second test and
  // resets the debt to 0.
  if (!(fAccumulator <= most)) fAccumulator = fAccumulator > most ? most : 0.0f;
  if (fAccumulator <= 1.0f) return;

  TTransform emitter = instance.GetEmitterTransform();
  // info points at this copy, whose origin is moved for each particle, while emitter stays
  // unchanged for transforming the next point.
  TTransform at = emitter;
  ParticleCreateInfo info;
  info.pEmitter = &at;
  info.pEmitterVelocity = &instance.vEmitterVelocity;
  while (fAccumulator > 1.0f) {
    // Batches are not split: with a budget of 100, 97 live and EmitCount 5, nothing is emitted and
    // the debt is kept. An EmitCount above the budget therefore never emits.
    if (static_cast<int64_t>(instance.iBudget) - static_cast<int64_t>(instance.uLiveCount) < p.iEmitCount) break;
    for (int32_t k = 0; k < p.iEmitCount; ++k) {
      TVector3 local = p.vOffset + Mul(p.vDimensions, EmitVolumeSample(p.iGeometry));
      if (p.fBoundaryVariance != 0.0f) {
        float u = ParticleUniform();
        local = local + RandomParticleDirection() * (p.fBoundaryVariance * u);
      }
      emitter.TransformPoint(at.origin, local);
      info.fEmitScalar = instance.fEmitScalar;
      info.pTagOwner = instance.pTagOwner;
      info.uColor = instance.uColor;
      instance.CreateParticle(info);
      // Charged even when the particle is rejected, so the loop ends. A batch may overdraw: 1.5
      // owed and EmitCount 5 leave -3.5, and the next batch waits until that is earned back, which
      // holds the average rate.
      fAccumulator -= 1.0f;
    }
  }
}

void CParticleGenerator::DrawDebug(CRenderManager* rm, CParticleSystemInstance& instance, const uint8_t* block) {
  GeneratorParams p(block);
  TVector3 lo = instance.GetEmitterTransform().origin + p.vOffset;
  TVector3 hi = lo + p.vDimensions;
  const TColor white(0xFFFFFFFFu);
  // Bits 0, 1 and 2 of i choose the high side in x, y and z. Lines run from a corner with a bit
  // clear to the one with it set, so each of the 12 edges is drawn once.
  auto corner = [&](int i) { return TVector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) rm->DrawLine(corner(i), corner(i | bit), white);
}

// The position in these lists is the index GetParameter takes, so the tables in both methods have
// to stay in the same order.
void CParticleGenerator::ListParameters(std::vector<std::string>& names, std::vector<int>& kinds) const {
  static const char* const kNames[] = {"ParticlesPerSecond", "EmitCount", "EmitOffset", "EmitDimensions",
                                       "BoundaryVariance", "GeometryType", "Timing"};
  static const int kKinds[] = {ParticleParameterKind::Real,   ParticleParameterKind::Integer,
                               ParticleParameterKind::Vector, ParticleParameterKind::Vector,
                               ParticleParameterKind::Real,   ParticleParameterKind::Choice,
                               ParticleParameterKind::Timing};
  for (int i = 0; i < 7; ++i) {
    names.push_back(kNames[i]);
    kinds.push_back(kKinds[i]);
  }
}

// Copies raw 4-byte words, so EmitCount and GeometryType arrive as integer bits in the float array
// and are not converted. out needs room for three words; for Timing these are the first 12 bytes
// of the function. A bad index or null out leaves everything untouched.
void CParticleGenerator::GetParameter(int index, float* out, const uint8_t* block) const {
  static const size_t kOffsets[] = {0, 4, 8, 20, 32, 36, kBlockSize};
  static const int kWords[] = {1, 1, 3, 3, 1, 1, 3};
  if (index < 0 || index > 6 || !out) return;
  std::memcpy(out, block + kOffsets[index], 4 * static_cast<size_t>(kWords[index]));
}

// ---------------------------------------------------------------- initial values

void CInitialVariance::Compile(const char* block, std::vector<uint8_t>& out) const {
  PutF32(out, ReadFloat(block, "SizeVariance"));
  float lifeVariance = ReadFloat(block, "LifeVariance");
  // Stored in the form InitParticle multiplies by, and turned back by WriteTemplate: 2 is stored
  // as -0.5 and printed as 2. Zero stays 0 and means no variance.
  PutF32(out, lifeVariance != 0.0f ? -1.0f / lifeVariance : 0.0f);
  PutU32(out, ReadColor(block, "Color1"));
  PutU32(out, ReadColor(block, "Color2"));
}

void CInitialVariance::WriteTemplate(const uint8_t* block, std::string& out) const {
  float factor = LoadF32(block + 4);
  AppendFormat(out, "  SizeVariance = %f // maximum percent variance to the initial particle size.\r\n",
               LoadF32(block));
  AppendFormat(out, "  LifeVariance = %f // maximum percent variance to the particle's life.\r\n",
               factor != 0.0f ? -1.0f / factor : 0.0f);
  out += "  Color1 = ";
  AppendColor(out, LoadU32(block + 8));
  out += " // color bound 1\r\n";
  out += "  Color2 = ";
  AppendColor(out, LoadU32(block + 12));
  out += " // color bound 2 (actual color can be anwhere between color1 and color2)\r\n";
}

void CInitialVariance::InitParticle(CParticleSystemInstance&, const uint8_t* block, uint8_t* record, int,
                                    const TTransform&, const TVector3&, ParticleTagList*) {
  ParticleRef p{record};
  // With LifeVariance 2 the factor runs from 1 down to 0.5, so the particle ages at between full
  // and half speed and lives up to twice as long.
  float factor = ParticleUniform() * LoadF32(block + 4) + 1.0f;
  p.SetLifeRate(std::max(factor, kMinLifeFactor) * p.LifeRate());
  // A positive variance only enlarges: size 2, variance 0.5 and a draw of 0.4 give 2 * 1.2 = 2.4.
  p.SetSize((ParticleUniform() * LoadF32(block) + 1.0f) * p.Size());
  uint32_t c1 = LoadU32(block + 8), c2 = LoadU32(block + 12), color = p.Color();
  for (int shift : {24, 0, 8, 16}) {
    int a = static_cast<int>((c1 >> shift) & 0xFF), b = static_cast<int>((c2 >> shift) & 0xFF);
    int v = static_cast<int>(static_cast<float>(a) + ParticleUniform() * static_cast<float>(b - a));
    // Tints the existing colour instead of replacing it. The factor is 1/256, so 128 on a channel
    // of 200 gives 100, and 255 on 255 gives 254.
    float channel = static_cast<float>(v) * 0.00390625f * static_cast<float>((color >> shift) & 0xFF);
    uint32_t byte = channel >= 255.0f ? 255u : (channel > 0.0f ? static_cast<uint32_t>(channel) : 0u);
    color = (color & ~(0xFFu << shift)) | (byte << shift);
  }
  p.SetColor(color);
}

void CInitialVelocity::Compile(const char* block, std::vector<uint8_t>& out) const {
  uint32_t options = 0;
  if (ReadFlag(block, "RelativeEmitDirection")) options |= InitialVelocityOption::RelativeEmitDirection;
  if (ReadFlag(block, "RelativeEmitVelocity")) options |= InitialVelocityOption::RelativeEmitVelocity;
  if (ReadFlag(block, "CalculateAsImpulse")) options |= InitialVelocityOption::CalculateAsImpulse;
  // Options come first at offset 0, followed by the offset at 4, dimensions at 16, variance at 28
  // and geometry at 32, as InitParticle and WriteTemplate read them.
  PutU32(out, options);
  PutVec3(out, ReadVector(block, "BoundaryOffset"));
  PutVec3(out, ReadVector(block, "BoundaryDimensions"));
  PutF32(out, ReadFloat(block, "BoundaryVariance"));
  PutI32(out, ParseGeometryType(block, "GeometryType"));
}

void CInitialVelocity::WriteTemplate(const uint8_t* block, std::string& out) const {
  uint32_t options = LoadU32(block);
  TVector3 offset = LoadVec3(block + 4), dims = LoadVec3(block + 16);
  AppendFormat(out, "  BoundaryOffset = %f, %f, %f // lower left coordinate of emit region\r\n", offset.x, offset.y,
               offset.z);
  AppendFormat(out, "  BoundaryDimensions = %f, %f, %f // size of emit region\r\n", dims.x, dims.y, dims.z);
  AppendFormat(out, "  BoundaryVariance = %f // random offset in meters to the boundary\r\n", LoadF32(block + 28));
  AppendFormat(out,
               "  GeometryType = %s // geometry type fitted to box. Choices are: (POINT, BOX, SPHERE, PYRAMID, CONE, "
               "CYLINDER, CYLINDER_SHELL, SPHERICAL_SHELL, SPHERE_CW).\r\n",
               GetGeometryTypeName(LoadI32(block + 32)));
  out += "  // Flags (specify without '//' to enable).\r\n";
  AppendFormat(out,
               "  %sRelativeEmitDirection // specify to have velocity be relative to the emitter direction.\r\n",
               FlagPrefix(options & InitialVelocityOption::RelativeEmitDirection));
  AppendFormat(out, "  %sRelativeEmitVelocity // specify to have velocity be relative to emitter velocity.\r\n",
               FlagPrefix(options & InitialVelocityOption::RelativeEmitVelocity));
  AppendFormat(out,
               "  %sCalculateAsImpulse // calculate as an impules. (INITIAL MASS MUST COME FIRST IF THIS IS "
               "USED!!!)\r\n",
               FlagPrefix(options & InitialVelocityOption::CalculateAsImpulse));
}

void CInitialVelocity::InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int,
                                    const TTransform& emitter, const TVector3& emitterVelocity, ParticleTagList*) {
  if (instance.uRecordSize < ParticleField::kVelocitySize) return;
  ParticleRef p{record};
  uint32_t options = LoadU32(block);
  // The emit shape is used here as a region of velocities, not positions.
  TVector3 v = LoadVec3(block + 4) + Mul(LoadVec3(block + 16), EmitVolumeSample(LoadI32(block + 32)));
  float variance = LoadF32(block + 28);
  if (variance != 0.0f) {
    float u = ParticleUniform();
    v = v + RandomParticleDirection() * (variance * u);
  }
  // Reads the inverse mass from the record, so CInitialMass has to run before this module. An
  // impulse of 10 with an inverse mass of 0.5 gives a speed of 5; a record without a mass field
  // takes the value as a plain velocity.
  if ((options & InitialVelocityOption::CalculateAsImpulse) && instance.uRecordSize >= ParticleField::kMassSize)
    v = v * p.InverseMass();
  if (options & InitialVelocityOption::RelativeEmitDirection) {
    TVector3 turned;
    emitter.TransformVector(turned, v);
    v = turned;
  }
  // Added after the mass and direction steps so that neither changes the emitter's own velocity;
  // fEmitScalar below still scales the sum.
  if (options & InitialVelocityOption::RelativeEmitVelocity) v = v + emitterVelocity;
  p.SetVelocity(v * instance.fEmitScalar);
}

void CInitialMass::Compile(const char* block, std::vector<uint8_t>& out) const {
  float mass = ReadFloat(block, "DefaultMass");
  // The negated test replaces NaN as well as zero and negative masses with 1, so the inverses
  // below stay finite for ordinary values.
  if (!(mass > 0.0f)) mass = 1.0f;
  float lo = ReadFloat(block, "MinMass"), hi = ReadFloat(block, "MaxMass");
  if (!(lo > 0.0f)) lo = 1.0f;
  if (!(hi > 0.0f)) hi = 1.0f;
  // InitParticle relies on lo <= hi, which makes the inverse of the minimum the larger bound.
  // Masses entered as 4 and 2 are stored as 2 and 4, with inverses 0.5 and 0.25.
  if (hi < lo) std::swap(lo, hi);
  PutF32(out, mass);
  PutU32(out, ReadFlag(block, "LinkMassToSize") ? 1u : 0u);
  PutF32(out, lo);
  PutF32(out, hi);
  PutF32(out, 1.0f / lo);
  PutF32(out, 1.0f / hi);
}

void CInitialMass::WriteTemplate(const uint8_t* block, std::string& out) const {
  AppendFormat(out,
               "  DefaultMass = %f // default mass (used when linking mass to size to compare agains the default "
               "size)\r\n",
               LoadF32(block));
  AppendFormat(out,
               "  %sLinkMassToSize // specify to link mass to the square of the particle size, else random between "
               "min and max.\r\n",
               FlagPrefix(block[4] != 0));
  AppendFormat(out, "  MinMass = %f\r\n", LoadF32(block + 8));
  AppendFormat(out, "  MaxMass = %f\r\n", LoadF32(block + 12));
}

void CInitialMass::InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int,
                                const TTransform&, const TVector3&, ParticleTagList*) {
  if (instance.uRecordSize < ParticleField::kMassSize) return;
  ParticleRef p{record};
  float inverseMin = LoadF32(block + 16), inverseMax = LoadF32(block + 20);
  float m;
  if (block[4]) {
    float d = instance.pDefinition->GetDefaultSize(), s = p.Size();
    // Mass grows with the square of the size: default size 1, size 2 and default mass 3 give mass
    // 12, stored as 1/12. The size is read as it stands, so size variance counts only if it was
    // applied earlier.
    m = d * d / (s * s * LoadF32(block));
    // Limits the result to the range between the two inverses. A size of 0 gives infinity and so
    // the minimum mass; NaN fails both tests and gets the maximum mass.
    m = m > inverseMin ? inverseMin : (m >= inverseMax ? m : inverseMax);
  } else {
    // The draw is even in inverse mass, not in mass: between 1 and 4 a draw of 0.5 gives 0.625, a
    // mass of 1.6.
    m = inverseMax + ParticleUniform() * (inverseMin - inverseMax);
  }
  p.SetInverseMass(m);
}
