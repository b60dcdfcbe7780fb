#pragma once
// A small skinned fighter for the fighter tests: a box body skinned to a
// hip and a chest bone, with the clips the fighter and the rule tables
// name, one child node per look of each equipment type, "hp" markers and
// the pointer marker over the head. Built in code through the mesh writer.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "scene/anim/AnimationClip.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/mesh/ShadedMesh.h"

namespace fightermesh {

constexpr float kSphereRadius = 0.5f;

// Clip names and lengths (seconds). Looping clips keep playing; the
// others end (Hit, Death, the weapon's attacks and reactions).
struct ClipEntry {
  const char* name;
  float length;
  bool loop;
};

inline const std::vector<ClipEntry>& Clips() {
  static const std::vector<ClipEntry> clips = {
      {"Fidle", 2.0f, true},        {"Fwalk", 1.0f, true},        {"FwalkB", 1.0f, true},
      {"FstepL", 0.8f, true},       {"FstepR", 0.8f, true},       {"Run", 0.7f, true},
      {"Hit", 0.5f, false},         {"Idle", 2.0f, true},         {"Death", 1.5f, false},
      // A weapon's own set (the test weapon names these).
      {"SwordIdle", 2.0f, true},    {"SwordWalk", 1.0f, true},    {"SwordWalkB", 1.0f, true},
      {"SwordStepL", 0.8f, true},   {"SwordStepR", 0.8f, true},   {"SwordRun", 0.7f, true},
      {"SwordHit", 0.5f, false},    {"SwordDeath", 1.5f, false},  {"SwordAttack1", 0.9f, false},
      {"SwordAttack2", 1.1f, false}, {"SwordDefend", 0.6f, false}, {"SwordKillBlow", 2.0f, false},
      {"KBDIn_back", 1.0f, false},  {"Throw", 0.5f, false},
  };
  return clips;
}

// Equipment nodes: one child per look, named as the fighter's node tables.
inline const std::vector<const char*>& EquipmentNodes() {
  static const std::vector<const char*> nodes = {
      "NO_WEAPON",  "JOINT_K1",       "JOINT_S1",       "JOINT_R2",     "JOINT_ARROW",  "JOINT_K2_drop",
      "NO_SHIELD",  "JOINT_Shield_A", "JOINT_Shield_B", "JOINT_HEAD",   "JOINT_Helmet_A",
      "JOINT_Arm_NONE", "JOINT_Arm_A", "JOINT_Leg_NONE", "JOINT_Leg_A", "JOINT_Neck_NONE", "JOINT_Neck_A",
      "JOINT_BODY_V2", "HELPER_grip", "Belt",
  };
  return nodes;
}

// A box of half-size h centred at c, one texture.
inline void AddBox(MeshDescription& d, const TVector3& c, const TVector3& h, int32_t texture) {
  const uint32_t base = static_cast<uint32_t>(d.GetVertexCount());
  for (int i = 0; i < 8; ++i)
    d.AddVertex(c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z));
  const uint32_t u0 = d.AddUv(0, 0), u1 = d.AddUv(1, 0), u2 = d.AddUv(1, 1);
  static const int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                    {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : kFaces)
    d.AddFace(static_cast<uint16_t>(base + f[0]), static_cast<uint16_t>(base + f[1]),
              static_cast<uint16_t>(base + f[2]), texture, u0, u1, u2);
}

// A small equipment node mesh (a box at the origin of its attachment).
inline MeshDescription EquipmentNode(const char* name) {
  MeshDescription d;
  d.sName = name;
  AddBox(d, {0, 0, 0}, {0.05f, 0.05f, 0.05f}, -1);
  return d;
}

// The fighter: body from z = 0 to 1.8, skinned to "hips" and "chest".
// hp markers 2 (head), 1 (chest) and 0 (legs) are placed out of value
// order so that sorting by value is visible.
inline MeshDescription Fighter(const std::string& name = "fighter") {
  MeshDescription d;
  d.sName = name;
  d.vTextures.push_back({name + "_skin", 8, 8, 0xffc08060u, {}});
  SkinBone hips, chest;
  std::strcpy(hips.szName, "hips");
  std::strcpy(chest.szName, "chest");
  chest.iParent = 0;
  d.vBones = {hips, chest};
  AddBox(d, {0, 0, 0.45f}, {0.2f, 0.3f, 0.45f}, 0);  // legs
  AddBox(d, {0, 0, 1.35f}, {0.2f, 0.3f, 0.45f}, 0);  // chest and head
  for (uint32_t v = 0; v < 16; ++v) d.vWeights.push_back({v, static_cast<uint16_t>(v < 8 ? 0 : 1), 1.0f, {0, 0, 1}});
  for (const ClipEntry& c : Clips())
    d.vClips.push_back(AnimationClip::Make(c.name, AnimationClip::kVertexFrames,
                                           c.loop ? AnimationClip::kLoop : AnimationClip::kClamp, 0, 1, 1.0f,
                                           c.length, -1));
  // One collision sphere resting on the ground at the body's origin.
  MeshDescription::Attribute sphere;
  sphere.iType = meshattr::kCollisionSphere;
  sphere.transform.origin.Set(0, 0, kSphereRadius);
  const float radius = kSphereRadius;
  sphere.vData.resize(4);
  std::memcpy(sphere.vData.data(), &radius, 4);
  d.vAttributes.push_back(sphere);
  d.AddMarker("string,hp=2", {0, 0, 1.7f});
  d.AddMarker("string,hp=0", {0, 0, 0.4f});
  d.AddMarker("string,hp=1", {0, 0, 1.2f});
  d.AddMarker("string,pointer", {0, 0, 2.0f});
  for (const char* node : EquipmentNodes()) {
    d.AddMarker((std::string("string,mount=") + node).c_str(), {0.3f, 0, 1.0f});
    d.vChildren.push_back(EquipmentNode(node));
    d.vChildAttachment.push_back(static_cast<uint32_t>(d.vAttributes.size() - 1));
  }
  return d;
}

inline std::unique_ptr<ShadedMesh> Build(const MeshDescription& d) {
  auto m = std::make_unique<ShadedMesh>();
  if (!BuildMesh(d, *m)) return nullptr;
  return m;
}

inline std::unique_ptr<ShadedMesh> BuildFighter() { return Build(Fighter()); }

}  // namespace fightermesh
