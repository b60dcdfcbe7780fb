#include "tools/gendata/Fighter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>

#include "tools/gendata/Builder.h"
#include "tools/gendata/Textures.h"

namespace gendata {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFps = 30.0f;

enum Bone {
  kPelvis,
  kSpine,
  kChest,
  kNeck,
  kHead,
  kLUpperArm,
  kLForearm,
  kLHand,
  kRUpperArm,
  kRForearm,
  kRHand,
  kLThigh,
  kLShin,
  kLFoot,
  kRThigh,
  kRShin,
  kRFoot,
  kBoneCount
};

const char* const kBoneNames[kBoneCount] = {"Pelvis",  "Spine",   "Chest",  "Neck",    "Head",   "L_UpperArm",
                                            "L_Forearm", "L_Hand", "R_UpperArm", "R_Forearm", "R_Hand", "L_Thigh",
                                            "L_Shin",  "L_Foot",  "R_Thigh", "R_Shin",  "R_Foot"};
const int kParents[kBoneCount] = {-1, 0, 1, 2, 3, 2, 5, 6, 2, 8, 9, 0, 11, 12, 0, 14, 15};

enum Slot { kSkin, kCloth, kHair, kMetal, kWood, kLeather, kSlotCount };

struct Style {
  float fHeight = 1.0f;  // overall scale
  float fBulk = 1.0f;    // widths
  uint32_t uSkin = 0xffc8946a, uCloth = 0xff7a2424, uHair = 0xff2a1c14, uAccent = 0xffd0b060;
  bool bFur = false;
};

Style StyleOf(FighterKind k) {
  Style s;
  switch (k) {
    case FighterKind::kRaven:
      s.fHeight = 1.0f, s.fBulk = 0.95f, s.uSkin = 0xffb07850, s.uCloth = 0xff2a2a40, s.uHair = 0xff101014;
      break;
    case FighterKind::kBarbarian:
      s.fHeight = 1.06f, s.fBulk = 1.25f, s.uSkin = 0xffe0b090, s.uCloth = 0xff6a5030, s.uHair = 0xffb06020;
      break;
    case FighterKind::kAnimalMan:
      s.fHeight = 1.02f, s.fBulk = 1.12f, s.uSkin = 0xff6a4a30, s.uCloth = 0xff405a28, s.uHair = 0xff3a2818;
      s.bFur = true;
      break;
    case FighterKind::kLionGuy:
      s.fHeight = 1.04f, s.fBulk = 1.1f, s.uSkin = 0xffc89850, s.uCloth = 0xff803018, s.uHair = 0xff8a5418;
      s.bFur = true;
      break;
    case FighterKind::kMinotaur:
      s.fHeight = 1.25f, s.fBulk = 1.45f, s.uSkin = 0xff4a3020, s.uCloth = 0xff302018, s.uHair = 0xff201410;
      s.bFur = true;
      break;
    case FighterKind::kTamsk:
      s.fHeight = 0.97f, s.fBulk = 0.9f, s.uSkin = 0xff80a060, s.uCloth = 0xff203020, s.uHair = 0xff102010;
      break;
    case FighterKind::kWendo:
      s.fHeight = 1.12f, s.fBulk = 1.3f, s.uSkin = 0xff906040, s.uCloth = 0xff602060, s.uHair = 0xff181010;
      break;
    case FighterKind::kWendoFriend:
      s.fHeight = 0.95f, s.fBulk = 1.0f, s.uSkin = 0xff906040, s.uCloth = 0xff402040, s.uHair = 0xff181010;
      break;
    case FighterKind::kLion:
      s.fHeight = 1.0f, s.fBulk = 1.0f, s.uSkin = 0xffc89048, s.uCloth = 0xffc89048, s.uHair = 0xff7a4414;
      s.bFur = true;
      break;
    case FighterKind::kSenator:
      s.fHeight = 0.98f, s.fBulk = 1.05f, s.uSkin = 0xffd8b090, s.uCloth = 0xffe8e4d8, s.uHair = 0xffa0a0a0;
      s.uAccent = 0xff802080;
      break;
  }
  return s;
}

// Bind positions of the joints in model space (feet on z = 0, facing +x,
// +y to the left).
struct Skeleton {
  TVector3 at[kBoneCount];
};

Skeleton MakeSkeleton(const Style& st) {
  Skeleton k;
  const float h = st.fHeight, w = st.fBulk;
  k.at[kPelvis] = TVector3(0, 0, 1.0f * h);
  k.at[kSpine] = TVector3(0, 0, 1.15f * h);
  k.at[kChest] = TVector3(0, 0, 1.38f * h);
  k.at[kNeck] = TVector3(0, 0, 1.62f * h);
  k.at[kHead] = TVector3(0, 0, 1.70f * h);
  k.at[kLUpperArm] = TVector3(0, 0.21f * w, 1.58f * h);
  k.at[kLForearm] = k.at[kLUpperArm] + TVector3(0, 0.01f, -0.30f * h);
  k.at[kLHand] = k.at[kLForearm] + TVector3(0, 0, -0.27f * h);
  k.at[kRUpperArm] = TVector3(0, -0.21f * w, 1.58f * h);
  k.at[kRForearm] = k.at[kRUpperArm] + TVector3(0, -0.01f, -0.30f * h);
  k.at[kRHand] = k.at[kRForearm] + TVector3(0, 0, -0.27f * h);
  k.at[kLThigh] = TVector3(0, 0.1f * w, 0.96f * h);
  k.at[kLShin] = k.at[kLThigh] + TVector3(0, 0, -0.46f * h);
  k.at[kLFoot] = k.at[kLShin] + TVector3(0, 0, -0.42f * h);
  k.at[kRThigh] = TVector3(0, -0.1f * w, 0.96f * h);
  k.at[kRShin] = k.at[kRThigh] + TVector3(0, 0, -0.46f * h);
  k.at[kRFoot] = k.at[kRShin] + TVector3(0, 0, -0.42f * h);
  return k;
}

// On all fours: the spine runs forward from the hips, the arms are the
// front legs under the chest.
Skeleton MakeLionSkeleton() {
  Skeleton k;
  k.at[kPelvis] = TVector3(-0.45f, 0, 0.85f);
  k.at[kSpine] = TVector3(-0.15f, 0, 0.9f);
  k.at[kChest] = TVector3(0.25f, 0, 0.92f);
  k.at[kNeck] = TVector3(0.5f, 0, 1.0f);
  k.at[kHead] = TVector3(0.62f, 0, 1.12f);
  for (int side = 0; side < 2; ++side) {
    float y = side == 0 ? 0.17f : -0.17f;
    Bone up = side == 0 ? kLUpperArm : kRUpperArm, fore = side == 0 ? kLForearm : kRForearm;
    Bone hand = side == 0 ? kLHand : kRHand, thigh = side == 0 ? kLThigh : kRThigh;
    Bone shin = side == 0 ? kLShin : kRShin, foot = side == 0 ? kLFoot : kRFoot;
    k.at[up] = TVector3(0.35f, y, 0.82f), k.at[fore] = TVector3(0.35f, y, 0.46f), k.at[hand] = TVector3(0.36f, y, 0.1f);
    k.at[thigh] = TVector3(-0.52f, y, 0.8f), k.at[shin] = TVector3(-0.5f, y, 0.44f), k.at[foot] = TVector3(-0.52f, y, 0.1f);
  }
  return k;
}

// ---------------------------------------------------------------- poses

// Per bone a rotation: x about the forward axis (a hanging limb moves to
// +y), y about the left axis (+z turns toward +x: upright bones lean
// forward, hanging limbs swing back), z about the up axis (turns left).
struct Pose {
  TVector3 r[kBoneCount];
  TVector3 lift{0, 0, 0};  // pelvis offset from its bind place
  Pose() {
    for (TVector3& v : r) v.Set(0, 0, 0);
  }
};

Pose Blend(const Pose& a, const Pose& b, float t) {
  Pose o;
  for (int i = 0; i < kBoneCount; ++i) o.r[i] = a.r[i] + (b.r[i] - a.r[i]) * t;
  o.lift = a.lift + (b.lift - a.lift) * t;
  return o;
}

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Piecewise blend through poses at the given phases.
Pose Through(const std::vector<std::pair<float, Pose>>& keys, float p) {
  if (p <= keys.front().first) return keys.front().second;
  for (size_t i = 0; i + 1 < keys.size(); ++i)
    if (p <= keys[i + 1].first) {
      float t = (p - keys[i].first) / std::max(keys[i + 1].first - keys[i].first, 1e-4f);
      return Blend(keys[i].second, keys[i + 1].second, Smooth(t));
    }
  return keys.back().second;
}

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
  Pose o = Relaxed(breath);
  o.lift.z = -0.07f + 0.01f * breath;
  o.r[kLThigh].y = -0.35f, o.r[kLShin].y = 0.5f, o.r[kLFoot].y = -0.15f;
  o.r[kRThigh].y = 0.05f, o.r[kRShin].y = 0.35f, o.r[kRFoot].y = -0.4f;
  o.r[kRUpperArm].y = -0.45f, o.r[kRUpperArm].x = -0.2f, o.r[kRForearm].y = -0.9f;
  o.r[kLUpperArm].y = -0.4f, o.r[kLUpperArm].x = 0.35f, o.r[kLForearm].y = -1.2f;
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
  o.lift.z = -0.02f * amp + 0.025f * amp * std::cos(4 * kPi * p);
  return o;
}

Pose SideStep(float p, bool left) {
  Pose o = Stance(0, false);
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
  Pose wind = rest, hit = rest;
  switch (kind) {
    case Swing::kOverhead:
    case Swing::kDouble:
    case Swing::kSmash:
    case Swing::kRaise:
    case Swing::kSpin:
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
  Pose mid = Blend(o, f, 0.6f);
  return Through({{0.0f, o}, {0.25f, f}, {0.45f, mid}, {0.65f, f}, {1.0f, o}}, p);
}

Pose Brandish(float p) {
  Pose o = Stance(0, false), up = o;
  up.r[kRUpperArm] = TVector3(-0.25f, -2.9f, 0);
  up.r[kRForearm].y = -0.2f;
  up.r[kLUpperArm].x = 0.6f;
  up.r[kHead].y = -0.3f;
  Pose shake = up;
  shake.r[kRUpperArm].x = -0.45f;
  up.lift.z = 0.02f;
  return Through({{0.0f, o}, {0.25f, up}, {0.4f, shake}, {0.55f, up}, {0.7f, shake}, {1.0f, o}}, p);
}

// ---------------------------------------------------------------- clips

struct ClipPlan {
  std::string sName;
  int iFrames = 30;
  bool bLoop = false;
  int iKeys = 8;
  // Pose at phase 0..1.
  Pose (*pfn)(float, const std::string&) = nullptr;
};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
bool Starts(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }
bool TwoHanded(const std::string& low) {
  return low.find("pol") != std::string::npos || low.find("_sp") != std::string::npos ||
         low.find("ham3") != std::string::npos || low.find("axe3") != std::string::npos;
}

ClipPlan PlanFor(const std::string& name) {
  ClipPlan c;
  c.sName = name;
  const std::string low = Lower(name);
  auto set = [&](int frames, bool loop, int keys, Pose (*f)(float, const std::string&)) {
    c.iFrames = frames, c.bLoop = loop, c.iKeys = keys, c.pfn = f;
  };
  if (low == "idle")
    set(60, true, 6, [](float p, const std::string&) { return Relaxed(std::sin(2 * kPi * p)); });
  else if (low == "fidle" || Starts(low, "idle_"))
    set(60, true, 6, [](float p, const std::string& n) { return Stance(std::sin(2 * kPi * p), TwoHanded(Lower(n))); });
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
    set(18, false, 6, [](float p, const std::string& n) { return Guard(p, TwoHanded(Lower(n))); });
  else if (low == "prefight1")
    set(45, false, 8, [](float p, const std::string&) { return Flex(p); });
  else if (low == "prefight2")
    set(45, false, 8, [](float p, const std::string&) { return Brandish(p); });
  else if (Starts(low, "kbintro"))
    set(30, false, 5, [](float p, const std::string& n) { return SwingPose(Swing::kRaise, p, TwoHanded(Lower(n))); });
  else if (Starts(low, "killblow"))
    set(36, false, 8, [](float p, const std::string&) { return SwingPose(Swing::kSmash, p, true); });
  else if (Starts(low, "special2"))
    set(36, false, 10, [](float p, const std::string& n) { return SwingPose(Swing::kSpin, p, TwoHanded(Lower(n))); });
  else if (Starts(low, "special1"))
    set(40, false, 10, [](float p, const std::string& n) {
      return SwingPose(Lower(n).find("bow") != std::string::npos ? Swing::kBow : Swing::kDouble, p,
                       TwoHanded(Lower(n)));
    });
  else if (Starts(low, "attack"))
    set(24, false, 8, [](float p, const std::string& n) {
      std::string l = Lower(n);
      Swing s = Swing::kOverhead;
      if (l.find("bow") != std::string::npos)
        s = Swing::kBow;
      else if (l.back() == '2')
        s = Swing::kSweep;
      else if (l.back() == '3' || l.find("pol") != std::string::npos || l.find("dag") != std::string::npos)
        s = Swing::kThrust;
      return SwingPose(s, p, TwoHanded(l));
    });
  else
    set(60, true, 6, [](float p, const std::string&) { return Stance(std::sin(2 * kPi * p), false); });
  return c;
}

TQuaternion Rotation(const TVector3& e) {
  TQuaternion qx, qy, qz, t, out;
  qx.FromAxisAngle(TVector3(1, 0, 0), e.x);
  qy.FromAxisAngle(TVector3(0, 1, 0), e.y);
  qz.FromAxisAngle(TVector3(0, 0, 1), e.z);
  MultiplyQuaternions(t, qy, qx);
  MultiplyQuaternions(out, qz, t);
  return out;
}

void AddClips(const std::vector<std::string>& names, bool fourLegs, MeshDescription& d) {
  d.vTracks.assign(kBoneCount, KeyTrack());
  for (int b = 0; b < kBoneCount; ++b) {
    d.vTracks[size_t(b)].SetName(kBoneNames[b]);
    d.vTracks[size_t(b)].fFrameTime = 1.0f;  // track time counts frames
  }
  int cursor = 0;
  for (const std::string& name : names) {
    ClipPlan plan = PlanFor(name);
    const int n = plan.iFrames;
    // A loop ends on its first pose one frame past its span, so that the
    // wrap is seamless; a clamped clip holds its last frame.
    const float span = plan.bLoop ? float(n) : float(n - 1);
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
        if (b == kPelvis) t.vPositionKeys.push_back(PositionKey{time, 0, pose.lift});
      }
    }
    d.vClips.push_back(AnimationClip::Make(name.c_str(), AnimationClip::kKeyTrackRange,
                                           plan.bLoop ? AnimationClip::kLoop : AnimationClip::kClamp, cursor, n,
                                           kFps, float(n) / kFps, -1));
    cursor += n + 2;
  }
  for (KeyTrack& t : d.vTracks) t.RecomputeSpans();
}

// ---------------------------------------------------------------- body

void AddBody(CMeshBuilder& m, const Skeleton& k, const Style& st, FighterKind kind) {
  const float w = st.fBulk, h = st.fHeight;
  auto limb = [&](Bone b, Bone end, float ra, float rb, float over) {
    TVector3 a = k.at[b], e = k.at[end];
    TVector3 dir = e - a;
    m.SetBone(b);
    m.Tube(a - dir * over, e + dir * over, ra, rb, 8);
  };
  m.SetColour(0xffffffff);
  // Legs and feet.
  m.SetTexture(kSkin);
  limb(kLThigh, kLShin, 0.085f * w, 0.062f * w, 0.08f);
  limb(kRThigh, kRShin, 0.085f * w, 0.062f * w, 0.08f);
  limb(kLShin, kLFoot, 0.062f * w, 0.045f * w, 0.06f);
  limb(kRShin, kRFoot, 0.062f * w, 0.045f * w, 0.06f);
  m.SetTexture(kLeather);
  for (Bone f : {kLFoot, kRFoot}) {
    m.SetBone(f);
    TVector3 a = k.at[f];
    m.Box(TVector3(a.x - 0.06f, a.y - 0.05f * w, 0.0f), TVector3(a.x + 0.17f * h, a.y + 0.05f * w, a.z + 0.03f));
  }
  // Hips, belly, chest.
  m.SetTexture(kCloth);
  m.SetBone(kPelvis);
  m.Ellipsoid(k.at[kPelvis] + TVector3(0, 0, -0.02f), TVector3(0.13f * w, 0.17f * w, 0.12f * h), 5, 10);
  // A kilt over the hips: flares down to mid-thigh.
  m.Tube(k.at[kPelvis] + TVector3(0, 0, 0.02f), k.at[kPelvis] + TVector3(0.01f, 0, -0.32f * h), 0.13f * w,
         0.19f * w, 10, 1.25f);
  m.SetTexture(kSkin);
  m.SetBone(kSpine);
  m.Tube(k.at[kSpine] - TVector3(0, 0, 0.08f), k.at[kChest], 0.11f * w, 0.125f * w, 10, 1.35f);
  m.SetBone(kChest);
  m.Tube(k.at[kChest] - TVector3(0, 0, 0.02f), k.at[kNeck] - TVector3(0, 0, 0.02f), 0.125f * w, 0.12f * w, 10,
         1.6f);
  m.Ellipsoid(k.at[kLUpperArm] + TVector3(0, -0.02f, 0.0f), TVector3(0.07f * w, 0.07f * w, 0.06f * w), 4, 8);
  m.Ellipsoid(k.at[kRUpperArm] + TVector3(0, 0.02f, 0.0f), TVector3(0.07f * w, 0.07f * w, 0.06f * w), 4, 8);
  // Arms and hands.
  limb(kLUpperArm, kLForearm, 0.058f * w, 0.047f * w, 0.06f);
  limb(kRUpperArm, kRForearm, 0.058f * w, 0.047f * w, 0.06f);
  limb(kLForearm, kLHand, 0.047f * w, 0.036f * w, 0.06f);
  limb(kRForearm, kRHand, 0.047f * w, 0.036f * w, 0.06f);
  for (Bone hb : {kLHand, kRHand}) {
    m.SetBone(hb);
    TVector3 a = k.at[hb];
    m.Box(a + TVector3(-0.035f, -0.03f, -0.12f), a + TVector3(0.055f, 0.03f, 0.0f));
  }
  // Neck and head.
  m.SetBone(kNeck);
  m.Tube(k.at[kNeck] - TVector3(0, 0, 0.04f), k.at[kHead] + TVector3(0, 0, 0.04f), 0.05f * w, 0.048f * w, 8);
  m.SetBone(kHead);
  TVector3 hc = k.at[kHead] + TVector3(0.01f, 0, 0.12f * h);
  m.Ellipsoid(hc, TVector3(0.105f, 0.092f, 0.125f) * h, 7, 12);
  m.Wedge(hc + TVector3(0.09f, 0, 0.02f), hc + TVector3(0.09f, 0, -0.04f), hc + TVector3(0.13f, 0, -0.035f), 0.015f);
  m.SetTexture(kHair);
  switch (kind) {
    case FighterKind::kRaven:
      // A long tail of hair down the back.
      m.Tube(hc + TVector3(-0.09f, 0, 0.02f), hc + TVector3(-0.13f, 0, -0.3f), 0.04f, 0.02f, 6);
      break;
    case FighterKind::kBarbarian:
      m.Ellipsoid(hc + TVector3(0.06f, 0, -0.1f), TVector3(0.06f, 0.075f, 0.08f), 4, 8);
      break;
    case FighterKind::kAnimalMan:
      m.Wedge(hc + TVector3(-0.02f, 0.06f, 0.1f), hc + TVector3(-0.05f, 0.07f, 0.1f), hc + TVector3(-0.04f, 0.09f, 0.2f),
              0.01f);
      m.Wedge(hc + TVector3(-0.05f, -0.07f, 0.1f), hc + TVector3(-0.02f, -0.06f, 0.1f),
              hc + TVector3(-0.04f, -0.09f, 0.2f), 0.01f);
      m.Ellipsoid(hc + TVector3(0.1f, 0, -0.04f), TVector3(0.06f, 0.05f, 0.045f), 4, 8);
      m.SetBone(kPelvis);
      m.Tube(k.at[kPelvis] + TVector3(-0.12f, 0, 0), k.at[kPelvis] + TVector3(-0.45f, 0, -0.35f), 0.035f, 0.015f, 6);
      break;
    case FighterKind::kLionGuy:
      m.Ellipsoid(hc + TVector3(-0.03f, 0, -0.01f), TVector3(0.14f, 0.16f, 0.17f) * h, 5, 10);
      m.SetBone(kPelvis);
      m.Tube(k.at[kPelvis] + TVector3(-0.12f, 0, 0), k.at[kPelvis] + TVector3(-0.5f, 0, -0.55f), 0.025f, 0.015f, 6);
      m.Ellipsoid(k.at[kPelvis] + TVector3(-0.5f, 0, -0.58f), TVector3(0.05f, 0.05f, 0.06f), 3, 6);
      break;
    case FighterKind::kMinotaur:
      // A bull's muzzle and two horns sweeping out and up.
      m.Ellipsoid(hc + TVector3(0.1f, 0, -0.05f), TVector3(0.08f, 0.07f, 0.06f) * h, 4, 8);
      m.SetTexture(kWood);
      m.Tube(hc + TVector3(0, 0.08f, 0.08f), hc + TVector3(0.05f, 0.3f, 0.22f), 0.035f, 0.008f, 6);
      m.Tube(hc + TVector3(0, -0.08f, 0.08f), hc + TVector3(0.05f, -0.3f, 0.22f), 0.035f, 0.008f, 6);
      break;
    case FighterKind::kSenator:
      // A toga draped from the left shoulder down past the knees.
      m.SetTexture(kCloth);
      m.SetBone(kChest);
      m.Tube(k.at[kNeck] + TVector3(0, 0.05f, -0.05f), k.at[kSpine] + TVector3(0, -0.05f, -0.1f), 0.15f * w,
             0.16f * w, 10, 1.5f);
      m.SetBone(kPelvis);
      m.Tube(k.at[kPelvis], k.at[kPelvis] + TVector3(0.02f, 0, -0.55f * h), 0.19f * w, 0.23f * w, 12, 1.2f);
      break;
    case FighterKind::kTamsk:
    case FighterKind::kWendo:
    case FighterKind::kWendoFriend:
      m.Ellipsoid(hc + TVector3(-0.01f, 0, 0.03f), TVector3(0.108f, 0.096f, 0.12f) * h, 4, 10, true);
      break;
    case FighterKind::kLion:  // has a body of its own
      break;
  }
}

void AddLionBody(CMeshBuilder& m, const Skeleton& k) {
  m.SetColour(0xffffffff);
  m.SetTexture(kSkin);
  m.SetBone(kPelvis);
  m.Ellipsoid(k.at[kPelvis] + TVector3(0.05f, 0, 0), TVector3(0.25f, 0.19f, 0.2f), 5, 10);
  m.SetBone(kSpine);
  m.Tube(k.at[kPelvis] + TVector3(0.1f, 0, 0), k.at[kChest], 0.19f, 0.21f, 10, 1.0f, -1, TVector3(0, 1, 0));
  m.SetBone(kChest);
  m.Ellipsoid(k.at[kChest] + TVector3(0.05f, 0, -0.02f), TVector3(0.27f, 0.21f, 0.24f), 5, 10);
  m.SetBone(kNeck);
  m.Tube(k.at[kNeck] - TVector3(0.1f, 0, 0.05f), k.at[kHead], 0.12f, 0.1f, 8);
  m.SetBone(kHead);
  TVector3 hc = k.at[kHead] + TVector3(0.08f, 0, 0.02f);
  m.Ellipsoid(hc, TVector3(0.15f, 0.12f, 0.12f), 6, 10);
  m.Ellipsoid(hc + TVector3(0.14f, 0, -0.04f), TVector3(0.08f, 0.07f, 0.06f), 4, 8);
  for (float y : {0.08f, -0.08f}) m.Ellipsoid(hc + TVector3(-0.04f, y, 0.1f), TVector3(0.03f, 0.02f, 0.04f), 3, 6);
  m.SetTexture(kHair);
  m.Ellipsoid(hc + TVector3(-0.1f, 0, -0.02f), TVector3(0.16f, 0.22f, 0.24f), 5, 10);
  auto leg = [&](Bone a, Bone b, float ra, float rb) {
    m.SetBone(a);
    TVector3 d = k.at[b] - k.at[a];
    m.Tube(k.at[a] - d * 0.1f, k.at[b] + d * 0.08f, ra, rb, 8);
  };
  m.SetTexture(kSkin);
  leg(kLUpperArm, kLForearm, 0.08f, 0.06f), leg(kLForearm, kLHand, 0.06f, 0.05f);
  leg(kRUpperArm, kRForearm, 0.08f, 0.06f), leg(kRForearm, kRHand, 0.06f, 0.05f);
  leg(kLThigh, kLShin, 0.1f, 0.065f), leg(kLShin, kLFoot, 0.06f, 0.05f);
  leg(kRThigh, kRShin, 0.1f, 0.065f), leg(kRShin, kRFoot, 0.06f, 0.05f);
  for (Bone paw : {kLHand, kRHand, kLFoot, kRFoot}) {
    m.SetBone(paw);
    TVector3 a = k.at[paw];
    m.Box(TVector3(a.x - 0.05f, a.y - 0.05f, 0.0f), TVector3(a.x + 0.09f, a.y + 0.05f, a.z + 0.02f));
  }
  m.SetBone(kPelvis);
  m.Tube(k.at[kPelvis] + TVector3(-0.22f, 0, 0.05f), k.at[kPelvis] + TVector3(-0.7f, 0, -0.35f), 0.03f, 0.018f, 6);
  m.SetTexture(kHair);
  m.Ellipsoid(k.at[kPelvis] + TVector3(-0.72f, 0, -0.38f), TVector3(0.05f, 0.05f, 0.06f), 3, 6);
}

// ---------------------------------------------------------------- equipment

struct Node {
  std::string sName;
  Bone bone;
  void (*pfn)(CMeshBuilder&, const Skeleton&, int variant);
  int iVariant;
};

// Weapons are modelled in the hand's frame: the grip lies in the fist and
// the weapon points forward (+x) out of it.
const TVector3 kGrip(0.015f, 0, -0.075f);

void Marker(MeshDescription& d, const char* text, const TVector3& at) { d.AddMarker(text, at); }

void Blade(CMeshBuilder& m, float from, float length, float width) {
  TVector3 base = kGrip + TVector3(from, 0, 0);
  TVector3 mid = base + TVector3(length * 0.85f, 0, 0), tip = base + TVector3(length, 0, 0);
  m.Wedge(base + TVector3(0, 0, width * 0.5f), base - TVector3(0, 0, width * 0.5f), mid - TVector3(0, 0, width * 0.5f),
          0.008f);
  m.Wedge(base + TVector3(0, 0, width * 0.5f), mid - TVector3(0, 0, width * 0.5f), mid + TVector3(0, 0, width * 0.5f),
          0.008f);
  m.Wedge(mid + TVector3(0, 0, width * 0.5f), mid - TVector3(0, 0, width * 0.5f), tip, 0.006f);
}

void Handle(CMeshBuilder& m, float back, float front, float r) {
  m.SetTexture(kWood);
  m.Tube(kGrip - TVector3(back, 0, 0), kGrip + TVector3(front, 0, 0), r, r, 6);
}

void Knife(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.05f, 0.04f, 0.016f);
  m.SetTexture(kMetal);
  m.Box(kGrip + TVector3(0.04f, -0.012f, -0.035f), kGrip + TVector3(0.055f, 0.012f, 0.035f));
  Blade(m, 0.055f, 0.2f + 0.05f * float(v), 0.035f + 0.005f * float(v));
}

void Sword(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.07f, 0.06f, 0.017f);
  m.SetTexture(kMetal);
  m.Box(kGrip + TVector3(0.06f, -0.015f, -0.1f), kGrip + TVector3(0.08f, 0.015f, 0.1f));
  m.Ellipsoid(kGrip - TVector3(0.08f, 0, 0), TVector3(0.02f, 0.02f, 0.02f), 3, 6);
  Blade(m, 0.08f, 0.7f + 0.1f * float(v), 0.055f + 0.01f * float(v));
}

void Mace(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.1f, 0.45f, 0.02f);
  m.SetTexture(kMetal);
  TVector3 head = kGrip + TVector3(0.5f, 0, 0);
  float r = 0.065f + 0.012f * float(v);
  m.Ellipsoid(head, TVector3(r, r, r), 5, 8);
  if (v >= 1)
    for (int i = 0; i < 6; ++i) {
      static const TVector3 kDirs[6] = {{1, 0, 0}, {-0.3f, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
      if (i == 1) continue;
      m.Tube(head + kDirs[i] * (r * 0.8f), head + kDirs[i] * (r * 1.6f), 0.015f, 0.002f, 4);
    }
}

void Hammer(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.12f, 0.55f + 0.1f * float(v), 0.02f);
  m.SetTexture(kMetal);
  TVector3 head = kGrip + TVector3(0.6f + 0.1f * float(v), 0, 0);
  float s = 0.07f + 0.025f * float(v);
  m.Box(head + TVector3(-s * 0.7f, -s * 0.7f, -s * 1.4f), head + TVector3(s * 0.7f, s * 0.7f, s * 1.4f));
}

void Axe(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.12f, 0.55f + 0.12f * float(v), 0.02f);
  m.SetTexture(kMetal);
  TVector3 head = kGrip + TVector3(0.55f + 0.12f * float(v), 0, 0);
  float s = 0.12f + 0.04f * float(v);
  m.Wedge(head + TVector3(-0.05f, 0, 0), head + TVector3(0.05f, 0, 0), head + TVector3(-0.02f, 0, -s), 0.01f);
  m.Wedge(head + TVector3(-0.02f, 0, -s), head + TVector3(0.05f, 0, 0), head + TVector3(0.08f, 0, -s * 0.9f), 0.008f);
  if (v == 2) {
    m.Wedge(head + TVector3(0.05f, 0, 0), head + TVector3(-0.05f, 0, 0), head + TVector3(-0.02f, 0, s), 0.01f);
    m.Wedge(head + TVector3(0.05f, 0, 0), head + TVector3(-0.02f, 0, s), head + TVector3(0.08f, 0, s * 0.9f), 0.008f);
  }
}

void Spear(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.7f, 1.1f, 0.018f);
  m.SetTexture(kMetal);
  TVector3 end = kGrip + TVector3(1.1f, 0, 0);
  if (v == 2) {
    for (float z : {-0.07f, 0.0f, 0.07f}) m.Tube(end + TVector3(0, 0, z), end + TVector3(0.25f, 0, z), 0.01f, 0.002f, 4);
    m.Box(end + TVector3(-0.01f, -0.01f, -0.08f), end + TVector3(0.02f, 0.01f, 0.08f));
  } else {
    m.Wedge(end + TVector3(0, 0, 0.035f + 0.02f * float(v)), end - TVector3(0, 0, 0.035f + 0.02f * float(v)),
            end + TVector3(0.25f + 0.1f * float(v), 0, 0), 0.01f);
  }
}

void Bow(CMeshBuilder& m, const Skeleton&, int v) {
  // Held upright in the left fist; the limbs curve away from the archer.
  m.SetTexture(kWood);
  float len = 0.55f + 0.08f * float(v);
  const int segs = 6;
  TVector3 prev;
  for (int i = 0; i <= segs; ++i) {
    float t = float(i) / float(segs) * 2.0f - 1.0f;
    TVector3 p = kGrip + TVector3(0.06f * (1.0f - t * t) + 0.02f, 0, t * len);
    if (i > 0) m.Tube(prev, p, 0.014f, 0.014f, 5, 1.0f, -1, TVector3(1, 0, 0));
    prev = p;
  }
  m.SetTexture(kLeather);
  m.Tube(kGrip + TVector3(0.02f, 0, -len), kGrip + TVector3(0.02f, 0, len), 0.003f, 0.003f, 3, 1.0f, -1,
         TVector3(1, 0, 0));
}

// The arrow on the string, in the drawing hand: shown with the bows that
// shoot arrows.
void NockedArrow(CMeshBuilder& m, const Skeleton&, int) {
  m.SetTexture(kWood);
  m.Tube(kGrip - TVector3(0.05f, 0, 0), kGrip + TVector3(0.6f, 0, 0), 0.006f, 0.006f, 4);
  m.SetTexture(kMetal);
  m.Tube(kGrip + TVector3(0.6f, 0, 0), kGrip + TVector3(0.68f, 0, 0), 0.016f, 0.001f, 4);
}

void ShieldPiece(CMeshBuilder& m, const Skeleton&, int v) {
  TVector3 c(0.0f, 0.075f, -0.15f);
  m.SetTexture(v % 2 ? kWood : kMetal);
  switch (v) {
    case 0:
      m.Tube(c - TVector3(0, 0.01f, 0), c + TVector3(0, 0.025f, 0), 0.28f, 0.28f, 14);
      break;
    case 1:
      m.Tube(c - TVector3(0, 0.01f, 0), c + TVector3(0, 0.03f, 0), 0.36f, 0.36f, 16);
      m.SetTexture(kMetal);
      m.Ellipsoid(c + TVector3(0, 0.03f, 0), TVector3(0.08f, 0.06f, 0.08f), 4, 8);
      break;
    case 2:
      m.Box(c + TVector3(-0.3f, -0.01f, -0.4f), c + TVector3(0.3f, 0.03f, 0.4f));
      break;
    default:
      m.Tube(c - TVector3(0, 0.01f, 0), c + TVector3(0, 0.035f, 0), 0.34f, 0.34f, 16, 1.5f, -1, TVector3(0, 0, 1));
      m.SetTexture(kMetal);
      m.Box(c + TVector3(-0.04f, 0.03f, -0.45f), c + TVector3(0.04f, 0.05f, 0.45f));
      break;
  }
}

TVector3 HeadCentre(const Skeleton& k) { return TVector3(0.01f, 0, 0.12f * (k.at[kNeck].z / 1.62f)); }

void Hair(CMeshBuilder& m, const Skeleton& k, int) {
  m.SetTexture(kHair);
  float s = k.at[kNeck].z / 1.62f;
  m.Ellipsoid(HeadCentre(k) + TVector3(-0.01f, 0, 0.02f), TVector3(0.112f, 0.1f, 0.125f) * s, 4, 10, true);
}

void Helmet(CMeshBuilder& m, const Skeleton& k, int v) {
  m.SetTexture(kMetal);
  float s = k.at[kNeck].z / 1.62f;
  TVector3 c = HeadCentre(k) + TVector3(-0.005f, 0, 0.0f);
  m.Ellipsoid(c, TVector3(0.122f, 0.11f, 0.14f) * s, 5, 12, true);
  m.Tube(c - TVector3(0, 0, 0.015f), c + TVector3(0, 0, 0.015f), 0.125f * s, 0.125f * s, 12, 0.9f);
  if (v >= 1) {
    m.Box(c + TVector3(0.115f, -0.012f, -0.1f), c + TVector3(0.13f, 0.012f, 0.02f));
    m.SetTexture(kCloth);
    m.Box(c + TVector3(-0.12f, -0.015f, 0.1f), c + TVector3(0.1f, 0.015f, 0.2f));
  }
  if (v >= 2) {
    m.SetTexture(kMetal);
    m.Box(c + TVector3(-0.02f, 0.09f, -0.14f), c + TVector3(0.1f, 0.11f, 0.0f));
    m.Box(c + TVector3(-0.02f, -0.11f, -0.14f), c + TVector3(0.1f, -0.09f, 0.0f));
  }
}

void Bracer(CMeshBuilder& m, const Skeleton& k, int v) {
  // v: 0 none (a cloth wrap), 1..3 leather to plate; odd tens pick the side.
  bool right = v >= 10;
  int look = v % 10;
  Bone b = right ? kRForearm : kLForearm;
  float len = k.at[b].z - k.at[b == kRForearm ? kRHand : kLHand].z;
  m.SetTexture(look == 0 ? kCloth : look == 1 ? kLeather : kMetal);
  float r = look == 0 ? 0.043f : 0.05f + 0.005f * float(look);
  float from = look == 0 ? 0.75f : 0.2f;
  m.Tube(TVector3(0, 0, -len * from), TVector3(0, 0, -len * 0.95f), r, r * 0.85f, 8);
}

void Greave(CMeshBuilder& m, const Skeleton& k, int v) {
  bool right = v >= 10;
  int look = v % 10;
  Bone b = right ? kRShin : kLShin;
  float len = k.at[b].z - k.at[b == kRShin ? kRFoot : kLFoot].z;
  m.SetTexture(look == 0 ? kLeather : look == 1 ? kLeather : kMetal);
  float r = look == 0 ? 0.05f : 0.068f + 0.006f * float(look);
  float from = look == 0 ? 0.85f : 0.1f;
  m.Tube(TVector3(0, 0, -len * from), TVector3(0, 0, -len * 0.98f), r, r * 0.85f, 8);
  if (look == 3) m.Ellipsoid(TVector3(0.03f, 0, 0), TVector3(0.05f, 0.06f, 0.06f), 3, 8);
}

void NeckPiece(CMeshBuilder& m, const Skeleton& k, int v) {
  m.SetTexture(v == 1 ? kLeather : kMetal);
  TVector3 base = TVector3(0, 0, k.at[kNeck].z - k.at[kChest].z - 0.03f);
  float r = 0.09f + 0.015f * float(v);
  m.Tube(base, base + TVector3(0, 0, 0.03f + 0.02f * float(v)), r * 1.2f, r, 12, 1.2f);
}

void BreastPlate(CMeshBuilder& m, const Skeleton& k, int) {
  m.SetTexture(kMetal);
  float top = k.at[kNeck].z - k.at[kChest].z;
  float w = (k.at[kLUpperArm].y / 0.21f);
  m.Tube(TVector3(0.005f, 0, -0.2f), TVector3(0.005f, 0, top - 0.03f), 0.125f * w, 0.135f * w, 12, 1.6f);
}

std::vector<Node> EquipmentNodes() {
  std::vector<Node> n;
  const char* const kFamilies[7] = {"K", "S", "M", "H", "A", "Sp", "R"};
  void (*const kWeapons[7])(CMeshBuilder&, const Skeleton&, int) = {Knife, Sword, Mace, Hammer, Axe, Spear, Bow};
  for (int f = 0; f < 7; ++f)
    for (int v = 0; v < 3; ++v)
      n.push_back({std::string("JOINT_") + kFamilies[f] + char('1' + v), f == 6 ? kLHand : kRHand, kWeapons[f], v});
  n.push_back({"JOINT_ARROW", kRHand, NockedArrow, 0});
  for (int v = 0; v < 4; ++v) n.push_back({std::string("JOINT_Shield_") + char('A' + v), kLForearm, ShieldPiece, v});
  n.push_back({"JOINT_HEAD", kHead, Hair, 0});
  for (int v = 0; v < 3; ++v) n.push_back({std::string("JOINT_Helmet_") + char('A' + v), kHead, Helmet, v});
  const char* const kLooks[4] = {"NONE", "A", "B", "C"};
  for (int v = 0; v < 4; ++v) {
    n.push_back({std::string("JOINT_Arm_") + kLooks[v] + "_L", kLForearm, Bracer, v});
    n.push_back({std::string("JOINT_Arm_") + kLooks[v] + "_R", kRForearm, Bracer, 10 + v});
    n.push_back({std::string("JOINT_Leg_") + kLooks[v] + "_L", kLShin, Greave, v});
    n.push_back({std::string("JOINT_Leg_") + kLooks[v] + "_R", kRShin, Greave, 10 + v});
  }
  for (int v = 1; v < 4; ++v) n.push_back({std::string("JOINT_Neck_") + kLooks[v], kChest, NeckPiece, v});
  n.push_back({"JOINT_BODY_V2", kChest, BreastPlate, 0});
  return n;
}

// Trail points along the striking part of a weapon: base and tip.
void AddTrailMarkers(MeshDescription& d, const std::string& name) {
  float from = 0.1f, to = 0.0f;
  if (name.compare(0, 7, "JOINT_K") == 0) to = 0.3f;
  if (name.compare(0, 7, "JOINT_S") == 0 && name.compare(0, 8, "JOINT_Sh") != 0 && name.compare(0, 8, "JOINT_Sp") != 0)
    from = 0.15f, to = 0.95f;
  if (name.compare(0, 7, "JOINT_M") == 0) from = 0.4f, to = 0.58f;
  if (name.compare(0, 7, "JOINT_H") == 0 && name.size() == 8) from = 0.55f, to = 0.8f;
  if (name.compare(0, 7, "JOINT_A") == 0 && name.size() == 8) from = 0.5f, to = 0.85f;
  if (name.compare(0, 8, "JOINT_Sp") == 0) from = 0.9f, to = 1.4f;
  if (to <= 0.0f) return;
  Marker(d, "string,LSeg=0", kGrip + TVector3(from, 0, 0));
  Marker(d, "string,LSeg=01", kGrip + TVector3(to, 0, 0));
}

void AttachmentAttribute(MeshDescription& d, Bone b) {
  // A child hangs from the bone its attribute names (64-byte name record).
  MeshDescription::Attribute a;
  a.iType = 0;
  a.vData.assign(64, 0);
  std::memcpy(a.vData.data(), kBoneNames[b], std::strlen(kBoneNames[b]));
  a.iBone = b;
  d.vAttributes.push_back(std::move(a));
}

void AddBoneMarker(MeshDescription& d, const char* text, Bone b, const TVector3& local) {
  d.AddMarker(text, local);
  d.vAttributes.back().iBone = b;
}

}  // namespace

bool BuildWeaponPickup(const std::string& appearance, MeshDescription& d) {
  const std::string low = Lower(appearance);
  if (low.size() < 2) return false;
  const std::string family = low.substr(0, low.size() - 1);
  const int v = low.back() - '1';
  if (v < 0 || v > 2) return false;
  static const char* const kFamilies[7] = {"k", "s", "m", "h", "a", "sp", "r"};
  void (*const kWeapons[7])(CMeshBuilder&, const Skeleton&, int) = {Knife, Sword, Mace, Hammer, Axe, Spear, Bow};
  int f = -1;
  for (int i = 0; i < 7; ++i)
    if (family == kFamilies[i]) f = i;
  if (f < 0) return false;
  d = MeshDescription();
  d.sName = appearance;
  Style st;
  d.vTextures.push_back(MakeTexture("skin", 8, Pattern::kNoise, st.uSkin, st.uSkin, 0.1f, 1));
  d.vTextures.push_back(MakeTexture("cloth", 8, Pattern::kNoise, st.uCloth, st.uCloth, 0.1f, 2));
  d.vTextures.push_back(MakeTexture("hair", 8, Pattern::kNoise, st.uHair, st.uHair, 0.1f, 3));
  d.vTextures.push_back(MakeTexture("metal", 32, Pattern::kNoise, 0xffc8c8d0, 0xff707078, 0.25f, 4));
  d.vTextures.push_back(MakeTexture("wood", 32, Pattern::kPlanks, 0xff7a5230, 0xff4a3018, 0.3f, 5));
  d.vTextures.push_back(MakeTexture("leather", 16, Pattern::kNoise, 0xff5a3a20, 0xff3a2410, 0.3f, 6));
  // Built in the hand's frame, then laid flat on the ground: the weapon's
  // long axis stays along x, its width turns from z to y.
  MeshDescription piece;
  piece.vTextures = d.vTextures;
  CMeshBuilder m(piece);
  Skeleton k = MakeSkeleton(st);
  kWeapons[f](m, k, v);
  d.vUvs = piece.vUvs;
  d.vFaces = piece.vFaces;
  for (const TVector3& p : piece.vPositions) d.vPositions.push_back(TVector3(p.x - kGrip.x, p.z - kGrip.z, 0.05f + p.y));
  // Lying flat flips the handedness of the turn: keep faces outward.
  for (MeshDescription::Face& face : d.vFaces) {
    std::swap(face.v[1], face.v[2]);
    std::swap(face.uv[1], face.uv[2]);
  }
  return true;
}

const std::vector<std::string>& BaseFighterClips() {
  static const std::vector<std::string> kClips = {
      "Idle",      "Fidle",     "Fwalk", "FwalkB", "FstepL", "FstepR", "Run", "Hit", "PreFight1", "PreFight2",
      "Death",     "KBDIn",     "KBDIn_a", "KBDIn_f", "KBDIn_h", "KBDIn_k", "KBDIn_m", "KBDIn_r", "KBDIn_s",
      "KBDIn_sp"};
  return kClips;
}

std::vector<std::string> FighterEquipmentNodes() {
  std::vector<std::string> out;
  for (const Node& n : EquipmentNodes()) out.push_back(n.sName);
  return out;
}

bool BuildFighter(FighterKind kind, const std::string& name, const std::vector<std::string>& tableClips,
                  MeshDescription& d) {
  d = MeshDescription();
  d.sName = name;
  const Style st = StyleOf(kind);
  const bool lion = kind == FighterKind::kLion;
  const Skeleton k = lion ? MakeLionSkeleton() : MakeSkeleton(st);
  uint32_t seed = uint32_t(kind) * 17 + 3;
  d.vTextures.push_back(MakeTexture("skin", 32, Pattern::kNoise, st.uSkin, st.bFur ? st.uHair : st.uSkin,
                                    st.bFur ? 0.6f : 0.15f, seed));
  d.vTextures.push_back(MakeTexture("cloth", 32, Pattern::kStripes, st.uCloth, st.uAccent, 0.3f, seed + 1));
  d.vTextures.push_back(MakeTexture("hair", 32, Pattern::kNoise, st.uHair, 0xff000000, 0.5f, seed + 2));
  d.vTextures.push_back(MakeTexture("metal", 32, Pattern::kNoise, 0xffb8b8c0, 0xff707078, 0.25f, seed + 3));
  d.vTextures.push_back(MakeTexture("wood", 32, Pattern::kPlanks, 0xff7a5230, 0xff4a3018, 0.3f, seed + 4));
  d.vTextures.push_back(MakeTexture("leather", 32, Pattern::kNoise, 0xff5a3a20, 0xff3a2410, 0.3f, seed + 5));

  for (int b = 0; b < kBoneCount; ++b) {
    SkinBone bone;
    std::strncpy(bone.szName, kBoneNames[b], SkinBone::kNameSize - 1);
    bone.iParent = kParents[b];
    bone.bindLocal.origin = b == 0 ? k.at[b] : k.at[b] - k.at[kParents[b]];
    d.vBones.push_back(bone);
  }
  CMeshBuilder m(d);
  if (lion)
    AddLionBody(m, k);
  else
    AddBody(m, k, st, kind);
  m.FinishSkinNormals();

  // Hit points, ordered head to feet; the reactions are indexed by value.
  AddBoneMarker(d, "string,hp=0", kHead, TVector3(0.02f, 0, 0.12f));
  AddBoneMarker(d, "string,hp=1", kChest, TVector3(0.1f, 0, 0.1f));
  AddBoneMarker(d, "string,hp=2", kSpine, TVector3(0.1f, 0, 0.0f));
  AddBoneMarker(d, "string,hp=3", kLUpperArm, TVector3(0, 0.03f, -0.15f));
  AddBoneMarker(d, "string,hp=4", kRUpperArm, TVector3(0, -0.03f, -0.15f));
  AddBoneMarker(d, "string,hp=5", kLThigh, TVector3(0.05f, 0, -0.3f));
  AddBoneMarker(d, "string,hp=6", kRThigh, TVector3(0.05f, 0, -0.3f));
  AddBoneMarker(d, "string,pointer", kHead, TVector3(0, 0, 0.42f));
  // The eye (type 102) rides the head looking forward; the death view
  // (type 103) hangs behind and above the body looking down at it.
  MeshDescription::Attribute eye;
  eye.iType = 102;
  eye.iBone = kHead;
  eye.transform.origin = TVector3(0.1f, 0, 0.14f * st.fHeight);
  d.vAttributes.push_back(eye);
  MeshDescription::Attribute view;
  view.iType = 103;
  view.transform.origin = TVector3(-2.5f, 0, 2.2f * st.fHeight);
  view.transform.LookAt(TVector3(0, 0, 0.9f * st.fHeight), true);
  d.vAttributes.push_back(view);

  std::vector<std::string> clips = BaseFighterClips();
  for (const std::string& c : tableClips) {
    bool have = false;
    for (const std::string& e : clips)
      if (Lower(e) == Lower(c)) have = true;
    if (!have) clips.push_back(c);
  }
  AddClips(clips, kind == FighterKind::kLion, d);

  if (lion) {
    // The collar, where the chain from the post is fastened.
    AddBoneMarker(d, "string,chain", kNeck, TVector3(0.05f, 0, 0.02f));
    return true;
  }
  for (const Node& n : EquipmentNodes()) {
    uint32_t attach = uint32_t(d.vAttributes.size());
    AttachmentAttribute(d, n.bone);
    MeshDescription child;
    child.sName = n.sName;
    CMeshBuilder cm(child);
    n.pfn(cm, k, n.iVariant);
    AddTrailMarkers(child, n.sName);
    d.vChildren.push_back(std::move(child));
    d.vChildAttachment.push_back(attach);
  }
  return true;
}

}  // namespace gendata
