#include "tools/gendata/Arena.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "scene/light/Light.h"
#include "tools/gendata/Builder.h"
#include "tools/gendata/Textures.h"

namespace gendata {

namespace {

constexpr float kPi = 3.14159265f;
enum Slot { kSand, kStone, kWood, kCloth, kSlotCount };

// Game types with a layout of their own.
constexpr int kPedestalGame = 9;
constexpr int kSwitchGame = 3;
constexpr int kSwitchTeam = 9;
constexpr int kGateCount = 7;
constexpr int kSenatorTeamAI = 2;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(out, v);
}

// Facing the arena's centre from p, upright.
TTransform Facing(const TVector3& p, const TVector3& target) {
  TTransform t = TTransform::Identity();
  t.origin = p;
  TVector3 flat(target.x, target.y, p.z);
  if ((flat - p).LengthSquared() > 1e-6f) t.LookAt(flat, true);
  return t;
}

void AddLight(MeshDescription& d, int32_t type, const TVector3& colour, const TTransform& at) {
  LightDesc l;
  l.iType = type;
  l.uFlags = lightflag::kOn | lightflag::kStatic;
  l.afColour[0] = colour.x, l.afColour[1] = colour.y, l.afColour[2] = colour.z;
  l.transform = at;
  l.box = TAabb(TVector3(-5000, -5000, -5000), TVector3(5000, 5000, 5000));
  l.fPriority = 1.0f;
  MeshDescription::Attribute a;
  a.transform = at;
  a.iType = meshattr::kLight;
  a.vData.resize(LightDesc::kSize);
  l.Write(a.vData.data());
  d.vAttributes.push_back(std::move(a));
}

// A body is placed with its feet at its start and falls from there: a start
// on the ground would leave it sunk into the pad drawn under the start,
// where every step it tries meets the pad at once and it never moves.
constexpr float kStartLift = 0.1f;

void AddStart(MeshDescription& d, uint32_t team, const TVector3& ground) {
  const TVector3 at = ground + TVector3(0, 0, kStartLift);
  MeshDescription::Attribute a;
  a.transform = Facing(at, TVector3(0, 0, at.z));
  a.iType = 1001;
  PutU32(a.vData, team);
  d.vAttributes.push_back(std::move(a));
}

// Start markers of teams [1, teams), each a cluster of places on its own
// bearing; with centreTeam0 also team 0 (no side) in the middle, its first
// place the arena's centre, where the observer camera looks.
void AddStartRing(MeshDescription& d, int teams, int perTeam, float radius, float z, bool centreTeam0) {
  for (int k = 0; centreTeam0 && k < perTeam; ++k) {
    float a = 2.0f * kPi * float(k) / float(perTeam);
    float r = k == 0 ? 0.0f : 2.5f;
    AddStart(d, 0, TVector3(r * std::cos(a), r * std::sin(a), z));
  }
  for (int t = 1; t < teams; ++t) {
    float bearing = 2.0f * kPi * float(t - 1) / float(std::max(teams - 1, 1)) + 0.3f;
    TVector3 centre(radius * std::cos(bearing), radius * std::sin(bearing), z);
    TVector3 side(-std::sin(bearing), std::cos(bearing), 0);
    TVector3 in(-std::cos(bearing), -std::sin(bearing), 0);
    for (int k = 0; k < perTeam; ++k) {
      float across = (float(k % 3) - 1.0f) * 1.6f;
      float deep = float(k / 3) * 1.6f;
      AddStart(d, uint32_t(t), centre + side * across + in * deep);
    }
  }
}

// A camera node: a child mesh without faces whose key track flies the
// clip "Idle" of the terrain; its type-107 marker makes the camera.
MeshDescription CameraNode(const char* name, const TVector3& from, const TVector3& to, float turns, float lookZ) {
  MeshDescription c;
  c.sName = name;
  MeshDescription::Attribute a;
  a.iType = 107;
  PutU32(a.vData, 3);
  PutF32(a.vData, 1.2f);  // zoom angle, radians
  c.vAttributes.push_back(std::move(a));
  KeyTrack t;
  t.SetName(name);
  t.fFrameTime = 1.0f;
  const int keys = 12, frames = 179;
  for (int k = 0; k <= keys; ++k) {
    float s = float(k) / float(keys);
    float e = s * s * (3 - 2 * s);
    float r0 = std::sqrt(from.x * from.x + from.y * from.y), r1 = std::sqrt(to.x * to.x + to.y * to.y);
    float a0 = std::atan2(from.y, from.x);
    float ang = a0 + turns * 2.0f * kPi * e;
    float r = r0 + (r1 - r0) * e;
    TVector3 p(r * std::cos(ang), r * std::sin(ang), from.z + (to.z - from.z) * e);
    TTransform look = TTransform::Identity();
    look.origin = p;
    TVector3 target(0, 0, lookZ);
    TVector3 fwd = target - p;
    fwd.Normalize();
    TVector3 left = Cross(TVector3(0, 0, 1), fwd);
    left.Normalize();
    look.rot.rows[0] = fwd;
    look.rot.rows[1] = left;
    look.rot.rows[2] = Cross(fwd, left);
    TQuaternion q;
    q.FromMatrix(look.rot);
    float time = float(frames) * s;
    t.vPositionKeys.push_back(PositionKey{time, 0, p});
    t.vRotationKeys.push_back(RotationKey{time, 0, q});
  }
  t.RecomputeSpans();
  c.vTracks.push_back(std::move(t));
  return c;
}

// The wall and the stands behind it. The stands start just over the wall
// and rise gently, so that the match camera, which looks steeply down on
// the fighter it follows, has their rows above the far wall in the top of
// its picture after a few steps out; steeper tiers would lift all but the
// first row out of it.
constexpr float kWallHeight = 4.0f;
constexpr int kTiers = 5;
constexpr float kTierDepth = 2.0f;
constexpr float kTierRise = 0.8f;
constexpr float kFirstTierAboveWall = 0.5f;

float TierRadius(float wallRadius, int tier) { return wallRadius + 1.5f + float(tier) * kTierDepth; }
float TierTop(int tier) { return kWallHeight + kFirstTierAboveWall + float(tier) * kTierRise; }

void Ring(CMeshBuilder& m, float r0, float r1, float z0, float z1, int segs, float uScale) {
  // An annulus band between radii r0 (inner) and r1 (outer) rising from z0
  // to z1 on its inner face: wall faces, tops and stand tiers.
  for (int i = 0; i < segs; ++i) {
    float a0 = 2.0f * kPi * float(i) / float(segs), a1 = 2.0f * kPi * float(i + 1) / float(segs);
    TVector3 d0(std::cos(a0), std::sin(a0), 0), d1(std::cos(a1), std::sin(a1), 0);
    float u0 = float(i) * uScale, u1 = float(i + 1) * uScale;
    // Inner face, looking at the centre.
    uint16_t a = m.Vertex(d0 * r0 + TVector3(0, 0, z0), u0, 1, -1),
             b = m.Vertex(d1 * r0 + TVector3(0, 0, z0), u1, 1, -1);
    uint16_t c = m.Vertex(d1 * r0 + TVector3(0, 0, z1), u1, 0, -1),
             e = m.Vertex(d0 * r0 + TVector3(0, 0, z1), u0, 0, -1);
    m.Quad(a, e, c, b);
    // Top.
    uint16_t f = m.Vertex(d0 * r0 + TVector3(0, 0, z1), u0, 0, -1),
             g = m.Vertex(d1 * r0 + TVector3(0, 0, z1), u1, 0, -1);
    uint16_t h = m.Vertex(d1 * r1 + TVector3(0, 0, z1), u1, 0.5f, -1);
    uint16_t j = m.Vertex(d0 * r1 + TVector3(0, 0, z1), u0, 0.5f, -1);
    m.Quad(f, j, h, g);
  }
}

}  // namespace

std::vector<ArenaStyle> ArenaStyles() {
  std::vector<ArenaStyle> s(4);
  s[0].sFolder = "ColosseumC", s[0].uStamp = 0x43534c43;
  s[1].sFolder = "ColosseumB", s[1].uSand = 0xffb89868, s[1].uStone = 0xffc0a080, s[1].fWallRadius = 20.0f;
  s[1].uFogColour = 0xffd0b890, s[1].uStamp = 0x42534c43;
  s[2].sFolder = "Colosseum", s[2].uSand = 0xffd0b890, s[2].uStone = 0xff989088, s[2].fWallRadius = 24.0f;
  s[2].uFogColour = 0xffb0b8c8, s[2].uStamp = 0x41534c43;
  s[3].sFolder = "Colosseum/Ortho", s[3].uSand = 0xffd0b890, s[3].uStone = 0xff989088, s[3].fWallRadius = 24.0f;
  s[3].uFogColour = 0xffb0b8c8, s[3].uStamp = 0x4f534c43;
  return s;
}

TVector3 TerrainTeamStart(const ArenaStyle& st, int team) {
  // As AddStartRing lays out the wide ring of eleven teams.
  const float bearing = 2.0f * kPi * float(team - 1) / 11.0f + 0.3f;
  const float r = st.fWallRadius * 0.7f;
  return TVector3(r * std::cos(bearing), r * std::sin(bearing), 0.0f);
}

TVector3 TerrainWeaponSpot(const ArenaStyle& st, int spot) {
  const float a = 2.0f * kPi * float(spot % 6) / 6.0f + 0.5f;
  return TVector3(std::cos(a), std::sin(a), 0) * (st.fWallRadius * 0.55f);
}

const std::vector<std::string>& TerrainMarkerNames() {
  static const std::vector<std::string> kNames = {"string,GridOrigin,width=52,height=52",
                                                  "string,circle",
                                                  "string,pedestal_origin",
                                                  "string,gate01",
                                                  "string,gate02",
                                                  "string,gate03",
                                                  "string,gate04",
                                                  "string,gate05",
                                                  "string,gate06",
                                                  "string,gate07",
                                                  "string,weapon",
                                                  "string,powerfulweapon",
                                                  "string,flag,team=0",
                                                  "string,flag,team=1",
                                                  "string,flag,team=2"};
  return kNames;
}

void LevelStampWords(const ArenaStyle& st, uint32_t out[4]) {
  out[0] = st.uStamp;
  out[1] = 1u;
  out[2] = uint32_t(st.fWallRadius * 100.0f);
  out[3] = 0x5a5a0001u;
}

bool BuildTerrain(const ArenaStyle& st, MeshDescription& d) {
  d = MeshDescription();
  d.sName = "terrain";
  d.vTextures.push_back(MakeTexture("sand", 64, Pattern::kNoise, st.uSand, 0xff907050, 0.35f, st.uStamp));
  d.vTextures.push_back(MakeTexture("stone", 64, Pattern::kBricks, st.uStone, 0xff605448, 0.3f, st.uStamp + 1));
  d.vTextures.push_back(MakeTexture("wood", 32, Pattern::kPlanks, 0xff806040, 0xff402a18, 0.3f, st.uStamp + 2));
  d.vTextures.push_back(MakeTexture("banner", 32, Pattern::kStripes, 0xff902020, 0xffd0b040, 0.2f, st.uStamp + 3));
  CMeshBuilder m(d);
  const float R = st.fWallRadius;

  // Sand floor: a square grid reaching just under the wall.
  m.SetTexture(kSand);
  const int n = 24;
  const float half = R + 1.0f, step = 2.0f * half / float(n);
  std::vector<uint16_t> grid;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      grid.push_back(m.Vertex(TVector3(-half + step * float(i), -half + step * float(j), 0.0f), float(i) * 0.5f,
                              float(j) * 0.5f, -1));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      uint16_t a = grid[size_t(j * (n + 1) + i)], b = grid[size_t(j * (n + 1) + i + 1)];
      uint16_t c = grid[size_t((j + 1) * (n + 1) + i + 1)], e = grid[size_t((j + 1) * (n + 1) + i)];
      m.Quad(a, b, c, e);
    }
  // The wall ring, then the stands rising behind it in tiers.
  m.SetTexture(kStone);
  Ring(m, R, R + 1.5f, 0.0f, kWallHeight, 48, 1.0f);
  for (int tier = 0; tier < kTiers; ++tier)
    Ring(m, TierRadius(R, tier), TierRadius(R, tier + 1), TierTop(tier) - kTierRise, TierTop(tier), 48, 1.0f);
  // Gates in the wall: dark wooden doors on the inner face.
  m.SetTexture(kWood);
  for (int g = 0; g < 7; ++g) {
    float a = 2.0f * kPi * float(g) / 7.0f;
    TVector3 dir(std::cos(a), std::sin(a), 0), side(-std::sin(a), std::cos(a), 0);
    TVector3 base = dir * (R - 0.05f);
    uint16_t v0 = m.Vertex(base - side * 1.2f, 0, 1, -1), v1 = m.Vertex(base + side * 1.2f, 1, 1, -1);
    uint16_t v2 = m.Vertex(base + side * 1.2f + TVector3(0, 0, 2.8f), 1, 0, -1);
    uint16_t v3 = m.Vertex(base - side * 1.2f + TVector3(0, 0, 2.8f), 0, 0, -1);
    m.Quad(v0, v3, v2, v1);
  }
  // Stone frames around the gates, and columns along the top of the wall.
  m.SetTexture(kStone);
  for (int g = 0; g < 7; ++g) {
    float a = 2.0f * kPi * float(g) / 7.0f;
    TVector3 dir(std::cos(a), std::sin(a), 0), side(-std::sin(a), std::cos(a), 0);
    TVector3 base = dir * (R - 0.25f);
    for (float s : {-1.45f, 1.45f}) m.Tube(base + side * s, base + side * s + TVector3(0, 0, 3.3f), 0.22f, 0.2f, 6);
    m.Tube(base - side * 1.7f + TVector3(0, 0, 3.1f), base + side * 1.7f + TVector3(0, 0, 3.1f), 0.25f, 0.25f, 4, 1.0f,
           -1, TVector3(0, 0, 1));
  }
  for (int c = 0; c < 28; ++c) {
    float a = 2.0f * kPi * (float(c) + 0.5f) / 28.0f;
    TVector3 at = TVector3(std::cos(a), std::sin(a), 0) * (R + 0.75f);
    m.Tube(at + TVector3(0, 0, 4.0f), at + TVector3(0, 0, 5.6f), 0.18f, 0.15f, 6);
  }
  // Banners hanging on the wall between the gates.
  m.SetTexture(kCloth);
  for (int g = 0; g < 7; ++g) {
    float a = 2.0f * kPi * (float(g) + 0.5f) / 7.0f;
    TVector3 dir(std::cos(a), std::sin(a), 0), side(-std::sin(a), std::cos(a), 0);
    TVector3 base = dir * (R - 0.08f);
    uint16_t v0 = m.Vertex(base - side * 0.6f + TVector3(0, 0, 1.2f), 0, 1, -1);
    uint16_t v1 = m.Vertex(base + side * 0.6f + TVector3(0, 0, 1.2f), 1, 1, -1);
    uint16_t v2 = m.Vertex(base + side * 0.6f + TVector3(0, 0, 3.8f), 1, 0, -1);
    uint16_t v3 = m.Vertex(base - side * 0.6f + TVector3(0, 0, 3.8f), 0, 0, -1);
    m.Quad(v0, v3, v2, v1);
  }
  // A low dais in the middle marks the circle of the hold-the-circle game.
  m.SetTexture(kStone);
  m.Disc(TVector3(0, 0, 0.02f), TVector3(0, 0, 1), 3.0f, 24);

  // Markers. The level stamp first: its words key the level caches.
  MeshDescription::Attribute stamp;
  stamp.iType = 50002;
  uint32_t words[4];
  LevelStampWords(st, words);
  for (uint32_t w : words) PutU32(stamp.vData, w);
  d.vAttributes.push_back(std::move(stamp));
  const float gridHalf = 26.0f;
  d.AddMarker(TerrainMarkerNames()[0].c_str(), TVector3(-gridHalf, -gridHalf, 0));
  d.AddMarker("string,circle", TVector3(0, 0, 0));
  d.AddMarker("string,pedestal_origin", TVector3(-5.0f, -5.0f, 0));
  for (int g = 0; g < 7; ++g) {
    float a = 2.0f * kPi * float(g) / 7.0f;
    char name[32];
    std::snprintf(name, sizeof(name), "string,gate0%d", g + 1);
    d.AddMarker(name, TVector3(0, 0, 0));
    // The first axis points into the arena: fighters come out through it.
    d.vAttributes.back().transform = Facing(TVector3(std::cos(a), std::sin(a), 0) * (R - 0.5f), TVector3(0, 0, 0));
  }
  for (int w = 0; w < 6; ++w) d.AddMarker("string,weapon", TerrainWeaponSpot(st, w));
  d.AddMarker("string,powerfulweapon", TVector3(0, 0, 0.05f));
  d.AddMarker("string,powerfulweapon", TVector3(R * 0.8f, 0, 0));
  for (int team = 0; team < 3; ++team) {
    char name[32];
    std::snprintf(name, sizeof(name), "string,flag,team=%d", team);
    float a = 2.0f * kPi * float(team) / 3.0f + 1.0f;
    d.AddMarker(name, TVector3(std::cos(a), std::sin(a), 0) * (R * 0.75f));
  }
  // The terrain's start markers are the crowd's seats alone (team 0): rows
  // along the tiers of the stands, upright. The teams' starts belong to each
  // challenge's start-point mesh: the level takes the starts of every static
  // mesh, so a ring here would be pooled with the challenge's own places and
  // put fighters of a raised-platform challenge on the sand below it.
  for (int tier = 0; tier < kTiers; ++tier) {
    const int seats = 36 + 4 * tier;
    const float r = TierRadius(R, tier) + 0.5f * kTierDepth, z = TierTop(tier);
    for (int k = 0; k < seats; ++k) {
      float a = 2.0f * kPi * (float(k) + 0.5f * float(tier % 2)) / float(seats);
      AddStart(d, 0, TVector3(r * std::cos(a), r * std::sin(a), z));
    }
  }
  // The scrolling cameras' pan point stays on the sand inside the wall.
  MeshDescription::Attribute bounds;
  bounds.iType = meshattr::kCamera;
  bounds.vData.assign(64, 0);
  std::memcpy(bounds.vData.data(), "camerabounds", 12);
  const float inner = R - 1.0f;
  for (float f : {-inner, -inner, 0.0f, inner, inner, kCameraBoundsTop}) PutF32(bounds.vData, f);
  d.vAttributes.push_back(std::move(bounds));
  // Lights: an overall fill and a low afternoon sun.
  AddLight(d, kLightAmbient, TVector3(0.4f, 0.38f, 0.35f), TTransform::Identity());
  TTransform sun = TTransform::Identity();
  sun.origin = TVector3(-300, -220, 380);
  sun.LookAt(TVector3(0, 0, 0), true);
  AddLight(d, kLightDirectional, TVector3(0.85f, 0.78f, 0.62f), sun);

  // The opening fly-over sweeps down from the stands; the exit one rises.
  MeshDescription cam = CameraNode("OpeningCamera", TVector3(R + 8, 0, 16), TVector3(R * 0.5f, 6, 4), 0.5f, 1.0f);
  // The level's box reaches above the stands to hold the fly-overs: the
  // octree's root box is the terrain's box.
  MeshDescription::Attribute box;
  box.iType = meshattr::kBoundingBox;
  for (float f : {-(R + 14.0f), -(R + 14.0f), -1.0f, R + 14.0f, R + 14.0f, 25.0f}) PutF32(box.vData, f);
  d.vAttributes.insert(d.vAttributes.begin(), std::move(box));
  // The fly-overs hang from a marker at the arena's middle: the level load
  // moves the terrain's markers with it, and a node attached to one moves
  // along, where a node attached to nothing would stay at the authored place.
  d.AddMarker("string,camera_mount", TVector3(0, 0, 0));
  const uint32_t mount = uint32_t(d.vAttributes.size() - 1);
  d.vChildren.push_back(std::move(cam));
  d.vChildAttachment.push_back(mount);
  cam = CameraNode("ExitCamera", TVector3(8, 2, 3), TVector3(R + 6, 4, 18), -0.4f, 0.5f);
  d.vChildren.push_back(std::move(cam));
  d.vChildAttachment.push_back(mount);
  d.vClips.push_back(
      AnimationClip::Make("Idle", AnimationClip::kKeyTrackRange, AnimationClip::kClamp, 0, 180, 30.0f, 6.0f, -1));
  return true;
}

bool BuildSky(const ArenaStyle& st, MeshDescription& d) {
  d = MeshDescription();
  d.sName = "sky";
  d.vTextures.push_back(MakeTexture("sky", 64, Pattern::kNoise, 0xffe8eef8, 0xffc0d0e8, 0.25f, st.uStamp));
  CMeshBuilder m(d);
  // A dome seen from inside: rings from the zenith down below the horizon.
  const int rings = 8, segs = 24;
  const float r = 900.0f;
  std::vector<uint16_t> v;
  for (int i = 0; i <= rings; ++i) {
    float phi = (kPi * 0.55f) * float(i) / float(rings);
    for (int j = 0; j <= segs; ++j) {
      float th = 2.0f * kPi * float(j) / float(segs);
      v.push_back(m.Vertex(
          TVector3(r * std::sin(phi) * std::cos(th), r * std::sin(phi) * std::sin(th), r * std::cos(phi) - 100.0f),
          float(j), float(i), -1));
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segs; ++j) {
      uint16_t a = v[size_t(i * (segs + 1) + j)], b = v[size_t(i * (segs + 1) + j + 1)];
      uint16_t e = v[size_t((i + 1) * (segs + 1) + j)], f = v[size_t((i + 1) * (segs + 1) + j + 1)];
      if (i > 0) m.Tri(a, b, e);
      m.Tri(b, f, e);
    }
  // The blue deepens from the hazy horizon up to the zenith.
  for (MeshDescription::Face& face : d.vFaces)
    for (int c = 0; c < 3; ++c) {
      float h = std::clamp((d.vPositions[face.v[c]].z + 100.0f) / 900.0f, 0.0f, 1.0f);
      auto mix = [&](int shift) {
        float lo = float((st.uFogColour >> shift) & 0xff), hi = float((0xff3060b8u >> shift) & 0xff);
        return uint32_t(lo + (hi - lo) * std::sqrt(h)) << shift;
      };
      face.color[c] = 0xff000000u | mix(16) | mix(8) | mix(0);
    }
  return true;
}

std::string TerrainIni(const ArenaStyle& st) {
  auto colour = [](uint32_t c) {
    char buf[48];
    std::snprintf(buf, sizeof(buf), "%u, %u, %u, 255", (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
    return std::string(buf);
  };
  auto block = [&](const char* name, float distance) {
    char buf[512];
    std::snprintf(buf, sizeof(buf),
                  "%s = {\n  constantFog = false\n  fogStartElevation = 0.0\n  fogEndElevation = 60.0\n"
                  "  zeroVisibilityDistance = %.1f\n  offsetCoefficient = 0.25\n  offsetCoefficientBG = 0.25\n"
                  "  insideFogColor = %s\n  outsideFogColor = %s\n}\n",
                  name, distance, colour(st.uFogColour).c_str(), colour(st.uFogColour).c_str());
    return std::string(buf);
  };
  return "// Elevation fog of the arena: thick low down, clear above the stands.\n" + block("fog", 600.0f) +
         block("medfog", 420.0f) + block("lowfog", 300.0f);
}

static TVector3 SwitchPlace(const ArenaStyle& st, int gate) {
  const float a = 2.0f * kPi * float(gate) / float(kGateCount);
  return TVector3(std::cos(a), std::sin(a), 0) * (st.fWallRadius - 3.0f);
}

// Every team's own places, a spare beyond the most fighters it fields, in
// runs along rings about the middle, the smallest first: on a ring 12
// across, the sides of a small challenge start within reach of each other
// and meet without orders. A start is taken while a fighter's box (some
// 4.1 across, axis-aligned) comes within 0.6 of it, so places stand kApart
// from each other whatever their bearing: a closer pair would leave a
// fighter without a start.
static void AddTeamPlaces(MeshDescription& d, const ArenaStyle& st, const ChallengeInfo& ch, int teams) {
  constexpr float kApart = 4.0f, kFirstRing = 6.0f;
  const float outermost = st.fWallRadius * 0.7f + 1e-3f;
  float r = kFirstRing;
  float step = 2.0f * std::asin(kApart / (2.0f * r));
  const float first = 0.3f;
  float a = first;
  // The player's places first, then a senator's beside them: his guards
  // start around him, and whoever comes for him meets them on the way.
  std::vector<int> order{1};
  auto isSenator = [&](int t) {
    const size_t level = size_t(t - 2);
    return t >= 2 && level < ch.vTeamAIType.size() && ch.vTeamAIType[level] == kSenatorTeamAI;
  };
  for (int t = 2; t < teams; ++t)
    if (isSenator(t)) order.push_back(t);
  for (int t = 2; t < teams; ++t)
    if (!isSenator(t)) order.push_back(t);
  for (int t : order) {
    const int count = ch.iGameType == kSwitchGame && t == kSwitchTeam ? 0 : std::max(ch.Fielded(t), 1) + 1;
    for (int k = 0; k < count; ++k) {
      if (a + step > first + 2.0f * kPi - step + 1e-4f) {
        r += kApart;
        if (r > outermost) {
          std::fprintf(stderr, "gendata: %s: no room for the starts of team %d\n", ch.sStartPointMesh.c_str(), t);
          return;
        }
        step = 2.0f * std::asin(kApart / (2.0f * r));
        a = first;
      }
      AddStart(d, uint32_t(t), TVector3(r * std::cos(a), r * std::sin(a), 0.0f));
      a += step;
    }
    a += 0.3f * step;  // a little more room between teams
  }
}

bool BuildStartPoints(const ArenaStyle& st, const ChallengeInfo& ch, MeshDescription& d) {
  d = MeshDescription();
  d.sName = "startpoints";
  d.vTextures.push_back(MakeTexture("pad", 16, Pattern::kRings, 0xff706050, 0xffd0c090, 0.1f, st.uStamp));
  // Session teams: 0 neutral, 1 the player, then the challenge's teams (a
  // table's count is held to what a session can have).
  const int teams = std::clamp(ch.iNumTeams, 0, 14) + 2;
  size_t firstPadded = 0;
  if (ch.iGameType == kPedestalGame) {
    // On the pedestal: its sections lie 2 by 2 from pedestal_origin (-5, -5),
    // 1 unit high, rows along x. A start is free only while no fighter's box
    // (some 4.1 across) comes within 0.6 of it, so the places stand 3 apart
    // or more: three columns of four. The player's side takes row 3, which
    // falls late (the opponents go only for its first fighter, and never
    // while it stands on the group that falls next) but falls: a fighter
    // left standing where it started goes down with it. The opponents start
    // on rows 4 and 1. Team 0 holds the centre, where the observer looks; no
    // fighter spawns for it.
    static const float kColumnOfSide[3] = {1.5f, 4.5f, -1.5f};
    static const float kAlong[4] = {-1.5f, 1.5f, -4.5f, 4.5f};
    AddStart(d, 0, TVector3(0.0f, 0.0f, 1.0f));
    for (int t = 1; t < teams; ++t)
      for (int k = 0; k < 4; ++k) AddStart(d, uint32_t(t), TVector3(kColumnOfSide[(t - 1) % 3], kAlong[k], 1.0f));
  } else {
    // The centre for team 0, then the teams' own places. The scripts'
    // routes set out from the terrain's wide ring of team bearings; no
    // start stands there, as a fighter put there would start out of reach
    // of the rest, and a match of team AIs alone would never meet.
    firstPadded = d.vAttributes.size();
    AddStartRing(d, 1, 6, 0.0f, 0.0f, true);
    AddTeamPlaces(d, st, ch, teams);
  }
  if (ch.iGameType == kSwitchGame && teams > kSwitchTeam) {
    // A switch for every gate, standing before it, and no other place for
    // the switches: one spawned elsewhere would leave its gate's team never
    // released.
    for (int g = 0; g < kGateCount; ++g) {
      AddStart(d, uint32_t(kSwitchTeam), SwitchPlace(st, g));
    }
  }
  // A pad under each start, a little above the sand. None on the pedestal:
  // the start-point mesh collides, and a pad floating over a section would
  // hold up whoever stands on it once the section drops away.
  CMeshBuilder m(d);
  m.SetTexture(0);
  if (ch.iGameType != kPedestalGame)
    for (size_t i = firstPadded; i < d.vAttributes.size(); ++i) {
      const MeshDescription::Attribute& a = d.vAttributes[i];
      if (a.iType == 1001) m.Disc(a.transform.origin + TVector3(0, 0, 0.02f - kStartLift), TVector3(0, 0, 1), 0.5f, 10);
    }
  return true;
}

}  // namespace gendata
