/*
 * Turns clip names into keyframe tracks for a figure's bones. Small functions give a Pose for a
 * phase from 0 to 1, PlanFor picks one by the lower-cased name, and AddFighterClips samples it at
 * even steps into rotation keys per bone, plus position keys for the pelvis. The clips lie one
 * after another on a shared time line counted in frames, and each clip record holds its start and
 * length there. AddSpectatorClips keys a few fixed poses instead and lets several names share
 * them. Both replace the tracks but append to the clip list, so a description should take only one
 * such call.
 */
#include "tools/gendata/FighterClips.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "tools/gendata/FighterRig.h"

namespace gendata {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFps = 30.0f;

// ---------------------------------------------------------------- poses

// Per bone a rotation: x about the forward axis (a hanging limb moves to
// +y), y about the left axis (+z turns toward +x: upright bones lean
// forward, hanging limbs swing back), z about the up axis (turns left).
struct Pose {
  // Radians, indexed by Bone. Left and right limbs mirror in x, so arms spread with plus on the
  // left and minus on the right, while a swing in y has the same sign on both sides.
  TVector3 r[kBoneCount];
  TVector3 lift{0, 0, 0};  // pelvis offset from its bind place
  Pose() {
    for (TVector3& v : r) v.Set(0, 0, 0);
  }
};

// Blends the angles themselves, component by component, not the quaternions made from them later.
// An angle therefore runs through all values between its ends, even beyond half a turn. t is not
// clamped here; callers keep it in 0..1.
Pose Blend(const Pose& a, const Pose& b, float t) {
  Pose o;
  for (int i = 0; i < kBoneCount; ++i) o.r[i] = a.r[i] + (b.r[i] - a.r[i]) * t;
  o.lift = a.lift + (b.lift - a.lift) * t;
  return o;
}

// Eases in and out with zero speed at both ends: 0.25 gives about 0.16, 0.5 stays 0.5. The clamp
// makes phases outside 0..1 hold the end values.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Piecewise blend through poses at the given phases.
Pose Through(const std::vector<std::pair<float, Pose>>& keys, float p) {
  // The list must hold at least one key, in rising phase order: front() is read unchecked, and the
  // loop takes the first segment whose end is not before p. Phases outside the list hold the first
  // or the last pose.
  if (p <= keys.front().first) return keys.front().second;
  for (size_t i = 0; i + 1 < keys.size(); ++i)
    if (p <= keys[i + 1].first) {
      // Easing runs per segment, so the motion comes to rest at each key. Between keys at 0.35 and
      // 0.55, p = 0.4 gives t = 0.25 and so about 0.16 of the way to the second pose.
      float t = (p - keys[i].first) / std::max(keys[i + 1].first - keys[i].first, 1e-4f);
      return Blend(keys[i].second, keys[i + 1].second, Smooth(t));
    }
  return keys.back().second;
}

// breath swings between -1 and 1. The head tilts against the chest by the same amount, so that the
// gaze stays level while the chest moves.
Pose Relaxed(float breath) {
  Pose o;
  o.r[kLUpperArm].x = 0.12f + 0.02f * breath;
  o.r[kRUpperArm].x = -0.12f - 0.02f * breath;
  o.r[kLForearm].y = -0.15f;
  o.r[kRForearm].y = -0.15f;
  o.r[kChest].y = 0.02f * breath;
  o.r[kHead].y = -0.02f * breath;
  return o;
}

// The fighting stance: knees bent, weapon arm forward, guard arm up.
Pose Stance(float breath, bool twoHanded) {
  // Of the relaxed pose only the breathing in chest and head survives; the arm angles set by
  // Relaxed are overwritten below. A loop over breath therefore moves the torso and the lift but
  // not the arms or legs.
  Pose o = Relaxed(breath);
  o.lift.z = -0.07f + 0.01f * breath;
  // The pitches of thigh, shin and foot cancel on each leg (-0.35 + 0.5 - 0.15 = 0 and 0.05 + 0.35
  // - 0.4 = 0), which keeps the soles level. Change one of the three and another has to take up
  // the difference.
  o.r[kLThigh].y = -0.35f, o.r[kLShin].y = 0.5f, o.r[kLFoot].y = -0.15f;
  o.r[kRThigh].y = 0.05f, o.r[kRShin].y = 0.35f, o.r[kRFoot].y = -0.4f;
  o.r[kRUpperArm].y = -0.45f, o.r[kRUpperArm].x = -0.2f, o.r[kRForearm].y = -0.9f;
  o.r[kLUpperArm].y = -0.4f, o.r[kLUpperArm].x = 0.35f, o.r[kLForearm].y = -1.2f;
  // Replaces the raised guard arm: the negative x brings the left arm inward, towards the weapon
  // held on the right.
  if (twoHanded) o.r[kLUpperArm].x = -0.1f, o.r[kLUpperArm].y = -0.7f, o.r[kLForearm].y = -0.8f;
  o.r[kChest].z = -0.15f;
  o.r[kSpine].y = 0.08f;
  return o;
}

Pose Walk(float p, float amp) {
  Pose o = Relaxed(0);
  float s = std::sin(2 * kPi * p), c = std::cos(2 * kPi * p);
  o.r[kLThigh].y = -0.5f * amp * s;
  o.r[kRThigh].y = 0.5f * amp * s;
  // The left knee bends while the cosine is positive, which is when the left thigh swings forward,
  // so the foot clears the ground. The right knee uses the other half of the cycle. The constant
  // 0.15 keeps both knees from locking.
  o.r[kLShin].y = 0.15f + 0.55f * amp * std::max(0.0f, c);
  o.r[kRShin].y = 0.15f + 0.55f * amp * std::max(0.0f, -c);
  o.r[kLFoot].y = -0.5f * (o.r[kLThigh].y + o.r[kLShin].y);
  o.r[kRFoot].y = -0.5f * (o.r[kRThigh].y + o.r[kRShin].y);
  o.r[kLUpperArm].y = 0.4f * amp * s;
  o.r[kRUpperArm].y = -0.4f * amp * s;
  o.r[kLForearm].y = -0.3f - 0.5f * (amp - 1.0f);
  o.r[kRForearm].y = -0.3f - 0.5f * (amp - 1.0f);
  o.r[kSpine].z = 0.08f * s;
  o.r[kSpine].y = 0.1f * (amp - 1.0f);
  // The body bobs twice a cycle, once for each step: at amp 1 it is highest (+0.005) at p = 0 and
  // 0.5, where the legs pass each other, and lowest (-0.045) at full stride.
  o.lift.z = -0.02f * amp + 0.025f * amp * std::cos(4 * kPi * p);
  return o;
}

Pose SideStep(float p, bool left) {
  Pose o = Stance(0, false);
  // Only the first half of the sine counts: the legs go out and back by p = 0.5, then the figure
  // stands in its stance until the loop wraps. At the peak, p = 0.25, the leading leg is 0.35 out
  // and the trailing one follows by 0.1.
  float s = std::max(0.0f, std::sin(2 * kPi * p));
  float sign = left ? 1.0f : -1.0f;
  Bone lead = left ? kLThigh : kRThigh, trail = left ? kRThigh : kLThigh;
  o.r[lead].x += 0.35f * s * sign;
  o.r[trail].x += 0.1f * s * sign;
  o.r[lead == kLThigh ? kLShin : kRShin].y += 0.3f * s;
  o.lift.z += 0.03f * s;
  return o;
}

Pose Recoil(float p) {
  Pose o = Stance(0, false);
  // Rises fast and is over early: the peak comes at p = 0.36, and from p = 0.71 on min() holds the
  // sine at pi, so the rest of the clip stands in the stance again.
  float e = std::sin(kPi * std::min(1.0f, p * 1.4f));
  o.r[kSpine].y -= 0.3f * e;
  o.r[kChest].y -= 0.2f * e;
  o.r[kHead].y -= 0.35f * e;
  o.r[kLUpperArm].x += 0.5f * e;
  o.r[kRUpperArm].x -= 0.5f * e;
  o.lift.x = -0.08f * e;
  return o;
}

Pose Kneel() {
  // The thighs stay upright and the shins fold back by nearly a right angle, so the pelvis must
  // drop by 0.45 for the knees to reach the ground.
  Pose o = Relaxed(0);
  o.lift.z = -0.45f;
  o.r[kLShin].y = 1.5f, o.r[kRShin].y = 1.5f;
  o.r[kLFoot].y = 0.2f, o.r[kRFoot].y = 0.2f;
  o.r[kSpine].y = 0.3f, o.r[kHead].y = 0.45f;
  o.r[kLUpperArm].y = -0.2f, o.r[kRUpperArm].y = -0.2f;
  return o;
}

Pose LyingOnBack() {
  Pose o = Relaxed(0);
  o.lift = TVector3(-0.35f, 0, -0.82f);
  // The whole body tips back by about 86 degrees through the pelvis alone. For beasts
  // AddFighterClips turns this same angle into a roll to the side, so a fall has to be expressed
  // here and not in the spine.
  o.r[kPelvis].y = -1.5f;
  o.r[kLUpperArm].x = 1.1f, o.r[kRUpperArm].x = -1.1f;
  o.r[kLForearm].y = -0.4f, o.r[kRForearm].y = -0.2f;
  o.r[kHead].y = -0.15f, o.r[kHead].z = 0.4f;
  o.r[kLThigh].x = 0.12f, o.r[kRThigh].x = -0.1f;
  o.r[kLShin].y = 0.25f;
  return o;
}

Pose Buckle() {
  Pose o = Relaxed(0);
  o.lift.z = -0.3f;
  o.r[kLThigh].y = -0.6f, o.r[kRThigh].y = -0.5f;
  o.r[kLShin].y = 1.1f, o.r[kRShin].y = 1.0f;
  o.r[kSpine].y = -0.35f, o.r[kHead].y = -0.4f;
  o.r[kLUpperArm].x = 0.6f, o.r[kRUpperArm].x = -0.6f;
  return o;
}

enum class Swing { kOverhead, kSweep, kThrust, kBow, kSpin, kDouble, kSmash, kRaise };

Pose SwingPose(Swing kind, float p, bool twoHanded) {
  Pose rest = Stance(0, twoHanded);
  // Both key poses start as copies of the stance, so a bone that a case does not mention stays
  // where the stance has it and does not move during the swing.
  Pose wind = rest, hit = rest;
  switch (kind) {
    case Swing::kOverhead:
    case Swing::kDouble:
    case Swing::kSmash:
    case Swing::kRaise:
    case Swing::kSpin:
      // Five kinds share this raised wind-up and downward hit; they differ in the timing chosen
      // below and in whether the left arm goes along. A raise never reaches hit, and a spin adds
      // its turn at the end.
      wind.r[kRUpperArm] = TVector3(-0.3f, -2.7f, 0);
      wind.r[kRForearm].y = -0.7f;
      wind.r[kChest].z = 0.35f;
      wind.r[kSpine].y = -0.12f;
      hit.r[kRUpperArm] = TVector3(-0.1f, -1.0f, 0);
      hit.r[kRForearm].y = -0.1f;
      hit.r[kChest].z = -0.4f;
      hit.r[kSpine].y = 0.35f;
      hit.r[kLThigh].y = -0.7f, hit.r[kLShin].y = 0.6f;
      hit.lift.z = -0.12f;
      if (kind == Swing::kSmash || twoHanded) {
        wind.r[kLUpperArm] = TVector3(0.1f, -2.6f, 0);
        wind.r[kLForearm].y = -0.8f;
        hit.r[kLUpperArm] = TVector3(-0.2f, -1.1f, 0);
        hit.r[kLForearm].y = -0.2f;
      }
      break;
    case Swing::kSweep:
      wind.r[kRUpperArm] = TVector3(-1.5f, -0.3f, 0);
      wind.r[kRForearm].y = -0.5f;
      wind.r[kChest].z = 0.6f;
      hit.r[kRUpperArm] = TVector3(-0.2f, -1.5f, 0.0f);
      hit.r[kRForearm].y = -0.2f;
      hit.r[kChest].z = -0.7f;
      hit.r[kLThigh].y = -0.5f;
      break;
    case Swing::kThrust:
      wind.r[kRUpperArm] = TVector3(-0.3f, 0.3f, 0);
      wind.r[kRForearm].y = -1.9f;
      wind.r[kChest].z = 0.3f;
      hit.r[kRUpperArm] = TVector3(-0.05f, -1.45f, 0);
      hit.r[kRForearm].y = -0.05f;
      hit.r[kChest].z = -0.3f;
      hit.r[kSpine].y = 0.3f;
      hit.r[kLThigh].y = -0.8f, hit.r[kLShin].y = 0.7f;
      hit.lift = TVector3(0.1f, 0, -0.12f);
      break;
    case Swing::kBow:
      wind.r[kLUpperArm] = TVector3(0.05f, -1.55f, 0);
      wind.r[kLForearm].y = 0;
      wind.r[kRUpperArm] = TVector3(-0.3f, -1.5f, 0.2f);
      wind.r[kRForearm] = TVector3(0, -2.2f, 0);
      wind.r[kChest].z = -0.5f;
      // The release starts from the full draw, so only the right arm changes: the elbow opens from
      // -2.2 to -0.8 and the arm moves outward, while the bow arm stays still.
      hit = wind;
      hit.r[kRForearm].y = -0.8f;
      hit.r[kRUpperArm].x = -0.9f;
      break;
  }
  Pose o;
  if (kind == Swing::kRaise)
    o = Through({{0.0f, rest}, {0.5f, wind}, {1.0f, wind}}, p);
  else if (kind == Swing::kDouble)
    o = Through({{0.0f, rest}, {0.2f, wind}, {0.35f, hit}, {0.55f, wind}, {0.7f, hit}, {1.0f, rest}}, p);
  else if (kind == Swing::kBow)
    o = Through({{0.0f, rest}, {0.35f, wind}, {0.65f, wind}, {0.72f, hit}, {1.0f, rest}}, p);
  else
    o = Through({{0.0f, rest}, {0.35f, wind}, {0.55f, hit}, {1.0f, rest}}, p);
  // Added after the blending, as one turn spread over the whole clip. The ten steps planned for
  // special2 turn it by at most about 0.15 of a circle each; the start and end alone would be the
  // same orientation and show no turn.
  if (kind == Swing::kSpin) o.r[kPelvis].z = 2.0f * kPi * Smooth(p);
  return o;
}

Pose Guard(float p, bool twoHanded) {
  Pose rest = Stance(0, twoHanded), g = rest;
  g.r[kLUpperArm] = TVector3(0.15f, -1.25f, 0);
  g.r[kLForearm].y = -1.2f;
  g.r[kRUpperArm] = TVector3(-0.1f, -0.9f, 0);
  g.r[kRForearm].y = -1.3f;
  g.r[kSpine].y = 0.15f, g.r[kHead].y = 0.1f;
  g.lift.z = -0.12f;
  return Through({{0.0f, rest}, {0.25f, g}, {0.7f, g}, {1.0f, rest}}, p);
}

Pose Flex(float p) {
  Pose o = Relaxed(0), f = o;
  f.r[kLUpperArm].x = 1.35f, f.r[kRUpperArm].x = -1.35f;
  f.r[kLForearm].x = 1.4f, f.r[kRForearm].x = -1.4f;
  f.r[kSpine].y = -0.1f, f.r[kHead].y = -0.2f;
  f.lift.z = -0.04f;
  // The arms slacken only to 60 percent between the two flexes, so the second one reads as a pulse
  // and not as a new start.
  Pose mid = Blend(o, f, 0.6f);
  return Through({{0.0f, o}, {0.25f, f}, {0.45f, mid}, {0.65f, f}, {1.0f, o}}, p);
}

Pose Brandish(float p) {
  Pose o = Stance(0, false), up = o;
  up.r[kRUpperArm] = TVector3(-0.25f, -2.9f, 0);
  up.r[kRForearm].y = -0.2f;
  up.r[kLUpperArm].x = 0.6f;
  up.r[kHead].y = -0.3f;
  // Copied before up gets its lift: shake keeps the stance's -0.07 while up stands at 0.02, so the
  // body bobs along with the weapon. Moving the next assignments above this line would change the
  // motion.
  Pose shake = up;
  shake.r[kRUpperArm].x = -0.45f;
  up.lift.z = 0.02f;
  return Through({{0.0f, o}, {0.25f, up}, {0.4f, shake}, {0.55f, up}, {0.7f, shake}, {1.0f, o}}, p);
}

// The crowd's gestures: a pair of poses per gesture, the second the other
// end of its repeated motion (a clap closes, a cheer waves).
Pose Gesture(const std::string& base, bool second) {
  Pose o = Relaxed(0);
  // Sets both arms at once. rollOut counts outward for both sides and is negated for the right; a
  // negative value brings the arms together, as in the closing clap.
  auto arms = [&](float pitchL, float pitchR, float rollOut, float foreL, float foreR) {
    o.r[kLUpperArm].y = pitchL, o.r[kRUpperArm].y = pitchR;
    o.r[kLUpperArm].x = rollOut, o.r[kRUpperArm].x = -rollOut;
    o.r[kLForearm].y = foreL, o.r[kRForearm].y = foreR;
  };
  if (base == "crossarm") {
    arms(-0.45f, -0.45f, -0.25f, -1.6f, -1.6f);
    o.r[kLForearm].z = -1.1f, o.r[kRForearm].z = 1.1f;
    o.r[kHead].y = second ? -0.1f : 0.0f;
  } else if (base == "clapa" || base == "clapb") {
    float pitch = base == "clapa" ? -0.8f : -1.9f;
    arms(pitch, pitch, second ? -0.12f : 0.3f, -1.0f, -1.0f);
  } else if (base == "cheera") {
    arms(-2.9f, -2.9f, second ? 0.15f : 0.45f, -0.2f, -0.2f);
  } else if (base == "cheerb") {
    arms(0.0f, second ? -2.3f : -2.9f, 0.12f, -0.2f, second ? -0.9f : -0.1f);
  } else if (base == "cheerc") {
    arms(-2.7f, -2.7f, 0.35f, -0.3f, -0.3f);
    o.lift.z = second ? 0.18f : 0.0f;
    o.r[kLShin].y = o.r[kRShin].y = second ? 0.1f : 0.4f;
  } else if (base == "boo") {
    arms(-0.6f, -0.6f, -0.3f, -2.2f, -2.2f);
    o.r[kSpine].y = 0.2f, o.r[kHead].y = second ? 0.15f : 0.05f;
  } else if (base == "thumbsupa" || base == "thumbsupb") {
    arms(base == "thumbsupb" ? -1.5f : 0.0f, -1.5f, 0.1f, second ? -0.9f : -0.3f, second ? -0.9f : -0.3f);
  } else if (base == "thumbsdowna" || base == "thumbsdownb") {
    arms(base == "thumbsdownb" ? -0.8f : 0.0f, -0.8f, 0.1f, second ? 0.0f : -0.4f, second ? 0.0f : -0.4f);
    o.r[kHead].y = 0.1f;
  } else if (base == "offwithhead") {
    arms(0.0f, second ? -2.0f : -2.9f, 0.1f, -0.2f, second ? -1.2f : -0.1f);
    o.r[kSpine].y = second ? 0.1f : -0.05f;
  } else if (base == "idleb") {
    o = Relaxed(second ? 1.0f : -1.0f);
    o.r[kPelvis].x = 0.05f, o.r[kSpine].x = -0.06f, o.r[kHead].z = second ? 0.3f : -0.2f;
  }
  return o;
}

// ---------------------------------------------------------------- clips

struct ClipPlan {
  std::string sName;
  int iFrames = 30;
  bool bLoop = false;
  int iKeys = 8;
  // A value of 0 or more goes into the clip record as it is, while bLoop still decides how the
  // keys are spread over the frames.
  int iTimeMode = -1;  // -1: loop or clamp by bLoop
  // Pose at phase 0..1.
  Pose (*pfn)(float, const std::string&) = nullptr;
};

bool Starts(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }
bool TwoHanded(const std::string& low) {
  // The underscore in "_sp" matters: without it, names beginning with "special" would count as
  // two-handed too.
  return low.find("pol") != std::string::npos || low.find("_sp") != std::string::npos ||
         low.find("ham3") != std::string::npos || low.find("axe3") != std::string::npos;
}

// The gesture a crowd clip name belongs to: its name before the last '_'.
std::string GestureBase(const std::string& name) {
  std::string low = LowerCase(name);
  size_t us = low.rfind('_');
  return us == std::string::npos ? low : low.substr(0, us);
}

// Compares the whole base, not a prefix: "IdleB_In" gives "idleb" and matches, whereas a name
// starting with "idle_" has the base "idle" and does not.
bool IsGesture(const std::string& low) {
  static const char* const kBases[] = {"crossarm",    "clapa",       "clapb",     "cheera",    "cheerb",
                                       "cheerc",      "boo",         "thumbsupa", "thumbsupb", "thumbsdowna",
                                       "thumbsdownb", "offwithhead", "idleb"};
  const std::string base = GestureBase(low);
  for (const char* b : kBases)
    if (base == b) return true;
  return false;
}

// Exact names and prefixes are tried from the top, and a name that fits none gets the breathing
// stance, so pfn is set for every name. The underscore in prefixes such as "walk_" keeps
// "walkback_" out of the forward walk.
ClipPlan PlanFor(const std::string& name) {
  ClipPlan c;
  c.sName = name;
  const std::string low = LowerCase(name);
  auto set = [&](int frames, bool loop, int keys, Pose (*f)(float, const std::string&)) {
    c.iFrames = frames, c.bLoop = loop, c.iKeys = keys, c.pfn = f;
  };
  if (low == "idle")
    set(60, true, 6, [](float p, const std::string&) { return Relaxed(std::sin(2 * kPi * p)); });
  else if (low == "fidle" || Starts(low, "idle_"))
    set(60, true, 6,
        [](float p, const std::string& n) { return Stance(std::sin(2 * kPi * p), TwoHanded(LowerCase(n))); });
  else if (low == "fwalk" || Starts(low, "walk_"))
    set(32, true, 8, [](float p, const std::string&) { return Walk(p, 1.0f); });
  else if (low == "fwalkb" || Starts(low, "walkback_"))
    set(32, true, 8, [](float p, const std::string&) { return Walk(1.0f - p, 0.8f); });
  else if (low == "fstepl" || Starts(low, "stepleft_"))
    set(20, true, 6, [](float p, const std::string&) { return SideStep(p, true); });
  else if (low == "fstepr" || Starts(low, "stepright_"))
    set(20, true, 6, [](float p, const std::string&) { return SideStep(p, false); });
  else if (low == "run" || Starts(low, "run_"))
    set(20, true, 8, [](float p, const std::string&) { return Walk(p, 1.7f); });
  else if (low == "hit" || Starts(low, "hit_"))
    set(15, false, 6, [](float p, const std::string&) { return Recoil(p); });
  else if (Starts(low, "kbdin"))
    set(30, false, 5, [](float p, const std::string&) { return Blend(Stance(0, false), Kneel(), Smooth(p)); });
  else if (Starts(low, "kbvictim"))
    set(60, false, 8, [](float p, const std::string&) {
      return Through({{0.0f, Stance(0, false)}, {0.35f, Kneel()}, {0.6f, Kneel()}, {1.0f, LyingOnBack()}}, p);
    });
  else if (low == "death" || Starts(low, "death_") || Starts(low, "killed_"))
    set(45, false, 8, [](float p, const std::string&) {
      return Through({{0.0f, Relaxed(0)}, {0.35f, Buckle()}, {1.0f, LyingOnBack()}}, p);
    });
  else if (Starts(low, "defend_"))
    set(18, false, 6, [](float p, const std::string& n) { return Guard(p, TwoHanded(LowerCase(n))); });
  else if (low == "prefight1")
    set(45, false, 8, [](float p, const std::string&) { return Flex(p); });
  else if (low == "prefight2")
    set(45, false, 8, [](float p, const std::string&) { return Brandish(p); });
  else if (Starts(low, "kbintro"))
    set(30, false, 5,
        [](float p, const std::string& n) { return SwingPose(Swing::kRaise, p, TwoHanded(LowerCase(n))); });
  else if (Starts(low, "killblow"))
    set(36, false, 8, [](float p, const std::string&) { return SwingPose(Swing::kSmash, p, true); });
  else if (Starts(low, "special2"))
    set(36, false, 10,
        [](float p, const std::string& n) { return SwingPose(Swing::kSpin, p, TwoHanded(LowerCase(n))); });
  else if (Starts(low, "special1"))
    set(40, false, 10, [](float p, const std::string& n) {
      return SwingPose(LowerCase(n).find("bow") != std::string::npos ? Swing::kBow : Swing::kDouble, p,
                       TwoHanded(LowerCase(n)));
    });
  else if (Starts(low, "attack"))
    set(24, false, 8, [](float p, const std::string& n) {
      // The order of the tests decides: a bow wins over any digit, and a final 2 sweeps even for a
      // pole weapon or dagger, which would otherwise thrust. back() is fine here because the name
      // begins with "attack".
      std::string l = LowerCase(n);
      Swing s = Swing::kOverhead;
      if (l.find("bow") != std::string::npos)
        s = Swing::kBow;
      else if (l.back() == '2')
        s = Swing::kSweep;
      else if (l.back() == '3' || l.find("pol") != std::string::npos || l.find("dag") != std::string::npos)
        s = Swing::kThrust;
      return SwingPose(s, p, TwoHanded(l));
    });
  else if (IsGesture(low)) {
    // Gestures of the crowd: "_In" rises from rest, "_Out" returns to it,
    // "_Mirror" swings between the two ends (played back and forth), and the
    // loops and holds repeat.
    const std::string suffix = low.find('_') == std::string::npos ? "" : low.substr(low.rfind('_'));
    if (suffix == "_in")
      set(12, false, 4,
          [](float p, const std::string& n) { return Blend(Relaxed(0), Gesture(GestureBase(n), false), p); });
    else if (suffix == "_out")
      set(12, false, 4,
          [](float p, const std::string& n) { return Blend(Gesture(GestureBase(n), false), Relaxed(0), p); });
    else if (suffix == "_mirror") {
      set(14, true, 4, [](float p, const std::string& n) {
        return Blend(Gesture(GestureBase(n), false), Gesture(GestureBase(n), true), p);
      });
      c.iTimeMode = AnimationClip::kPingPong;
    } else
      set(30, true, 6, [](float p, const std::string& n) {
        // The cosine goes from the first pose to the second at p = 0.5 and back, so both ends
        // match. With six steps the fourth key falls exactly on the second pose.
        return Blend(Gesture(GestureBase(n), false), Gesture(GestureBase(n), true),
                     0.5f - 0.5f * std::cos(2 * kPi * p));
      });
  } else
    set(60, true, 6, [](float p, const std::string&) { return Stance(std::sin(2 * kPi * p), false); });
  return c;
}

// Combines the turns about x and y first and the one about z last. The order is part of what a
// Pose means: poses with more than one angle on a bone would look different under another.
TQuaternion Rotation(const TVector3& e) {
  TQuaternion qx, qy, qz, t, out;
  qx.FromAxisAngle(TVector3(1, 0, 0), e.x);
  qy.FromAxisAngle(TVector3(0, 1, 0), e.y);
  qz.FromAxisAngle(TVector3(0, 0, 1), e.z);
  MultiplyQuaternions(t, qy, qx);
  MultiplyQuaternions(out, qz, t);
  return out;
}

}  // namespace

void AddFighterClips(const std::vector<std::string>& names, bool fourLegs, MeshDescription& d, float frameScale) {
  d.vTracks.assign(kBoneCount, KeyTrack());
  for (int b = 0; b < kBoneCount; ++b) {
    d.vTracks[size_t(b)].SetName(kBoneNames[b]);
    d.vTracks[size_t(b)].fFrameTime = 1.0f;  // track time counts frames
  }
  int cursor = 0;
  for (const std::string& name : names) {
    ClipPlan plan = PlanFor(name);
    if (frameScale != 1.0f) {
      // Rounds to the nearest frame and caps the key steps, so that keys never lie closer than one
      // frame. At a scale of 0.1, 60 frames become 6 with at most 5 steps, and 15 frames become 3
      // with 2.
      plan.iFrames = std::max(3, int(float(plan.iFrames) * frameScale + 0.5f));
      plan.iKeys = std::min(plan.iKeys, plan.iFrames - 1);
    }
    const int n = plan.iFrames;
    // A loop ends on its first pose one frame past its span, so that the
    // wrap is seamless; a clamped clip holds its last frame.
    const float span = plan.bLoop ? float(n) : float(n - 1);
    // Counts steps, not keys, so both ends are sampled. A walk of 32 frames in 8 steps has keys at
    // 0, 4, ... 32; a hit of 15 frames spreads its 6 steps over 14.
    for (int k = 0; k <= plan.iKeys; ++k) {
      float phase = float(k) / float(plan.iKeys);
      Pose pose = plan.pfn(phase, name);
      if (fourLegs) {
        // A beast falls on its side, not its back, and keeps its body level.
        pose.r[kPelvis].x = -pose.r[kPelvis].y;
        pose.r[kPelvis].y = 0;
        pose.r[kSpine].y *= 0.3f, pose.r[kChest].y *= 0.3f;
        for (Bone limb : {kLUpperArm, kRUpperArm, kLForearm, kRForearm, kLThigh, kRThigh}) pose.r[limb].x *= 0.2f;
      }
      float time = float(cursor) + span * phase;
      for (int b = 0; b < kBoneCount; ++b) {
        KeyTrack& t = d.vTracks[size_t(b)];
        t.vRotationKeys.push_back(RotationKey{time, 0, Rotation(pose.r[b])});
        // Only the pelvis gets position keys; the other bones just rotate, and the lift moves the
        // whole figure.
        if (b == kPelvis) t.vPositionKeys.push_back(PositionKey{time, 0, pose.lift});
      }
    }
    const int32_t mode = plan.iTimeMode >= 0 ? plan.iTimeMode
                         : plan.bLoop        ? AnimationClip::kLoop
                                             : AnimationClip::kClamp;
    d.vClips.push_back(
        AnimationClip::Make(name.c_str(), AnimationClip::kKeyTrackRange, mode, cursor, n, kFps, float(n) / kFps, -1));
    // A loop's last key sits at cursor + n, so the next clip has to start beyond it: after a
    // 60-frame loop at 0 the next begins at 62, and no two clips have keys at the same time.
    cursor += n + 2;
  }
  for (KeyTrack& t : d.vTracks) t.RecomputeSpans();
}

namespace {

// Spectator gestures share their poses: the variants of a gesture (ClapB,
// CheerB, ...) look alike at the crowd's size and play the first one's keys.
std::string SharedGesture(const std::string& base) {
  // Sharing saves frames on the crowd's budget: clapa and clapb together take one segment of four
  // frames, not two.
  if (base == "clapb") return "clapa";
  if (base == "cheerb" || base == "cheerc") return "cheera";
  if (base == "thumbsupb") return "thumbsupa";
  if (base == "thumbsdownb") return "thumbsdowna";
  return base;
}

Pose SpectatorPose(const std::string& gesture, bool second) {
  // Gesture does not know "idle" and would answer the same still pose for both ends, so the
  // breathing is made here.
  if (gesture == "idle") return Relaxed(second ? -0.6f : 0.6f);
  return Gesture(gesture, second);
}

// The crowd's clips play slowly: a few key frames carry a whole gesture.
constexpr float kSpectatorFps = 5.0f;

}  // namespace

void AddSpectatorClips(const std::vector<std::string>& names, MeshDescription& d) {
  d.vTracks.assign(kBoneCount, KeyTrack());
  for (int b = 0; b < kBoneCount; ++b) {
    d.vTracks[size_t(b)].SetName(kBoneNames[b]);
    d.vTracks[size_t(b)].fFrameTime = 1.0f;
  }
  // Adds one key for every bone at a frame. Keys are only appended, so the calls must come in
  // rising frame order.
  auto key = [&](int frame, const Pose& pose) {
    for (int b = 0; b < kBoneCount; ++b) {
      KeyTrack& t = d.vTracks[size_t(b)];
      t.vRotationKeys.push_back(RotationKey{float(frame), 0, Rotation(pose.r[b])});
      if (b == kPelvis) t.vPositionKeys.push_back(PositionKey{float(frame), 0, pose.lift});
    }
  };
  // One segment a gesture, rest to rest: s rest, s+1 first pose, s+2 second,
  // s+3 first again, s+4 rest (the next segment's s).
  std::vector<std::pair<std::string, int>> segments;
  int cursor = 0;
  key(0, Relaxed(0));
  // Finds the gesture's segment or keys it at the end of the track. Only four keys are added,
  // because the rest pose at s is already there: from the key at frame 0 or as the end of the
  // segment before.
  auto segmentOf = [&](const std::string& gesture) {
    for (const auto& sg : segments)
      if (sg.first == gesture) return sg.second;
    const int s = cursor;
    key(s + 1, SpectatorPose(gesture, false));
    key(s + 2, SpectatorPose(gesture, true));
    key(s + 3, SpectatorPose(gesture, false));
    key(s + 4, Relaxed(0));
    cursor += 4;
    segments.push_back({gesture, s});
    return s;
  };
  for (const std::string& name : names) {
    const std::string low = LowerCase(name);
    const bool parted = low.find('_') != std::string::npos;
    const std::string suffix = parted ? low.substr(low.rfind('_')) : "";
    const int s = segmentOf(SharedGesture(parted ? GestureBase(low) : low));
    // With CheerA_In, CheerB_Mirror and ClapA_Out as the names, the cheer takes frames 0 to 4 and
    // the clap 4 to 8. The clips then start at 0, 1 and 7 with counts 1, 2 and 1. A looped middle
    // runs from s + 1 to s + 3, which hold the same pose, so it wraps without a jump.
    int start = s, count = 4, mode = AnimationClip::kLoop;
    if (suffix == "_in")
      count = 1, mode = AnimationClip::kClamp;
    else if (suffix == "_out")
      start = s + 3, count = 1, mode = AnimationClip::kClamp;
    else if (parted)
      start = s + 1, count = 2, mode = suffix == "_mirror" ? AnimationClip::kPingPong : AnimationClip::kLoop;
    d.vClips.push_back(AnimationClip::Make(name.c_str(), AnimationClip::kKeyTrackRange, mode, start, count,
                                           kSpectatorFps, float(count) / kSpectatorFps, -1));
  }
  // The bake renders the frames up to the track's end, the last one past
  // the last segment's rest included.
  key(cursor + 1, Relaxed(0));
  for (KeyTrack& t : d.vTracks) t.RecomputeSpans();
}

}  // namespace gendata
