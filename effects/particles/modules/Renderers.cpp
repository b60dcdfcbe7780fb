/*
 * Draws the live particles of a system in four ways: as sprites facing the camera, sprites with a
 * fixed orientation, beams along the velocity, and motion blur trails. Each Render reads the
 * packed records, picks its drawing call by how many fields the records hold or by the block's
 * options, and passes the result to the render manager. In systems with TagRender, particles whose
 * owner was not drawn are left out, except when the standard renderer splats outside a scene.
 * Motion blur also keeps state: InitInstance sizes a ring of past positions, InitParticle fills
 * it, Update advances it and Render reads it, so they must run in that order.
 */
#include "effects/particles/modules/Renderers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/math/CameraView.h"
#include "core/math/Checked.h"
#include "core/text/TextTokenizer.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/particles/PsysText.h"
#include "device/d3d/CachingRasterizer.h"
#include "scene/render/RenderManager.h"
#include "scene/splat/SpriteSplat.h"

namespace {
// Calls f(record, texture, colour) for every particle that is drawn this
// frame: in a TagRender system only those whose owner was drawn.
template <typename F>
void ForEachDrawn(CParticleSystemInstance& instance, const CRenderManager* rm, F&& f) {
  const bool tagged = (instance.uOptions & PsysOption::TagRender) != 0;
  // The scene count marks the current frame; IsTagVisible gets it along with the particle's index
  // to decide whether the owner was drawn.
  const int32_t stamp = static_cast<int32_t>(rm->uSceneCount);
  instance.ForEachLive([&](uint8_t* r, int index) {
    if (tagged && !instance.IsTagVisible(index, stamp)) return;
    f(r, instance.GetFrame(r, index), TColor(LoadU32(r + ParticleField::kColor)));
  });
}

// The camera's view transform leads from view space to the world, so its inverse is used here.
// Only a direction is turned, which leaves the camera's position out.
TVector3 WorldDirectionToView(const CRenderManager* rm, const TVector3& d) {
  TVector3 out;
  return rm->GetCamera().view.InverseTransformVector(out, d);
}

// Reads down a column. For a pure rotation this is the matching row of the inverse matrix.
TVector3 Column(const TMatrix& m, int c) { return TVector3(m.rows[0][c], m.rows[1][c], m.rows[2][c]); }

// The limits are tested before the cast because converting a float outside the integer's range is
// undefined in C++. NaN fails both tests and gives 0.
uint32_t ClampByte(float v) { return v >= 255.0f ? 255u : (v > 0.0f ? static_cast<uint32_t>(v) : 0u); }

// head + t (tail - head) per channel, truncated and clamped.
TColor LerpChannels(uint32_t head, uint32_t tail, float t) {
  uint32_t out = 0;
  // Treats all four bytes alike, alpha included. A head of 200 and a tail of 100 at t = 0.25 give
  // 200 - 25 = 175.
  for (int shift = 0; shift < 32; shift += 8) {
    float h = static_cast<float>((head >> shift) & 0xFF), k = static_cast<float>((tail >> shift) & 0xFF);
    out |= ClampByte(static_cast<float>(TruncateToInt(h + t * (k - h)))) << shift;
  }
  return TColor(out);
}
}  // namespace

// ---------------------------------------------------------------- standard

// Outside a scene the screen copy is painted directly: every live particle
// is projected and splatted, with no tag filter and no frames. The entries
// and the pointer list are kept between calls so a frame allocates nothing
// once they have grown.
void CStandardSpriteRenderer::SplatIntoCache(CParticleSystemInstance& instance, CRenderManager* rm,
                                             CDeviceSurface& target) {
  // One pair of lists per thread, so no lock is needed. Clearing them keeps their memory.
  static thread_local std::vector<SplatParticle> entries;
  static thread_local std::vector<const SplatParticle*> list;
  entries.clear();
  list.clear();
  SurfaceDesc surface = target.Describe();
  CameraView& camera = rm->GetCamera();
  const float width = static_cast<float>(surface.uWidth), height = static_cast<float>(surface.uHeight);
  instance.ForEachLive([&](uint8_t* r, int) {
    TVector3 p = LoadVec3(r + ParticleField::kPosition);
    SplatParticle e;
    e.uColor = LoadU32(r + ParticleField::kColor);
    TVector3 offset = p - camera.view.origin;
    // The first row of the view rotation is the viewing direction, so this is the distance in
    // front of the camera and not the straight distance to it.
    float ahead = offset.Dot(camera.view.rot.rows[0]);
    // A perspective projection has no usable result at or behind the near plane, so those points
    // are not projected. An orthographic camera does not need the test.
    if (!camera.orthographic && ahead <= camera.near) {
      // Left at a corner whose footprint leaves the surface: never painted.
      e.fScreenX = 0.0f;
      e.fScreenY = 0.0f;
      e.fDepth = FLT_MIN;
    } else {
      TVector3 s;
      camera.WorldToScreen(s, p, width, height);
      e.fScreenX = s.x;
      e.fScreenY = s.y;
      e.fDepth = s.z;
    }
    entries.push_back(e);
  });
  // The pointers are taken only once all entries are in, because a growing vector moves its
  // elements and would leave earlier pointers dangling.
  for (const SplatParticle& e : entries) list.push_back(&e);
  RasterizeSpriteToGrid16(surface, nullptr, list.data(), list.size());
}

void CStandardSpriteRenderer::Render(CParticleSystemInstance& instance, const uint8_t*, CRenderManager* rm) {
  // Needs both a rasterizer outside a scene and a cache surface. If either is lacking, the normal
  // drawing below is used.
  if (CRasterizerInterface* r = rm->GetRasterizer(); r && !r->IsInScene()) {
    if (CDeviceSurface* cache = r->GetCacheSurface()) {
      SplatIntoCache(instance, rm, *cache);
      return;
    }
  }
  const uint32_t size = instance.uRecordSize;
  // Records grow by adding fields at the end, so the size tells which ones exist. The tests must
  // go from small to large: a later branch reads fields that a smaller record does not have.
  if (size < ParticleField::kStretchSize) {
    ForEachDrawn(instance, rm, [rm](uint8_t* r, CTexture* t, TColor c) {
      rm->DrawSprite(LoadVec3(r + ParticleField::kPosition), LoadF32(r + ParticleField::kSize), t, c);
    });
  } else if (size < ParticleField::kRotationSize) {
    ForEachDrawn(instance, rm, [rm](uint8_t* r, CTexture* t, TColor c) {
      float s = LoadF32(r + ParticleField::kSize);
      rm->DrawOrientedSprite(LoadVec3(r + ParticleField::kPosition), s * LoadF32(r + ParticleField::kStretch), 0.0f,
                             0.0f, s, t, c);
    });
  } else if (size < ParticleField::kOrientationSize) {
    ForEachDrawn(instance, rm, [rm](uint8_t* r, CTexture* t, TColor c) {
      float s = LoadF32(r + ParticleField::kSize), st = s * LoadF32(r + ParticleField::kStretch);
      float a = LoadF32(r + ParticleField::kAngle), ca = std::cos(a), sa = std::sin(a);
      // The angle is in radians. The two axes stay at right angles and only the second is
      // stretched: size 2, stretch 1.5 and angle 0 give (-2, 0) and (0, 3).
      rm->DrawOrientedSprite(LoadVec3(r + ParticleField::kPosition), -ca * s, -sa * s, -sa * st, ca * st, t, c);
    });
  } else {
    ForEachDrawn(instance, rm, [rm](uint8_t* r, CTexture* t, TColor c) {
      float s = LoadF32(r + ParticleField::kSize), st = s * LoadF32(r + ParticleField::kStretch);
      TMatrix m = LoadMatrix(r + ParticleField::kOrientation);
      // The full orientation replaces the single angle here. Columns 1 and 2 span the sprite, and
      // the stretch again acts on the second axis only.
      rm->DrawStretchedSprite(LoadVec3(r + ParticleField::kPosition), Column(m, 1) * s, Column(m, 2) * st, t, c);
    });
  }
}

// ---------------------------------------------------------------- fixed direction

void CFixedDirectionRenderer::Compile(const char* block, std::vector<uint8_t>& out) const {
  std::string orient = ReadWord(block, "OrientType");
  // A missing or unknown word ends up as Object. Case is ignored, so the upper case words that
  // WriteTemplate prints are read back correctly.
  int32_t type = TokenEqualsNoCase(orient.c_str(), "World")    ? OrientType::World
                 : TokenEqualsNoCase(orient.c_str(), "Camera") ? OrientType::Camera
                                                               : OrientType::Object;
  // Fixes the layout used by WriteTemplate and Render: type at 0, flag at 4, up vector at 8, left
  // vector at 20, in all 32 bytes.
  PutI32(out, type);
  PutU32(out, ReadFlag(block, "LeftVectorFacingCamera") ? 1u : 0u);
  PutVec3(out, ReadVector(block, "UpVector"));
  PutVec3(out, ReadVector(block, "LeftVector"));
}

void CFixedDirectionRenderer::WriteTemplate(const uint8_t* block, std::string& out) const {
  TVector3 up = LoadVec3(block + 8), left = LoadVec3(block + 20);
  int32_t type = LoadI32(block);
  AppendFormat(out, "  LeftVector = %f, %f, %f // direction in 3d space for the bitmap X axis\r\n", left.x, left.y,
               left.z);
  AppendFormat(out, "  UpVector = %f, %f, %f // direction in 3d space for the bitmap Y axis\r\n", up.x, up.y, up.z);
  AppendFormat(out, "  OrientType = %s // basis for our 3d orientation. Choices are: CAMERA, OBJECT, and WORLD.\r\n",
               type == OrientType::World ? "WORLD" : (type == OrientType::Camera ? "CAMERA" : "OBJECT"));
  AppendFormat(out, "  %sLeftVectorFacingCamera // specify to constrain left vector to always face the camera.\r\n",
               FlagPrefix(LoadU32(block + 4) & 1u));
}

void CFixedDirectionRenderer::Render(CParticleSystemInstance& instance, const uint8_t* block, CRenderManager* rm) {
  int32_t type = LoadI32(block);
  TVector3 up = LoadVec3(block + 8), left = LoadVec3(block + 20);
  // The drawing call below takes its axes in view space. World axes need one turn, object axes go
  // through the emitter into the world first, and camera axes are in view space already.
  if (type == OrientType::World) {
    up = WorldDirectionToView(rm, up);
    left = WorldDirectionToView(rm, left);
  } else if (type != OrientType::Camera) {
    TTransform emitter = instance.GetEmitterTransform();
    TVector3 u, l;
    up = WorldDirectionToView(rm, emitter.TransformVector(u, up));
    left = WorldDirectionToView(rm, emitter.TransformVector(l, left));
  }
  if (LoadU32(block + 4) & 1u) {
    // At right angles to up, since up.y x up.z - up.z x up.y = 0, and without a part along x, the
    // viewing direction. The left edge therefore lies flat across the view.
    TVector3 facing(0.0f, up.z, -up.y);
    float was = ApproxVectorLength(left), now = ApproxVectorLength(facing);
    // Keeps the old length of left, so the sprite's width stays about the same. When up points
    // straight along the view, facing is zero; the divisor 1 avoids a division by zero and left
    // becomes zero too.
    left = facing * (was / (now != 0.0f ? now : 1.0f));
  }
  const uint32_t size = instance.uRecordSize;
  ForEachDrawn(instance, rm, [&](uint8_t* r, CTexture* t, TColor c) {
    TVector3 p = LoadVec3(r + ParticleField::kPosition);
    float s = LoadF32(r + ParticleField::kSize);
    if (size < ParticleField::kStretchSize) {
      rm->DrawStretchedSprite(p, left * s, up * s, t, c);
    } else if (size < ParticleField::kRotationSize) {
      rm->DrawStretchedSprite(p, left * s, up * (s * LoadF32(r + ParticleField::kStretch)), t, c);
    } else {
      float a = LoadF32(r + ParticleField::kAngle), ca = std::cos(a), sa = std::sin(a);
      float st = s * LoadF32(r + ParticleField::kStretch);
      // Turns the sprite within the plane of left and up. At angle 0 the axes are -left x size and
      // up x size x stretch, and at a quarter turn up and left change places.
      rm->DrawStretchedSprite(p, (up * sa + left * ca) * -s, (up * ca - left * sa) * st, t, c);
    }
  });
}

// ---------------------------------------------------------------- directed

void CDirectedSpriteRenderer::Render(CParticleSystemInstance& instance, const uint8_t*, CRenderManager* rm) {
  // Without a velocity in the record there is no direction to draw along, so nothing is drawn.
  if (instance.uRecordSize < ParticleField::kVelocitySize) return;
  const bool stretched = instance.uRecordSize >= ParticleField::kStretchSize;
  ForEachDrawn(instance, rm, [&](uint8_t* r, CTexture* t, TColor c) {
    TVector3 p = LoadVec3(r + ParticleField::kPosition), v = LoadVec3(r + ParticleField::kVelocity);
    float s = LoadF32(r + ParticleField::kSize);
    float length = ApproxVectorLength(v);
    // Brings the velocity to the length of the particle's size, so speed has no effect on the
    // beam. A velocity of (0, 0, 8) and a size of 2 give 0.25 and an offset of (0, 0, 2). A
    // resting particle has no direction, and its offset stays zero.
    float scale = s / (length != 0.0f ? length : 1.0f);
    if (stretched) scale *= LoadF32(r + ParticleField::kStretch);
    TVector3 d = v * scale;
    // The particle sits in the middle of the beam, which is twice the offset long. Both ends have
    // the same colour.
    rm->DrawBeam(p - d, p + d, s, t, 0.0f, c, 0.0f, 1.0f, 1.0f, c);
  });
}

// ---------------------------------------------------------------- motion blur

void CMotionBlurRenderer::Compile(const char* block, std::vector<uint8_t>& out) const {
  // These words must stay the same as those in WriteTemplate, or a printed template would not be
  // read back with its flags.
  static const struct {
    const char* pWord;
    uint32_t uBit;
  } kWords[] = {{"UseHeadColor", MotionBlurOption::UseHeadColor},
                {"UseTailColor", MotionBlurOption::UseTailColor},
                {"LockTailPosition", MotionBlurOption::LockTailPosition},
                {"EnableCameraBlur", MotionBlurOption::EnableCameraBlur},
                {"RenderAsSingleStreak", MotionBlurOption::RenderAsSingleStreak},
                {"UniformFadeOnSegments", MotionBlurOption::UniformFadeOnSegments}};
  uint32_t options = 0;
  for (const auto& w : kWords)
    if (ReadFlag(block, w.pWord)) options |= w.uBit;
  PutU32(out, options);
  // The tail colour comes first in the bytes, at offset 4, and the head colour follows at 8,
  // although the template prints the head first.
  PutU32(out, ReadColor(block, "TailColor"));
  PutU32(out, ReadColor(block, "HeadColor"));
  float delay = ReadFloat(block, "StreakDelay");
  // A negative delay counts as none, and InitInstance then keeps a history of one position.
  PutF32(out, delay < 0.0f ? 0.0f : delay);
  float spacing = ReadFloat(block, "SegmentSpacing");
  // A spacing of zero or less would give no distance between sprites, so it is replaced by 1, at
  // which they just touch.
  PutF32(out, spacing > 0.0f ? spacing : 1.0f);
  int32_t segments = ReadInt(block, "MaxSegments");
  // Only zero is replaced here. A negative number is stored as it is and raised to 1 by
  // SegmentLimit when it is used.
  PutI32(out, segments == 0 ? 1 : segments);
}

void CMotionBlurRenderer::WriteTemplate(const uint8_t* block, std::string& out) const {
  uint32_t options = LoadU32(block);
  out += "  // Flags (put a '//' before flag to disable).\r\n";
  AppendFormat(out, "  %sUseHeadColor // specify to set the head of the streak to the head color.\r\n",
               FlagPrefix(options & MotionBlurOption::UseHeadColor));
  AppendFormat(out, "  %sUseTailColor // specify to set the tail of the streak to the tail color.\r\n",
               FlagPrefix(options & MotionBlurOption::UseTailColor));
  AppendFormat(out,
               "  %sLockTailPosition // specify to lock the tail position to the particle's initial position.\r\n",
               FlagPrefix(options & MotionBlurOption::LockTailPosition));
  AppendFormat(out, "  %sEnableCameraBlur // specify to blur the particles relative to the camera.\r\n",
               FlagPrefix(options & MotionBlurOption::EnableCameraBlur));
  AppendFormat(out,
               "  %sRenderAsSingleStreak // specify to render blur by stretching the sprite, otherwise a series of "
               "facing sprites will be used.\r\n",
               FlagPrefix(options & MotionBlurOption::RenderAsSingleStreak));
  AppendFormat(out,
               "  %sUniformFadeOnSegments // for segmented rendering, fades the segments by how many are used, so "
               "that the particle always emits the same brightness.\r\n",
               FlagPrefix(options & MotionBlurOption::UniformFadeOnSegments));
  out += "  \r\n";
  out += "  HeadColor = ";
  AppendColor(out, LoadU32(block + 8));
  out += "\r\n  TailColor = ";
  AppendColor(out, LoadU32(block + 4));
  out += "\r\n";
  AppendFormat(out, "  StreakDelay = %f // how long in seconds the motion blur lasts.\r\n", LoadF32(block + 12));
  AppendFormat(out,
               "  SegmentSpacing = %f // how much to space the particle out (relative to its size) a value of 1 "
               "means they touch.\r\n",
               LoadF32(block + 16));
  AppendFormat(out,
               "  MaxSegments = %d // cap on the number of segments rendered (will end up shortening the delay "
               "period)\r\n",
               LoadI32(block + 20));
}

namespace {
int32_t SegmentLimit(const uint8_t* block) {
  // Applied on every use, so the block may hold any number: -5 gives 1, and large values stop at
  // kMaxPoints.
  return std::clamp(LoadI32(block + 20), 1, CMotionBlurRenderer::kMaxPoints);
}

TVector3 IntoBlurSpace(const uint8_t* block, const TVector3& world) {
  // With camera blur the history is kept relative to the camera, so a camera movement leaves a
  // trail even behind a particle at rest. Without the option, or without a camera, positions stay
  // in the world.
  if (!(LoadU32(block) & MotionBlurOption::EnableCameraBlur)) return world;
  const CameraView* camera = GetParticleManager().GetCamera();
  TVector3 out;
  return camera ? camera->view.InverseTransformPoint(out, world) : world;
}

TVector3 OutOfBlurSpace(const uint8_t* block, const TVector3& p) {
  // The way back from IntoBlurSpace, but with the camera as it is now. It must test the same
  // option, or stored positions would be read in the wrong space.
  if (!(LoadU32(block) & MotionBlurOption::EnableCameraBlur)) return p;
  const CameraView* camera = GetParticleManager().GetCamera();
  TVector3 out;
  return camera ? camera->view.TransformPoint(out, p) : p;
}
}  // namespace

void CMotionBlurRenderer::InitInstance(const uint8_t* block, CParticleSystemInstance&) {
  iWriteIndex = 0;
  float step = GetParticleManager().GetStepTime();
  float delay = LoadF32(block + 12);
  // One entry per time step of the delay, rounded up: 0.5 seconds at steps of 0.2 are 2.5, so 3
  // entries. A step time of zero or less gives one.
  double length = step > 0.0f ? std::ceil(static_cast<double>(delay) / step) : 1.0;
  // Written as a negation so that NaN is caught as well. The length must be at least 1, as Update
  // and Render take remainders by it, and the limits come before the cast to keep it in range.
  if (!(length >= 1.0)) length = 1.0;
  if (length > kMaxHistory) length = kMaxHistory;
  iHistoryLength = static_cast<int32_t>(length);
  // A locked tail needs just the position at birth, which Update then leaves alone.
  if (LoadU32(block) & MotionBlurOption::LockTailPosition) iHistoryLength = 1;
  vHistory.clear();
  vScratch.clear();
  if (!(LoadU32(block) & MotionBlurOption::RenderAsSingleStreak))
    vScratch.reserve(static_cast<size_t>(SegmentLimit(block)));
}

void CMotionBlurRenderer::InitParticle(CParticleSystemInstance&, const uint8_t* block, uint8_t* record, int index,
                                       const TTransform&, const TVector3&, ParticleTagList*) {
  if (index < 0) return;
  // Each particle owns a run of n entries: with n = 4, index 3 has entries 12 to 15 and the
  // history must hold at least 16.
  size_t n = static_cast<size_t>(iHistoryLength), first = static_cast<size_t>(index) * n;
  if (vHistory.size() < first + n) vHistory.resize(first + n);
  TVector3 p = IntoBlurSpace(block, LoadVec3(record + ParticleField::kPosition));
  // Filling the whole run with the starting position gives a trail of no length at first, and
  // wipes what an earlier particle with the same index left behind. The record's position must
  // therefore be set before this call.
  std::fill(vHistory.begin() + static_cast<ptrdiff_t>(first), vHistory.begin() + static_cast<ptrdiff_t>(first + n), p);
}

void CMotionBlurRenderer::Update(CParticleSystemInstance& instance, const uint8_t* block, float) {
  if (LoadU32(block) & MotionBlurOption::LockTailPosition) return;
  // One write position serves all particles, so it moves once per update and not once per
  // particle. The oldest entry of each ring is overwritten.
  iWriteIndex = (iWriteIndex + 1) % iHistoryLength;
  const size_t n = static_cast<size_t>(iHistoryLength);
  instance.ForEachLive([&](uint8_t* r, int index) {
    size_t at = static_cast<size_t>(index) * n + static_cast<size_t>(iWriteIndex);
    // A particle whose index has no history yet is passed over instead of being written beyond the
    // end.
    if (at < vHistory.size()) vHistory[at] = IntoBlurSpace(block, LoadVec3(r + ParticleField::kPosition));
  });
}

void CMotionBlurRenderer::Render(CParticleSystemInstance& instance, const uint8_t* block, CRenderManager* rm) {
  const uint32_t options = LoadU32(block);
  const uint32_t tailColor = LoadU32(block + 4), headColor = LoadU32(block + 8);
  const size_t n = static_cast<size_t>(iHistoryLength);
  const bool tagged = (instance.uOptions & PsysOption::TagRender) != 0;
  const int32_t stamp = static_cast<int32_t>(rm->uSceneCount);
  const float spacing = LoadF32(block + 16);
  const int32_t limit = SegmentLimit(block);
  instance.ForEachLive([&](uint8_t* r, int index) {
    if (tagged && !instance.IsTagVisible(index, stamp)) return;
    size_t first = static_cast<size_t>(index) * n;
    // Without a complete history there is no trail to follow, and the particle is not drawn.
    if (first + n > vHistory.size()) return;
    const TVector3* history = vHistory.data() + first;
    CTexture* texture = instance.GetFrame(r, index);
    uint32_t own = LoadU32(r + ParticleField::kColor);
    uint32_t head = (options & MotionBlurOption::UseHeadColor) ? headColor : own;
    uint32_t tail = (options & MotionBlurOption::UseTailColor) ? tailColor : own;
    TVector3 position = LoadVec3(r + ParticleField::kPosition);
    float size = LoadF32(r + ParticleField::kSize);
    if (options & MotionBlurOption::RenderAsSingleStreak) {
      // The entry after the write position is the next to be overwritten and so the oldest: with n
      // = 4 and a write index of 2 it is entry 3. With a single entry the remainder leads back to
      // entry 0.
      TVector3 end = OutOfBlurSpace(block, history[(static_cast<size_t>(iWriteIndex) + 1) % n]);
      rm->DrawBeam(end, position, size, texture, 0.0f, TColor(head), 0.0f, 1.0f, 1.0f, TColor(tail));
      return;
    }
    // The size is half a sprite's width, hence the factor 2: a spacing of 1 puts neighbours edge
    // to edge.
    float step = spacing * size * 2.0f;
    // A particle without size would lead to a division by zero below, so it is skipped.
    if (step == 0.0f) return;
    vScratch.clear();
    TVector3 last = history[static_cast<size_t>(iWriteIndex)];
    vScratch.push_back(last);
    for (size_t k = 1; k < n && static_cast<int32_t>(vScratch.size()) < limit; ++k) {
      // Goes back in time from the newest entry. Adding n before subtracting keeps the unsigned
      // index from dropping below zero: n = 4 and a write index of 1 visit 0, 3 and 2.
      const TVector3& h = history[(static_cast<size_t>(iWriteIndex) + n - k) % n];
      float distance = ApproxVectorLength(h - last);
      // Entries closer than a step are skipped while last stays where it is, so slow movement adds
      // up over several entries until a sprite fits.
      if (!(distance > step)) continue;
      TVector3 direction = (h - last) * (1.0f / distance);
      // Whole steps that fit in this stretch: a distance of 3.5 at a step of 1 gives 3. The
      // remaining 0.5 is not lost, as the next entry is measured from the last sprite placed.
      const int fit = SaturatingCast<int>(std::min(distance / step, static_cast<float>(limit)));
      // A fixed start for the loop, because last moves with each sprite and would otherwise make
      // the steps grow.
      TVector3 from = last;
      for (int j = 1; j <= fit && static_cast<int32_t>(vScratch.size()) < limit; ++j) {
        last = from + direction * (step * static_cast<float>(j));
        vScratch.push_back(last);
      }
    }
    // At least 1, because the newest position is always in the list, so the divisions by it are
    // valid.
    float count = static_cast<float>(vScratch.size());
    if (options & MotionBlurOption::UniformFadeOnSegments) {
      auto fade = [count](uint32_t c) {
        // Alpha is kept and only the three colour channels are divided: 200 spread over 4 sprites
        // is 50 each, which adds up to the brightness of one.
        uint32_t out = c & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
          out |= ClampByte(static_cast<float>((c >> shift) & 0xFF) / count) << shift;
        return out;
      };
      head = fade(head);
      tail = fade(tail);
    }
    // Runs from the newest point to the oldest. The first sprite has the exact head colour, and
    // the last stops short of the tail colour: with 4 sprites the factors are 0, 0.25, 0.5 and
    // 0.75.
    for (size_t i = 0; i < vScratch.size(); ++i)
      rm->DrawSprite(OutOfBlurSpace(block, vScratch[i]), size, texture,
                     LerpChannels(head, tail, static_cast<float>(i) / count));
  });
}
