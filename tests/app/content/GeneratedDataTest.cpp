// The sample data as the game reads it: every generated mesh loads through
// the game's mesh loader without a complaint, the fighters carry the clips,
// equipment nodes and markers the fighter code looks for, and the arenas
// the markers, cameras, lights and fog the level loader looks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <map>
#include <set>
#include <string>

#include "app/content/GeneratedData.h"
#include "core/text/DefinitionReaders.h"
#include "effects/world/attach/AttachCarrier.h"
#include "effects/world/attach/AttachObject.h"
#include "objects/camera/MeshAnimatedCam.h"
#include "platform/PlatformFile.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/light/Light.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/Fog.h"
#include "support/TempDir.h"
#include "tools/gendata/Arena.h"
#include "tools/gendata/Fighter.h"
#include "tools/gendata/Generate.h"
#include "tools/gendata/IniScan.h"
#include "world/interfaces/AttachObjectCarrier.h"

namespace gendatatest {

CTempDir* GeneratedData::dir = nullptr;
gendata::GenerateResult* GeneratedData::result = nullptr;

}  // namespace gendatatest

namespace {

using gendatatest::ContentData;
using gendatatest::GeneratedData;
using gendatatest::Lower;

TEST_F(GeneratedData, EveryMeshLoadsWithoutAComplaintOrAnUpgrade) {
  ASSERT_TRUE(result->vFailed.empty()) << result->vFailed.front();
  ASSERT_GT(result->vMeshes.size(), 40u);
  for (const std::string& rel : result->vMeshes) {
    SCOPED_TRACE(rel);
    std::string log;
    auto mesh = Load(rel, &log);
    ASSERT_TRUE(mesh);
    // Current files need no upgrade, no rewrite and no recomputation.
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Updating"), std::string::npos) << log;
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    EXPECT_EQ(mesh->uFlags & meshflag::kChanged, 0u);
    EXPECT_GT(mesh->uFaceCount + mesh->vAttributes.size(), 0u);
    ASSERT_EQ(mesh->vChildren.size(), mesh->uChildCount);
    for (const auto& child : mesh->vChildren) {
      ASSERT_TRUE(child);
      EXPECT_TRUE(child->bLoaded) << child->GetName();
    }
    // Every texture slot came out of the material pack.
    for (uint32_t s = 0; s < mesh->uSlotCount; ++s) EXPECT_NE(mesh->GetSlotTexture(s), nullptr) << "slot " << s;
  }
}

TEST_F(GeneratedData, FightersCarryEveryClipTheRulesAndTheFighterCodeName) {
  std::vector<std::string> wanted = gendata::BaseFighterClips();
  for (const std::string& c : gendata::CollectAnimationNames(ContentData())) wanted.push_back(c);
  ASSERT_GT(wanted.size(), 100u);  // the weapon tables name well over a hundred
  for (const char* fixed : {"Fidle", "Fwalk", "FwalkB", "FstepL", "FstepR", "Run", "Hit", "Idle", "PreFight1",
                            "PreFight2", "Death", "attack_swd1", "killblow_axe3", "kbvictim_sp"})
    EXPECT_NE(std::find(wanted.begin(), wanted.end(), fixed), wanted.end()) << fixed;

  for (const std::string& rel : gendata::FighterMeshPaths()) {
    SCOPED_TRACE(rel);
    auto mesh = Load(rel);
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->pSkin);
    ASSERT_TRUE(mesh->pKeyTracks);
    int tableAt = mesh->FindAttributeByType(meshattr::kClipTable);
    ASSERT_GE(tableAt, 0);
    AnimationClipTable table;
    const MeshAttribute& a = mesh->vAttributes[size_t(tableAt)];
    CByteReader r(a.vData.data(), a.vData.size());
    ASSERT_TRUE(table.Read(r));
    float lastKey = 0;
    for (const KeyTrack& t : mesh->pKeyTracks->vTracks) lastKey = std::max(lastKey, t.GetDuration());
    for (const std::string& name : wanted) {
      const AnimationClip* clip = table.FindClip(name.c_str());
      ASSERT_NE(clip, nullptr) << name;
      EXPECT_EQ(clip->iType, AnimationClip::kKeyTrackRange) << name;
      EXPECT_GT(clip->fLength, 0.0f) << name;
      // The span lies inside the tracks: no clip reads past the last key.
      EXPECT_LE(float(clip->iStartFrame + clip->iFrameCount), lastKey + 1.0f) << name;
      const std::string low = Lower(name);
      bool loops = low == "idle" || low == "fidle" || low == "run" || low.rfind("walk", 0) == 0 ||
                   low.rfind("fwalk", 0) == 0 || low.rfind("fstep", 0) == 0 || low.rfind("step", 0) == 0 ||
                   low.rfind("idle_", 0) == 0 || low.rfind("run_", 0) == 0;
      EXPECT_EQ(clip->iTimeMode, loops ? AnimationClip::kLoop : AnimationClip::kClamp) << name;
    }
    // Every bone is driven by a track of its name.
    for (const SkinBone& b : mesh->pSkin->vBones) EXPECT_NE(mesh->pKeyTracks->FindTrack(b.szName, b.uNameId), nullptr);
  }
}

TEST_F(GeneratedData, FightersCarryEquipmentNodesOnBonesAndTheirMarkers) {
  const std::vector<std::string> nodes = gendata::FighterEquipmentNodes();
  // Every look of every equipment table has a node whose name begins with
  // the table's text.
  for (const char* entry :
       {"JOINT_K1", "JOINT_K3", "JOINT_S1", "JOINT_S3", "JOINT_M2", "JOINT_H3", "JOINT_A1", "JOINT_Sp1", "JOINT_Sp3",
        "JOINT_R2", "JOINT_Shield_A", "JOINT_Shield_D", "JOINT_HEAD", "JOINT_Helmet_C", "JOINT_Arm_NONE", "JOINT_Arm_B",
        "JOINT_Leg_C", "JOINT_Neck_A", "JOINT_BODY_V2"})
    EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [&](const std::string& n) { return n.rfind(entry, 0) == 0; }))
        << entry;
  for (const std::string& rel : gendata::FighterMeshPaths()) {
    SCOPED_TRACE(rel);
    auto mesh = Load(rel);
    ASSERT_TRUE(mesh);
    if (rel.find("lion/") != std::string::npos) {
      // The chained lion wears nothing; its collar holds the chain.
      EXPECT_TRUE(mesh->vChildren.empty());
      EXPECT_GE(mesh->FindAttributeByName("string,chain"), 0);
      EXPECT_EQ(TextAttributes(*mesh, "string,hp=").size(), 7u);
      continue;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < mesh->vChildren.size(); ++i) {
      const ShadedMesh& child = *mesh->vChildren[i];
      names.insert(child.GetName());
      EXPECT_GT(child.uFaceCount, 0u) << child.GetName();
      // Each node rides a bone: its attribute's name record names one.
      uint32_t at = mesh->vChildAttachment[i];
      ASSERT_LT(at, mesh->vAttributes.size());
      const MeshAttribute& a = mesh->vAttributes[at];
      ASSERT_EQ(a.vData.size(), 64u);
      char bone[64] = {};
      std::memcpy(bone, a.vData.data(), 59);
      EXPECT_GE(mesh->pSkin->FindBone(bone, a.GetDataWord(60)), 0) << child.GetName();
    }
    for (const std::string& n : nodes) EXPECT_EQ(names.count(n), 1u) << n;
    // Seven hit points, one value each, all on bones; the pointer over the head.
    std::set<int> hp;
    for (int i : TextAttributes(*mesh, "string,hp=")) {
      // Read as the fighter reads it: the key "hp" and its value.
      std::string text(mesh->vAttributes[size_t(i)].GetText());
      hp.insert(int(ParseFloat(text.c_str(), "hp")));
      EXPECT_GE(mesh->GetAttributeBone(i), 0);
    }
    EXPECT_EQ(hp, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_GE(mesh->FindAttributeContaining("string,pointer"), 0);
    EXPECT_GE(mesh->GetAttributeBone(mesh->FindAttributeByType(102)), 0);  // the eye on the head
    EXPECT_GE(mesh->FindAttributeByType(103), 0);
    // Bladed weapons carry a pair of trail points.
    for (const auto& child : mesh->vChildren)
      if (std::string(child->GetName()) == "JOINT_S2") {
        EXPECT_GE(child->FindAttributeByName("string,LSeg=0"), 0);
        EXPECT_GE(child->FindAttributeByName("string,LSeg=01"), 0);
      }
  }
}

// The highest and lowest skinned point of the body at a time of a clip.
void BodyExtent(CMeshInstance& inst, float& low, float& high, float& front) {
  ShadedMesh* m = inst.GetMesh();
  low = 1e9f, high = -1e9f, front = -1e9f;
  for (uint32_t v = 0; v < m->uVertexCount; ++v) {
    TVector3 p;
    inst.GetVertexFetch()->GetPosition(v, p);
    low = std::min(low, p.z), high = std::max(high, p.z), front = std::max(front, p.x);
  }
}

// The creature moves, lands and collides by the spheres its body mesh
// carries: a body without one stands frozen where it spawned.
TEST_F(GeneratedData, EveryFighterBodyCarriesACollisionSphereOnTheFloor) {
  for (const std::string& rel : gendata::FighterMeshPaths()) {
    SCOPED_TRACE(rel);
    auto mesh = Load(rel);
    ASSERT_TRUE(mesh);
    const int at = mesh->FindAttributeByType(meshattr::kCollisionSphere);
    ASSERT_GE(at, 0);
    const MeshAttribute& a = mesh->vAttributes[static_cast<size_t>(at)];
    ASSERT_GE(a.vData.size(), 4u);
    uint32_t word = a.GetDataWord(0);
    float radius = 0.0f;
    std::memcpy(&radius, &word, 4);
    EXPECT_GT(radius, 0.2f);
    EXPECT_NEAR(a.transform.origin.z, radius, 1e-4f) << "the sphere rests on the floor under the origin";
  }
}

TEST_F(GeneratedData, FighterClipsWalkSwingAndFall) {
  auto mesh = Load(gendata::FighterMeshPaths()[1]);
  ASSERT_TRUE(mesh);
  float low, high, front;
  auto pose = [&](const char* clip, float t) {
    CMeshInstance inst;
    EXPECT_TRUE(inst.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, true, nullptr));
    inst.PlayAnimationByName(clip, true);
    inst.AdvanceOperations(t);
    BodyExtent(inst, low, high, front);
  };
  pose("Idle", 0.5f);
  const float standing = high, restFront = front;
  EXPECT_GT(standing, 1.7f);
  EXPECT_NEAR(low, 0.0f, 0.05f);  // feet on the ground
  // Mid-stride a foot reaches well forward of where it stands.
  pose("Fwalk", 0.25f);
  EXPECT_GT(front, restFront + 0.2f);
  // The overhead swing lifts the weapon hand above the head at its wind-up.
  pose("attack_swd1", 0.28f);
  EXPECT_GT(high, standing + 0.15f);
  // At the end of the death clip the body lies on the ground.
  pose("Death", 1.45f);
  EXPECT_LT(high, 0.6f);
}

TEST_F(GeneratedData, ArenasHoldWhatTheLevelLoaderReads) {
  const std::vector<gendata::ChallengeInfo> challenges = gendata::CollectChallenges(ContentData());
  // The map screen fixes the league sizes: 6, 7 and 8 challenges.
  ASSERT_EQ(challenges.size(), 21u);
  for (const gendata::ArenaStyle& st : gendata::ArenaStyles()) {
    const std::string folder = "terrain/" + st.sFolder + "/";
    SCOPED_TRACE(folder);
    auto terrain = Load(folder + "terrain.mesh");
    ASSERT_TRUE(terrain);
    EXPECT_GT(terrain->uFaceCount, 1000u);
    for (const std::string& marker : gendata::TerrainMarkerNames())
      EXPECT_GE(terrain->FindAttributeByName(marker.c_str()), 0) << marker;
    EXPECT_GE(terrain->FindAttributeContaining("string,GridOrigin"), 0);
    // Gate markers stand in the wall with their first axis into the arena,
    // the way a released team walks out.
    for (int g = 1; g <= 7; ++g) {
      const std::string name = "string,gate0" + std::to_string(g);
      int at = terrain->FindAttributeByName(name.c_str());
      ASSERT_GE(at, 0);
      const TTransform& t = terrain->vAttributes[size_t(at)].transform;
      EXPECT_LT(t.rot.rows[0].Dot(t.origin), 0.0f) << name;
      EXPECT_GT(t.origin.Length(), st.fWallRadius - 1.0f) << name;
    }
    // The terrain's start markers are the crowd's seats alone (team 0), up in
    // the stands behind the wall: the level pools the starts of every static
    // mesh, so a team start here would join every challenge's own places.
    std::vector<int> starts;
    terrain->CollectAttributesByType(1001, starts);
    size_t seats = 0;
    for (int i : starts) {
      const MeshAttribute& a = terrain->vAttributes[size_t(i)];
      const TVector3& p = a.transform.origin;
      const float r = std::sqrt(p.x * p.x + p.y * p.y);
      EXPECT_EQ(a.GetDataWord(0), 0u) << "a team start on the terrain at " << p.x << "," << p.y;
      ++seats;
      EXPECT_GT(r, st.fWallRadius);
      EXPECT_GT(p.z, 4.0f);
      EXPECT_GT(a.transform.rot.rows[2].z, 0.0f);  // upright
    }
    EXPECT_GE(seats, 150u);
    int stamp = terrain->FindAttributeByType(50002);
    ASSERT_GE(stamp, 0);
    EXPECT_GE(terrain->vAttributes[size_t(stamp)].vData.size(), 16u);
    std::vector<int> lights;
    terrain->CollectAttributesByType(meshattr::kLight, lights);
    ASSERT_EQ(lights.size(), 2u);
    for (int i : lights) {
      LightDesc d;
      ASSERT_EQ(terrain->vAttributes[size_t(i)].vData.size(), LightDesc::kSize);
      ASSERT_TRUE(d.Read(terrain->vAttributes[size_t(i)].vData.data(), LightDesc::kSize));
      EXPECT_NE(CreateLight(d), nullptr);
    }
    // Camera nodes: a type-107 marker of kind 3 in each, flown by "Idle".
    for (const char* cam : {"OpeningCamera", "ExitCamera"}) {
      bool found = false;
      for (const auto& child : terrain->vChildren)
        if (std::string(child->GetName()) == cam) {
          found = true;
          int at = child->FindAttributeByType(107);
          ASSERT_GE(at, 0);
          EXPECT_EQ(child->vAttributes[size_t(at)].GetDataWord(0), 3u);
          ASSERT_TRUE(child->pKeyTracks);
          // The fly-over stays inside the level's box (the octree's root).
          const TAabb box = terrain->GetBoundingBox();
          for (const PositionKey& k : child->pKeyTracks->vTracks[0].vPositionKeys)
            EXPECT_TRUE(k.vPosition.x >= box.min.x && k.vPosition.x <= box.max.x && k.vPosition.y >= box.min.y &&
                        k.vPosition.y <= box.max.y && k.vPosition.z >= box.min.z && k.vPosition.z <= box.max.z);
        }
      EXPECT_TRUE(found) << cam;
    }
    CMeshInstance inst;
    ASSERT_TRUE(inst.InitFromMesh(terrain.get(), false, false, false, 0, 0, nullptr, true, nullptr));
    CMeshAnimatedCam opening;
    ASSERT_TRUE(opening.AttachToMesh(&inst, "OpeningCamera", 1.2f));
    opening.PlayAnimation("Idle", 0.0f);
    const TVector3 start = opening.view.view.origin;
    inst.AdvanceOperations(3.0f);
    opening.Update(3.0f);
    EXPECT_GT((opening.view.view.origin - start).Length(), 5.0f);
    EXPECT_FALSE(opening.IsAnimationFinished());
    inst.AdvanceOperations(3.5f);
    opening.Update(3.5f);
    EXPECT_TRUE(opening.IsAnimationFinished());
    CMeshAnimatedCam exit;
    EXPECT_TRUE(exit.AttachToMesh(&inst, "ExitCamera", 1.2f));

    // Fog for every scenery setting.
    std::vector<uint8_t> ini;
    ASSERT_TRUE(plat::ReadWholeFile(Path(folder + "terrain.ini"), ini));
    std::string text(ini.begin(), ini.end());
    for (const char* block : {"fog", "medfog", "lowfog"}) {
      std::string inner;
      ASSERT_TRUE(ParseBlock(text.c_str(), block, inner)) << block;
      FogSettings fog;
      fog.Read(inner.c_str());
      EXPECT_FALSE(fog.bConstantFog);
      EXPECT_FLOAT_EQ(fog.fEndElevation, 60.0f);
      EXPECT_GT(fog.fZeroVisibilityDistance, 100.0f);
    }
    // Every challenge's start points, with places for each of its teams.
    for (const gendata::ChallengeInfo& ch : challenges) {
      SCOPED_TRACE(ch.sStartPointMesh);
      auto sp = Load(folder + ch.sStartPointMesh);
      ASSERT_TRUE(sp);
      std::vector<int> at;
      sp->CollectAttributesByType(1001, at);
      std::set<uint32_t> teams;
      std::map<uint32_t, int> places;
      for (int i : at) {
        teams.insert(sp->vAttributes[size_t(i)].GetDataWord(0));
        ++places[sp->vAttributes[size_t(i)].GetDataWord(0)];
      }
      // A place for every fighter a team can field, the player's largest
      // selection too.
      EXPECT_GE(places[0], 1);
      for (int team = 1; team < ch.iNumTeams + 2; ++team)
        EXPECT_GE(places[uint32_t(team)], std::max(ch.Fielded(team), 1)) << "team " << team;
      // Each start stays free of a fighter standing on any other (boxes
      // some 4.1 across, a start taken while one comes within 0.6).
      for (size_t a = 0; a < at.size(); ++a) {
        const MeshAttribute& m = sp->vAttributes[size_t(at[a])];
        if (m.GetDataWord(0) == 0) continue;
        for (size_t b = a + 1; b < at.size(); ++b) {
          const MeshAttribute& n = sp->vAttributes[size_t(at[b])];
          if (n.GetDataWord(0) == 0) continue;
          const TVector3 d = n.transform.origin - m.transform.origin;
          EXPECT_TRUE(std::fabs(d.x) > 2.7f || std::fabs(d.y) > 2.7f)
              << m.transform.origin.x << "," << m.transform.origin.y << " teams " << m.GetDataWord(0) << " and "
              << n.GetDataWord(0);
        }
      }
      if (ch.iGameType == 9) {
        // On the platform of 5 by 5 sections of 2 from (-5, -5), and no
        // pads: the mesh collides, and a pad would hold a fighter over a
        // fallen section.
        EXPECT_EQ(sp->uFaceCount, 0u);
        for (int i : at) {
          const TVector3& p = sp->vAttributes[size_t(i)].transform.origin;
          EXPECT_TRUE(p.x > -5.0f && p.x < 5.0f && p.y > -5.0f && p.y < 5.0f && p.z > 1.0f) << p.x << "," << p.y;
        }
      }
      // The observer looks at the first team-0 place: the middle.
      for (int i : at)
        if (sp->vAttributes[size_t(i)].GetDataWord(0) == 0) {
          const TVector3& p = sp->vAttributes[size_t(i)].transform.origin;
          EXPECT_NEAR(p.x * p.x + p.y * p.y, 0.0f, 1e-4f);
          break;
        }
    }
  }
}

const AnimationClip* FindClip(const ShadedMesh& m, AnimationClipTable& table, const char* name) {
  int at = m.FindAttributeByType(meshattr::kClipTable);
  if (at < 0) return nullptr;
  CByteReader r(m.vAttributes[size_t(at)].vData.data(), m.vAttributes[size_t(at)].vData.size());
  if (!table.Read(r)) return nullptr;
  return table.FindClip(name);
}

TEST_F(GeneratedData, ModeItemsCarryTheClipsAndNodesTheirCodeLooksFor) {
  AnimationClipTable table;
  for (const char* rel : {"creatures/Pointers/pointer_red.MESH", "creatures/Pointers/pointer_blue.MESH"}) {
    auto m = Load(rel);
    ASSERT_TRUE(m) << rel;
    EXPECT_NE(FindClip(*m, table, "Idle"), nullptr) << rel;
  }
  auto gate = Load("items/gate.mesh");
  ASSERT_TRUE(gate);
  EXPECT_NE(FindClip(*gate, table, "broken"), nullptr);
  EXPECT_NE(FindClip(*gate, table, "open"), nullptr);
  auto sw = Load("items/switch.mesh");
  ASSERT_TRUE(sw);
  EXPECT_NE(FindClip(*sw, table, "drop"), nullptr);
  EXPECT_EQ(FindClip(*sw, table, "idle"), nullptr);  // it must stand on the first frame of "drop"
  std::set<std::string> stages;
  for (const auto& c : sw->vChildren) stages.insert(c->GetName());
  EXPECT_EQ(stages, (std::set<std::string>{"DAMAGE1", "DAMAGE2", "DAMAGE3", "DAMAGE4"}));
  // The hit effects read back through the game's attach-effect loader, one
  // per timed channel, each naming a particle system of the sample data.
  auto particles = Load("creatures/Pointers/particles.MESH");
  ASSERT_TRUE(particles);
  {
    CMeshInstance inst;
    ASSERT_TRUE(inst.InitFromMesh(particles.get(), false, false, false, 0, 0, nullptr, true, nullptr));
    CAttachObjectCarrier carrier;
    testing::internal::CaptureStderr();
    AddMeshEffects(carrier, &inst);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(carrier.GetEffects().size(), 14u) << log;
    int at = particles->FindAttributeByType(kAttachBlockType);
    ASSERT_GE(at, 0);
    const std::vector<uint8_t>& block = particles->vAttributes[size_t(at)].vData;
    for (const char* psys : {"blood.psys", "sparks.psys"}) {
      EXPECT_NE(std::search(block.begin(), block.end(), psys, psys + std::strlen(psys)), block.end());
      EXPECT_TRUE(std::filesystem::exists(ContentData() + "/particles/" + psys)) << psys;
    }
    DeleteAllEffects(carrier);
  }
  auto post = Load("creatures/lion/chainpost.mesh");
  ASSERT_TRUE(post);
  EXPECT_GE(post->FindAttributeByName("string,chainStart"), 0);
  // A pedestal section fills its 2 by 2 cell of the platform.
  auto section = Load("items/pedestal_section.mesh");
  ASSERT_TRUE(section);
  TAabb box = section->GetBoundingBox();
  EXPECT_NEAR(box.max.x - box.min.x, 2.0f, 0.05f);
  EXPECT_NEAR(box.max.z - box.min.z, 1.0f, 0.01f);
}

// The crowd's sprites are drawn at twice the size the bake renders them:
// each spectator mesh is half as tall as the fighter of its look, so that
// the crowd on the stands stands as tall as the fighters on the sand.
TEST_F(GeneratedData, SpectatorsAreHalfTheirFightersHeight) {
  const std::pair<char, const char*> looks[] = {{'A', "creatures/Senator/Senator.mesh"},
                                                {'B', "creatures/WendoFriend/WendoFriend.mesh"},
                                                {'C', "creatures/Tamsk/poisonblade.mesh"},
                                                {'D', "creatures/SarvokRaven/Raven.mesh"}};
  for (const auto& [look, fighterPath] : looks) {
    SCOPED_TRACE(fighterPath);
    auto spectator = Load(std::string("terrain/ColosseumC/audience/Audience") + look + ".MESH");
    auto fighter = Load(fighterPath);
    ASSERT_TRUE(spectator);
    ASSERT_TRUE(fighter);
    const TAabb s = spectator->GetBoundingBox(), f = fighter->GetBoundingBox();
    const float fighterHeight = f.max.z - f.min.z;
    ASSERT_GT(fighterHeight, 1.0f);
    EXPECT_NEAR(2.0f * (s.max.z - s.min.z), fighterHeight, 0.05f * fighterHeight);
    // Feet on the seat: the sprite's anchor is the model's origin.
    EXPECT_NEAR(s.min.z, 0.0f, 0.05f);
  }
}

TEST_F(GeneratedData, SpectatorsCarryEveryReactionClip) {
  for (const gendata::ArenaStyle& st : gendata::ArenaStyles())
    for (char look : {'A', 'B', 'C', 'D'}) {
      const std::string rel = "terrain/" + st.sFolder + "/audience/Audience" + look + ".MESH";
      SCOPED_TRACE(rel);
      auto m = Load(rel);
      ASSERT_TRUE(m);
      EXPECT_TRUE(m->pSkin);
      // The crowd's sprites are baked for every frame the clips cover, from
      // twelve directions: the models keep their clips short.
      ASSERT_TRUE(m->pKeyTracks);
      float frames = 0;
      for (const KeyTrack& t : m->pKeyTracks->vTracks) frames = std::max(frames, t.GetDuration() / t.fFrameTime);
      EXPECT_LE(frames, 40.0f);
      AnimationClipTable table;
      for (const char* name :
           {"idle", "idleB", "CrossArm_In", "CrossArm_Idle", "CrossArm_Out", "ClapA_Mirror", "ClapB_Out", "CheerA_In",
            "CheerB_Mirror", "CheerC_Loop", "Boo_In", "Boo_Hold", "Boo_Out", "ThumbsUpA_Mirror", "ThumbsUpB_In",
            "ThumbsDownA_Out", "ThumbsDownB_Mirror", "OffWithHead"}) {
        const AnimationClip* c = FindClip(*m, table, name);
        ASSERT_NE(c, nullptr) << name;
        // Inside the baked frames: a frame past them has no sprite.
        EXPECT_LE(float(c->iStartFrame + c->iFrameCount), frames) << name;
        EXPECT_GT(c->fLength, 0.0f) << name;
        const std::string low = Lower(name);
        // The mirrored halves play back and forth; the ins and outs once.
        if (low.find("_mirror") != std::string::npos)
          EXPECT_EQ(c->iTimeMode, AnimationClip::kPingPong) << name;
        else if (low.find("_in") != std::string::npos || low.find("_out") != std::string::npos)
          EXPECT_EQ(c->iTimeMode, AnimationClip::kClamp) << name;
        else
          EXPECT_EQ(c->iTimeMode, AnimationClip::kLoop) << name;
      }
    }
}

TEST(GendataTables, StartPointNamesThatLeaveTheLevelFolderAreSkipped) {
  CTempDir tables;
  tables.WriteText("Levels_Test.ini",
                   "[General]\nNumQuarnanLevels=4\n"
                   "[Quarn0]\nStartPointMesh=plain.mesh\nGameType=9\nNumTeams=3\nMaxPlayerSarvoks=4\n"
                   "NumOpponents0=2\nNumOpponents2=5\nNumOpponents3=9\nTeamAIType2=2\n"
                   "[Quarn1]\nStartPointMesh=../../escape.mesh\n"
                   "[Quarn2]\nStartPointMesh=sub\\dir.mesh\n"
                   "[Quarn3]\nName=No mesh here\n");
  testing::internal::CaptureStderr();
  std::vector<gendata::ChallengeInfo> got = gendata::CollectChallenges(tables.Path());
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].sStartPointMesh, "plain.mesh");
  EXPECT_EQ(got[0].iGameType, 9);
  EXPECT_EQ(got[0].iNumTeams, 3);
  // Fielded by session team: the player's largest selection, then the
  // table's teams; one past the table's count fields none.
  const int fielded[] = {0, 4, 2, 0, 5, 0};
  for (int t = 0; t < 6; ++t) EXPECT_EQ(got[0].Fielded(t), fielded[t]) << t;
  ASSERT_EQ(got[0].vTeamAIType.size(), 3u);
  EXPECT_EQ(got[0].vTeamAIType[2], 2);
  EXPECT_EQ(got[0].vTeamAIType[0], -1);
  EXPECT_NE(log.find("escape.mesh"), std::string::npos);
  EXPECT_NE(log.find("dir.mesh"), std::string::npos);
}

TEST_F(GeneratedData, ASecondRunRemakesNothingThatIsUpToDate) {
  gendata::GenerateOptions opt;
  opt.sContentData = ContentData();
  opt.sOutData = dir->File("data");
  testing::internal::CaptureStderr();
  gendata::GenerateResult again = gendata::GenerateData(opt);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(again.iWritten, 0);
  EXPECT_EQ(again.iSkipped, result->iWritten);
  // A missing file is made again.
  std::filesystem::remove(Path(gendata::FighterMeshPaths()[0]));
  testing::internal::CaptureStderr();
  again = gendata::GenerateData(opt);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(again.iWritten, 1);
  EXPECT_TRUE(Load(gendata::FighterMeshPaths()[0]));
  // A run that did not finish leaves no completion mark: the next one makes
  // everything again, so no half-written mesh set passes as up to date.
  std::filesystem::remove(Path(".gendata-complete"));
  testing::internal::CaptureStderr();
  again = gendata::GenerateData(opt);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(again.iWritten, result->iWritten);
  EXPECT_EQ(again.iSkipped, 0);
}

}  // namespace
