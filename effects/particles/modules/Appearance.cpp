/*
 * Compiles text settings into byte blocks, then uses those blocks to set and animate fields in raw
 * particle records. Rotation picks a spin when a particle is born and integrates it on update; the
 * function modules evaluate a timing function at the particle's life and apply the result to
 * alpha, size or stretch. Colour blending also keeps a start and a destination colour by particle
 * index, stored at birth and read on update. Several modules write the same colour or size field,
 * so the order they run in decides the outcome. Block offsets are literal numbers, so a Compile
 * and its readers have to change together.
 */
#include "effects/particles/modules/Appearance.h"

#include <algorithm>

#include "core/math/CameraView.h"
#include "core/timing/TimingFunction.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleRandom.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/particles/PsysText.h"

namespace {
// Upper bound on the pairs reserved up front: 16384 pairs of 8 bytes are 128 KiB. vPairs can still
// grow past it in InitParticle.
constexpr size_t kReservedPairs = 16384;

uint32_t ClampByte(int64_t v) { return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// A null third leaves out the extra line. WriteUsage gets no block, so the text explains the
// syntax and does not give back the compiled function.
void FunctionTemplate(std::string& out, const char* second, const char* third) {
  out += "  // Specify a function whose range is the particle life (0 to 1) and\r\n";
  out += second;
  out += "\r\n";
  if (third) {
    out += third;
    out += "\r\n";
  }
  out += "  ";
  TimingFunction::WriteUsage(out);
  out += "\r\n";
}
}  // namespace

// ---------------------------------------------------------------- rotation

void C2DParticleRotation::Compile(const char* block, std::vector<uint8_t>& out) const {
  // Four 4-byte values at offsets 0, 4, 8 and 12; WriteTemplate, RandomSpeed and both InitParticle
  // methods read them by these offsets.
  PutF32(out, ReadFloat(block, "MinInitialRotationalVelocity"));
  PutF32(out, ReadFloat(block, "MaxInitialRotationalVelocity"));
  PutF32(out, ReadFloat(block, "RotationalVelocityPerSpeed"));
  PutU32(out, ReadFlag(block, "LinkRotationSpeedToLinearSpeed") ? RotationOption::LinkRotationSpeedToLinearSpeed : 0);
}

void C2DParticleRotation::WriteTemplate(const uint8_t* block, std::string& out) const {
  AppendFormat(out, "  MinInitialRotationalVelocity = %f // Radians per second (any direction)\r\n", LoadF32(block));
  AppendFormat(out, "  MaxInitialRotationalVelocity = %f // Radians per second (any direction)\r\n",
               LoadF32(block + 4));
  AppendFormat(out,
               "  RotationalVelocityPerSpeed = %f // (optionally specify to link rotational velocity to speed)\r\n",
               LoadF32(block + 8));
  AppendFormat(out,
               "  %sLinkRotationSpeedToLinearSpeed // specify to scale rotational speed up with particle linear "
               "speed.\r\n",
               FlagPrefix(LoadU32(block + 12) & RotationOption::LinkRotationSpeedToLinearSpeed));
}

// The first draw picks the magnitude, the second the sign. With 2 and 6 in the block, draws of
// 0.25 and 0.3 give 2 + 0.25 * 4 = 3, then -3.
float C2DParticleRotation::RandomSpeed(const uint8_t* block) {
  float lo = LoadF32(block), hi = LoadF32(block + 4);
  float speed = lo + ParticleUniform() * (hi - lo);
  return ParticleUniform() < 0.5f ? -speed : speed;
}

void C2DParticleRotation::InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int,
                                       const TTransform&, const TVector3&, ParticleTagList*) {
  // A shorter record has no room for the rotation fields, and writing them would run past its end.
  if (instance.uRecordSize < ParticleField::kRotationSize) return;
  ParticleRef p{record};
  float speed;
  if (LoadU32(block + 12) & RotationOption::LinkRotationSpeedToLinearSpeed) {
    // Linked spin follows the velocity's component along row 1 of the camera's view rotation, so
    // its sign changes with the direction of travel. The velocity comes from the record, so the
    // module that sets it has to run first. Without a camera the particle does not spin.
    const CameraView* camera = GetParticleManager().GetCamera();
    speed = camera ? Dot(p.Velocity(), camera->view.rot.rows[1]) * LoadF32(block + 8) : 0.0f;
  } else {
    speed = RandomSpeed(block);
  }
  p.SetAngularVelocity(speed);
  p.SetAngle(ParticleUniform() * 2.0f * 3.141592653589793f);
}

void C2DParticleRotation::Update(CParticleSystemInstance& instance, const uint8_t*, float dt) {
  if (instance.uRecordSize < ParticleField::kRotationSize) return;
  // The angle is not wrapped to one turn, so it can pass 2 pi or go negative.
  instance.ForEachLive([dt](uint8_t* r, int) {
    StoreF32(r + ParticleField::kAngle,
             LoadF32(r + ParticleField::kAngle) + dt * LoadF32(r + ParticleField::kAngularVelocity));
  });
}

// Linked spin uses the length of the velocity, so it does not depend on the view as the 2D one
// does. The particle starts with the emitter's rotation and turns about a random axis; the angle
// stays 0 because Update puts the spin into the matrix.
void C3DParticleRotation::InitParticle(CParticleSystemInstance& instance, const uint8_t* block, uint8_t* record, int,
                                       const TTransform& emitter, const TVector3&, ParticleTagList*) {
  if (instance.uRecordSize < ParticleField::kOrientationSize) return;
  ParticleRef p{record};
  float speed = (LoadU32(block + 12) & RotationOption::LinkRotationSpeedToLinearSpeed)
                    ? ApproxVectorLength(p.Velocity()) * LoadF32(block + 8)
                    : RandomSpeed(block);
  p.SetAngularVelocity(speed);
  p.SetAngle(0.0f);
  p.SetAxis(RandomParticleDirection());
  p.SetOrientation(emitter.rot);
}

void C3DParticleRotation::Update(CParticleSystemInstance& instance, const uint8_t*, float dt) {
  if (instance.uRecordSize < ParticleField::kOrientationSize) return;
  instance.ForEachLive([dt](uint8_t* r, int) {
    TVector3 w = LoadVec3(r + ParticleField::kAxis) * LoadF32(r + ParticleField::kAngularVelocity);
    if (w.IsZero()) return;
    TMatrix m = LoadMatrix(r + ParticleField::kOrientation);
    TMatrix n;
    // Small-angle step that reads the old rows from m and writes to n, so no row sees a
    // half-updated matrix. With the identity, w = (0, 0, 1) and dt = 0.1, row 0 becomes (1, -0.1,
    // 0) and row 1 becomes (0.1, 1, 0).
    n.rows[0] = m.rows[0] + (m.rows[1] * -w.z + m.rows[2] * w.y) * dt;
    n.rows[1] = m.rows[1] + (m.rows[0] * w.z - m.rows[2] * w.x) * dt;
    n.rows[2] = m.rows[2] + (m.rows[0] * -w.y + m.rows[1] * w.x) * dt;
    // The step lengthens the rows, by about 0.5% in that example; left alone, the error would
    // build up and distort the particle.
    n.Orthonormalize();
    StoreMatrix(r + ParticleField::kOrientation, n);
  });
}

// ---------------------------------------------------------------- function modules

void CParticleAlphaFunction::Compile(const char* block, std::vector<uint8_t>& out) const {
  CompileTimingText(block, out);
}

void CParticleAlphaFunction::WriteTemplate(const uint8_t*, std::string& out) const {
  FunctionTemplate(out, "  // whose value is the alpha channel of the color (0 to 255)", nullptr);
}

void CParticleAlphaFunction::Update(CParticleSystemInstance& instance, const uint8_t* block, float) {
  instance.ForEachLive([block](uint8_t* r, int) {
    // Keeps the low byte of the truncated value, so it wraps instead of clamping: 255.9 gives 255,
    // 256 gives 0.
    uint32_t alpha =
        static_cast<uint32_t>(TruncateToInt(TimingFunction::Evaluate(block, LoadF32(r + ParticleField::kLife)))) &
        0xFFu;
    StoreU32(r + ParticleField::kColor, (LoadU32(r + ParticleField::kColor) & 0x00FFFFFFu) | (alpha << 24));
  });
}

void CParticleGrowth::WriteTemplate(const uint8_t*, std::string& out) const {
  FunctionTemplate(out,
                   "  // whose value is the growth rate (in percent of current size per second. i.e. 1.0 is to "
                   "double every second) ",
                   nullptr);
}

void CParticleGrowth::Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) {
  instance.ForEachLive([block, dt](uint8_t* r, int) {
    float rate = TimingFunction::Evaluate(block, LoadF32(r + ParticleField::kLife));
    // Growth compounds on the current size: size 2 at rate 0.5 with dt 0.1 becomes 2 * 1.05 = 2.1.
    StoreF32(r + ParticleField::kSize, LoadF32(r + ParticleField::kSize) * (1.0f + dt * rate));
  });
}

void CParticleSize::WriteTemplate(const uint8_t*, std::string& out) const {
  FunctionTemplate(out, "  // whose value is the size of the particles in meters",
                   "  // NOTE: this overrides any initial size or ParticleGrowth functions");
}

void CParticleSize::Update(CParticleSystemInstance& instance, const uint8_t* block, float) {
  instance.ForEachLive([block](uint8_t* r, int) {
    // The size set at birth lasts until the first update. A growth module that runs later scales
    // this value for one step, since the next update sets it afresh.
    StoreF32(r + ParticleField::kSize, TimingFunction::Evaluate(block, LoadF32(r + ParticleField::kLife)));
  });
}

void CParticleSquashAndStretch::WriteTemplate(const uint8_t*, std::string& out) const {
  FunctionTemplate(out, "  // whose value is the stretch amount (height over width)", nullptr);
}

void CParticleSquashAndStretch::Update(CParticleSystemInstance& instance, const uint8_t* block, float) {
  if (instance.uRecordSize < ParticleField::kStretchSize) return;
  instance.ForEachLive([block](uint8_t* r, int) {
    StoreF32(r + ParticleField::kStretch, TimingFunction::Evaluate(block, LoadF32(r + ParticleField::kLife)));
  });
}

// ---------------------------------------------------------------- colour blend

void CParticleBlendFunction::Compile(const char* block, std::vector<uint8_t>& out) const {
  PutU32(out, ReadColor(block, "DestColor1"));
  PutU32(out, ReadColor(block, "DestColor2"));
  // Stored as 32 bits but tested through byte 8 alone, which relies on the low byte coming first.
  PutU32(out, ReadFlag(block, "BlendOverParticleLife") ? 1u : 0u);
  CompileTimingBlock(block, "Timing", out);
}

void CParticleBlendFunction::WriteTemplate(const uint8_t* block, std::string& out) const {
  AppendFormat(out,
               "  %sBlendOverParticleLife // specify to blend over particle life, else blend over global game "
               "time.\r\n",
               FlagPrefix(block[8] != 0));
  out += "  DestColor1 = ";
  AppendColor(out, LoadU32(block));
  out += " // destination color range 1\r\n";
  out += "  DestColor2 = ";
  AppendColor(out, LoadU32(block + 4));
  out += " // destination color range 1\r\n";
  out += "  // Timing Function specified below.\r\n";
  out += "  Timing = { ";
  TimingFunction::WriteUsage(out);
  out += "\r\n  }\r\n";
}

void CParticleBlendFunction::InitInstance(const uint8_t*, CParticleSystemInstance& instance) {
  vPairs.clear();
  // A negative budget turns into a huge size_t here, which the min holds to kReservedPairs.
  vPairs.reserve(std::min<size_t>(static_cast<size_t>(instance.iBudget), kReservedPairs));
}

void CParticleBlendFunction::InitParticle(CParticleSystemInstance&, const uint8_t* block, uint8_t* record, int index,
                                          const TTransform&, const TVector3&, ParticleTagList*) {
  if (index < 0) return;
  // Indices need not arrive in order: index 5 on an empty vector makes six entries, the new ones
  // zeroed.
  if (static_cast<size_t>(index) >= vPairs.size()) vPairs.resize(static_cast<size_t>(index) + 1);
  uint32_t c1 = LoadU32(block), c2 = LoadU32(block + 4), destination = 0;
  // Each channel has its own draw, so the result can lie off the straight line between the two
  // colours. The bounds may come in either order: 200 and 100 with a draw of 0.25 give 175.
  for (int shift : {24, 0, 8, 16}) {
    int a = static_cast<int>((c1 >> shift) & 0xFF), b = static_cast<int>((c2 >> shift) & 0xFF);
    int v = static_cast<int>(static_cast<float>(a) + ParticleUniform() * static_cast<float>(b - a));
    destination |= ClampByte(v) << shift;
  }
  // The start colour is whatever the record holds now, so a module that tints new particles has to
  // run earlier to be part of the blend.
  vPairs[static_cast<size_t>(index)] = {LoadU32(record + ParticleField::kColor), destination};
}

void CParticleBlendFunction::Update(CParticleSystemInstance& instance, const uint8_t* block, float) {
  const uint8_t* timing = block + kBlockSize;
  bool overLife = block[8] != 0;
  // Without BlendOverParticleLife the live particles share one value taken at the instance's age,
  // so it is evaluated once per update.
  float frameT = overLife ? 0.0f : TimingFunction::Evaluate(timing, instance.fAge);
  const size_t pairs = vPairs.size();
  instance.ForEachLive([&](uint8_t* r, int index) {
    // A particle without a stored pair keeps its colour; a negative index becomes huge and is
    // skipped too.
    if (static_cast<size_t>(index) >= pairs) return;
    const ColorPair& pair = vPairs[static_cast<size_t>(index)];
    float t = overLife ? TimingFunction::Evaluate(timing, LoadF32(r + ParticleField::kLife)) : frameT;
    uint32_t color = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      int start = static_cast<int>((pair.uStart >> shift) & 0xFF);
      int destination = static_cast<int>((pair.uDestination >> shift) & 0xFF);
      // The timing value weighs the start colour: 1 gives the start, 0 the destination. Start 200,
      // destination 100 and t = 0.25 give 100 + 25 = 125. The 64-bit sum keeps a very large t from
      // overflowing before the clamp.
      int64_t v = destination + static_cast<int64_t>(TruncateToInt(t * static_cast<float>(start - destination)));
      color |= ClampByte(v) << shift;
    }
    // Replaces all four bytes, so an alpha written earlier in the same update is lost.
    StoreU32(r + ParticleField::kColor, color);
  });
}
