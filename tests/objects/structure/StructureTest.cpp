/*
 * Covers structures from the record to the world: reading names and flags, choosing a collision
 * shape, taking damage, and creating bodies from mesh files on disk. Most tests build a small
 * floor mesh in memory, with or without collision spheres, and set a body up from it directly; one
 * goes through records, a temporary directory and the resource cache. Meshes, caches and hooks are
 * lent to the bodies, so they have to outlive them, which fixes the order of declarations and of
 * the clean-up calls. The world's step and clock are set by hand to make the damage figures exact.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "objects/body/GameCollisionInfo.h"
#include "objects/structure/StaticTerrainAttachment.h"
#include "objects/structure/StructureBody.h"
#include "objects/structure/StructureHooks.h"
#include "objects/structure/StructureRecords.h"
#include "physics/rigid/RigidCollisionBody.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshCompanions.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/MeshResource.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/mesh/ShadedMesh.h"
#include "spatial/octree/Octree.h"
#include "support/PhysicsMeshes.h"
#include "support/TempDir.h"
#include "support/WorldTestObjects.h"

namespace {

// The length includes the NUL, without which a name is refused.
std::vector<uint8_t> Bytes(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s) + 1); }

// Three words, then the name. The offset in the third word is 12, directly behind the words;
// offsetShift moves it past the data, and a null name leaves it pointing at the end.
std::vector<uint8_t> ArenaRecord(uint32_t flags, const char* name, int offsetShift = 0) {
  CByteWriter w;
  w.U32(0);
  w.U32(flags);
  w.U32(static_cast<uint32_t>(12 + offsetShift));
  std::vector<uint8_t> out = w.Buffer();
  if (name) out.insert(out.end(), name, name + std::strlen(name) + 1);
  return out;
}

TEST(StructureRecords, NamesAreTerminatedInsideTheBlockAndStayInsideTheDataRoot) {
  const struct {
    int32_t type;
    std::vector<uint8_t> data;
    bool ok;
    const char* file;
  } cases[] = {
      {1017, Bytes("towers\\tower.mesh"), true, "towers\\tower.mesh"},
      {1018, Bytes("gate.mesh"), true, "gate.mesh"},
      {1017, {'a', 'b'}, false, ""},
      {1017, {}, false, ""},
      {1020, ArenaRecord(2, "tower.mesh"), true, "/d/data/arenas/pit/tower.mesh"},
      {1020, ArenaRecord(0, "..\\..\\shared\\tree.mesh"), true, "/d/data/shared/tree.mesh"},
      {1020, ArenaRecord(0, "..\\..\\..\\etc\\passwd"), false, ""},
      {1020, ArenaRecord(0, "/etc/passwd"), false, ""},
      {1020, ArenaRecord(0, "c:\\x.mesh"), false, ""},
      {1020, ArenaRecord(0, "tower.mesh", 100), false, ""},
      {1020, ArenaRecord(0, nullptr, 0), false, ""},
      {1020, {1, 2, 3, 4, 5, 6, 7, 8}, false, ""},
      {62, Bytes("x"), false, ""},
  };
  // Types 1017 and 1018 keep the name as written. Type 1020 resolves it against the arena
  // directory and turns backslashes round: two steps up from /d/data/arenas/pit reach /d/data,
  // which is allowed, while a third leaves the data root and is refused. So are absolute paths and
  // drive letters.
  for (const auto& c : cases) {
    StructureRecord r;
    EXPECT_EQ(ReadStructureRecord(c.type, c.data.data(), c.data.size(), "/d/data", "/d/data/arenas/pit", r), c.ok)
        << c.type << " " << c.file;
    if (c.ok) {
      EXPECT_EQ(r.sFileName, c.file);
    }
  }
  StructureRecord r;
  std::vector<uint8_t> shadows = ArenaRecord(2, "a.mesh");
  ASSERT_TRUE(ReadStructureRecord(1020, shadows.data(), shadows.size(), "/d/data", "/d/data/arenas/pit", r));
  // Flag value 2 stands for receiving shadows and must not set the foreground as well.
  EXPECT_TRUE(r.bReceivesShadows);
  EXPECT_FALSE(r.bForeground);
  std::vector<uint8_t> unfaded = Bytes("a.mesh");
  ASSERT_TRUE(ReadStructureRecord(1018, unfaded.data(), unfaded.size(), "/d", "/d/a", r));
  EXPECT_TRUE(r.bFadingOff);
}

// A world whose octree spans ±50, with the structures' mesh made in it.
class StructureWorld : public ::testing::Test {
protected:
  void SetUp() override { world.GetOctree()->CreateRoot(TAabb{{-50, -50, -50}, {50, 50, 50}}); }
  // A floor with the given number of collision spheres of radius 0.5, at x = 0, 1, 2 and so on.
  // With none, the body has to collide by the faces.
  std::unique_ptr<ShadedMesh> Mesh(int spheres) {
    MeshDescription d = phystest::Floor(2, 1.0f);
    d.sName = "tower";
    for (int i = 0; i < spheres; ++i)
      d.vAttributes.push_back(phystest::Entry(2, {float(i), 0, 0}, phystest::Floats({0.5f})));
    return phystest::Build(d);
  }
  // Declared before the world, which is constructed with it and destroyed before it.
  CWorldLog log;
  CProbeWorld world{log};
};

TEST_F(StructureWorld, ImpactsContactsAndAreaDamageFollowTheThresholds) {
  // Declared before the body, which gets a bare pointer to it, so that the mesh is destroyed last.
  auto mesh = Mesh(1);
  CStructureBody s;
  ASSERT_TRUE(s.SetupFromMesh(TTransform::Identity(), mesh.get(), false, true, true, true, false));
  world.fStep = 0.033f;
  IntersectionHit hit;
  s.ApplyImpact(hit, 256.0f);
  // 256 is the threshold itself and does no damage.
  EXPECT_EQ(s.fDamage, 0.0f);
  s.ApplyImpact(hit, 300.0f);
  // Just the excess counts: 300 - 256 = 44, times the step of 0.033 and 0.2, is about 0.29.
  EXPECT_NEAR(s.fDamage, 44.0f * 0.033f * 0.2f, 1e-5f);

  s.fDamage = 0;
  TVector3 centre{0, 0, 0};
  AreaCollisionInfo area;
  area.iKind = GameCollisionKind::AreaDamage;
  area.pCentre = &centre;
  area.fAmount = 100.0f;
  area.fRadius = 10.0f;
  area.fFalloff = 0.5f;
  hit.point = {4, 0, 0};  // u = 0.4
  s.OnCollision(&area, hit);
  s.OnCollision(&area, hit);  // the same descriptor again in this update
  // At 4 of 10 units with falloff 0.5 the share is 1 - 0.4 * 0.5 = 0.8, so 100 does 2.64 in a step
  // of 0.033. The repeated call adds nothing.
  EXPECT_NEAR(s.fDamage, 100.0f * 0.8f * 0.033f, 1e-4f);
  // The update lets the descriptor count again, so what keeps the next hit from adding damage is
  // its distance and not the repetition.
  s.Update(0.033f);
  hit.point = {20, 0, 0};  // outside the radius
  s.OnCollision(&area, hit);
  EXPECT_NEAR(s.fDamage, 100.0f * 0.8f * 0.033f, 1e-4f);

  DamageCollisionInfo damage;
  damage.iKind = GameCollisionKind::Damage;
  damage.fAmount = 500.0f;
  s.OnCollision(&damage, hit);
  // 500 goes in without the step factor and is cut to the maximum, where channel 5 turns to 1.
  EXPECT_EQ(s.fDamage, s.fMaxDamage);
  EXPECT_EQ(s.GetTriggerValue(5), 1.0f);
  s.Update(0.033f);
  s.OnCollision(&damage, hit);
  EXPECT_EQ(s.fDamage, s.fMaxDamage);

  // Clients never change damage.
  CStructureBody c;
  world.SetNetworkMode(4);
  c.TakeDamage(hit, 10.0f);
  EXPECT_EQ(c.fDamage, 0.0f);
  // Back to the former mode before the bodies are destroyed at the end of the test.
  world.SetNetworkMode(1);
}

TEST_F(StructureWorld, ChannelsReadDamageAndRecentContact) {
  // Needs no mesh: the channels are computed from the damage and the time of the last contact.
  CStructureBody s;
  s.fDamage = 30.0f;
  const struct {
    int channel;
    float value;
  } at30[] = {{0, 1}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 0}, {6, 0}, {7, 0}, {8, 1}, {9, 0}, {15, 0}};
  for (const auto& c : at30) EXPECT_EQ(s.GetTriggerValue(c.channel), c.value) << c.channel;

  world.dGameTime = 10.0;
  RigidImpactInfo contact;
  contact.iKind = GameCollisionKind::Contact;
  contact.fImpulse = 40000.0f;
  IntersectionHit hit;
  s.OnCollision(&contact, hit);
  s.OnCollision(&contact, hit);  // contacts are not limited per update
  // Each contact of 40000 adds 1, and both count although no update lies between them.
  EXPECT_NEAR(s.fDamage, 30.0f + 2.0f, 1e-4f);
  // 0.9 s after the contact it still counts as recent, at 1.1 s no longer. Channels 20 and 21 are
  // opposites, so exactly one of them is 1.
  world.dGameTime = 10.9;
  EXPECT_EQ(s.GetTriggerValue(20), 1.0f);
  EXPECT_EQ(s.GetTriggerValue(21), 0.0f);
  world.dGameTime = 11.1;
  EXPECT_EQ(s.GetTriggerValue(20), 0.0f);
  EXPECT_EQ(s.GetTriggerValue(21), 1.0f);
}

TEST_F(StructureWorld, CollisionIsASphereTreeObstacleOrOnePolygonPerFace) {
  auto one = Mesh(1), three = Mesh(3), none = Mesh(0);
  {
    CStructureBody s;
    ASSERT_TRUE(s.SetupFromMesh(TTransform::Identity(), one.get(), false, true, true, true, false));
    ASSERT_NE(s.pSphereTree, nullptr);
    // A lone sphere is itself the root of the tree; several hang below a common one.
    EXPECT_EQ(s.pSphereTree->uChildCount, 0u);
    EXPECT_FLOAT_EQ(s.pSphereTree->radius, 0.5f);
    ASSERT_NE(s.pObstacle, nullptr);
    EXPECT_EQ(s.polygons.CountInitialised(), 0u);
  }
  {
    CStructureBody s;
    ASSERT_TRUE(s.SetupFromMesh(TTransform::Identity(), three.get(), false, true, true, true, false));
    ASSERT_NE(s.pSphereTree, nullptr);
    EXPECT_EQ(s.pSphereTree->uChildCount, 3u);
    // Centres at 0, 1 and 2 with radius 0.5 span -0.5 to 2.5, so an enclosing sphere needs at
    // least half of 3. The margin allows for rounding.
    EXPECT_GE(s.pSphereTree->radius, 1.5f - 0.01f);
  }
  {
    CStructureBody s;
    ASSERT_TRUE(s.SetupFromMesh(TTransform::Identity(), none.get(), false, true, true, true, false));
    EXPECT_EQ(s.pSphereTree, nullptr);
    // The floor of 2 by 2 cells has two triangles to a cell, hence eight faces.
    EXPECT_EQ(s.polygons.CountInitialised(), 8u);
    EXPECT_EQ(s.pPolygonInstance, s.pMeshInstance);
  }
  {
    // Outside the world: no collision at all.
    CStructureBody s;
    // The fourth argument is what differs from the block before: the same mesh now gets no
    // polygons.
    ASSERT_TRUE(s.SetupFromMesh(TTransform::Identity(), none.get(), false, false, true, true, false));
    EXPECT_EQ(s.polygons.CountInitialised(), 0u);
  }
}

// The background flags come with an obstacle or with levels of detail; a
// structure that plays sounds stays networked though it has no effects.
TEST_F(StructureWorld, LevelsOfDetailAndSoundsShapeTheSetUp) {
  // Both bits have to be present to count as background; one alone does not pass the comparison
  // below.
  const uint32_t background = 0x10000000u | ObjectFlags::CastsShadows;
  MeshDescription d = phystest::Floor(2, 1.0f);
  d.sName = "tower";
  d.vAttributes.push_back(phystest::Entry(1, {0, 0, 0}, phystest::Floats({5.0f})));
  MeshDescription far = phystest::Floor(1, 1.0f);
  far.sName = "tower_LOD1";
  d.vChildren.push_back(std::move(far));
  // Runs parallel to vChildren, so a child needs its entry here as well.
  d.vChildAttachment.push_back(0);
  auto withLod = phystest::Build(d);
  ASSERT_EQ(withLod->vChildren.size(), 1u);
  // Set by hand on the built child; this marks it as a level of detail for the set-up.
  withLod->vChildren[0]->uFlags |= meshflag::kLod;
  auto plain = Mesh(0);
  struct Case {
    ShadedMesh* mesh;
    bool foreground, background;
  } cases[] = {{withLod.get(), false, true}, {withLod.get(), true, false}, {plain.get(), false, false}};
  for (const Case& c : cases) {
    CStructureBody s;
    ASSERT_TRUE(s.SetupFromMesh(TTransform::Identity(), c.mesh, false, true, c.foreground, true, false));
    // None of these meshes has a sphere, so an obstacle cannot be the source of the flags. That
    // leaves the level of detail, and a foreground structure goes without them even so.
    EXPECT_EQ(s.pObstacle, nullptr);
    EXPECT_EQ((s.uObjectFlags & background) == background, c.background) << c.mesh->GetName() << c.foreground;
  }

  // The set-up looks at the mesh's sounds when it runs, so the record has to be there before the
  // call; clearing it later affects the next body, not this one.
  plain->vSounds.push_back(MeshSoundRecord{});
  CStructureBody sounding;
  ASSERT_TRUE(sounding.SetupFromMesh(TTransform::Identity(), plain.get(), false, true, true, true, false));
  EXPECT_TRUE(sounding.GetFlags() & GameObjectFlags::Networked);
  plain->vSounds.clear();
  CStructureBody silent;
  ASSERT_TRUE(silent.SetupFromMesh(TTransform::Identity(), plain.get(), false, true, true, true, false));
  EXPECT_FALSE(silent.GetFlags() & GameObjectFlags::Networked);
}

TEST_F(StructureWorld, LevelRecordsPlaceStructuresFromGeneratedMeshes) {
  CTempDir dir;
  const std::string arena = dir.Path() + "/data/arenas/pit";
  std::filesystem::create_directories(arena);
  MeshDescription d = phystest::Floor(2, 1.0f);
  d.sName = "tower";
  d.vAttributes.push_back(phystest::Entry(2, {0, 0, 0}, phystest::Floats({0.5f})));
  ASSERT_TRUE(WriteMesh(d, arena + "/tower.mesh"));
  // The cache can make a mesh from a file only once the type has its create function.
  RegisterResourceType(kResourceTypeMesh, CreateMeshResource, FreeMeshResource);
  CResourceCache cache;
  // The world outlives this local cache, so the pointer is taken back at the end of the test.
  world.SetResourceCache(&cache);

  TTransform at = TTransform::Identity();
  at.origin = {5, 5, 0};
  std::vector<uint8_t> rec = ArenaRecord(2, "tower.mesh");
  const std::string root = dir.Path() + "/data";
  CStructureBody* s = CreateStructureFromRecord(1020, at, rec.data(), rec.size(), root.c_str(), arena.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_NE(s->GetObjectId(), 0);
  EXPECT_NE(s->pObstacle, nullptr);
  EXPECT_TRUE(s->pObstacle->uObjectFlags & ObjectFlags::InOctree);
  EXPECT_FALSE(s->GetFlags() & GameObjectFlags::Networked);
  EXPECT_NEAR(s->GetWorldTransform().origin.x, 5.0f, 1e-6f);
  std::vector<CBoundedObject*> found;
  world.GetOctree()->QueryAll(&found, 0);
  // The octree holds the obstacle, a separate object from the structure that owns it.
  EXPECT_NE(std::find(found.begin(), found.end(), s->pObstacle.get()), found.end());

  // A 1017 name is used as written, so here it carries the full path.
  std::vector<uint8_t> named = Bytes((arena + "/tower.mesh").c_str());
  EXPECT_NE(CreateStructureFromRecord(1017, at, named.data(), named.size(), root.c_str(), arena.c_str()), nullptr);
  // 1018 is 1017 with distance fading off down the instance tree.
  CStructureBody* faded = CreateStructureFromRecord(1017, at, named.data(), named.size(), root.c_str(), arena.c_str());
  CStructureBody* unfaded =
      CreateStructureFromRecord(1018, at, named.data(), named.size(), root.c_str(), arena.c_str());
  ASSERT_NE(faded, nullptr);
  ASSERT_NE(unfaded, nullptr);
  EXPECT_EQ(faded->pMeshInstance->fFadeNear, 0.0f);
  EXPECT_EQ(unfaded->pMeshInstance->bDistanceFade, 0);
  // A million units puts the fade out of reach, in addition to the switch being off.
  EXPECT_EQ(unfaded->pMeshInstance->fFadeNear, 1000000.0f);
  EXPECT_EQ(unfaded->pMeshInstance->fFadeFar, 1000000.0f);
  std::vector<uint8_t> missing = Bytes((arena + "/none.mesh").c_str());
  EXPECT_EQ(CreateStructureFromRecord(1017, at, missing.data(), missing.size(), root.c_str(), arena.c_str()), nullptr);
  // Three steps up from data/arenas/pit end above the data root, this time written with forward
  // slashes.
  std::vector<uint8_t> escape = ArenaRecord(0, "../../../tower.mesh");
  EXPECT_EQ(CreateStructureFromRecord(1020, at, escape.data(), escape.size(), root.c_str(), arena.c_str()), nullptr);

  // The structures use meshes from the local cache, so they go first, while it is still alive;
  // then the world lets go of it.
  world.EnvironmentNuke();
  world.SetResourceCache(nullptr);
}

TEST_F(StructureWorld, StaticAttachmentWithoutEffectsLeavesNothing) {
  // Static because the hook is a plain function pointer: a lambda with captures would not convert
  // to one. It is zeroed by hand, as it keeps its value if the test is repeated in one run.
  static int calls;
  calls = 0;
  StructureHooks hooks;
  hooks.pfnAddEffectsFromAttribute = [](CAttachObjectCarrier& carrier, CMeshInstance*, int attribute) {
    ++calls;
    // Attribute 0 adds no effect, which is the case where no attachment may remain.
    if (attribute != 1) return;
    struct Boxed : CAttachEffect {
      TAabb GetBounds(TAabb& out) override {
        out = TAabb{{1, 1, 1}, {2, 3, 4}};
        return out;
      }
    };
    carrier.AddEffect(new Boxed);
  };
  SetStructureHooks(hooks);
  auto mesh = Mesh(0);
  CMeshInstance level;
  ASSERT_TRUE(level.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, true, nullptr));
  EXPECT_EQ(CreateStaticTerrainAttachment(&level, 0), nullptr);
  CStaticTerrainAttachment* a = CreateStaticTerrainAttachment(&level, 1);
  ASSERT_NE(a, nullptr);
  // The hook ran for the first attribute too; it was the lack of an effect that gave null.
  EXPECT_EQ(calls, 2);
  // The attachment has no extent of its own and takes its box from the effect's bounds.
  EXPECT_EQ(a->box.min.x, 1.0f);
  EXPECT_EQ(a->box.max.z, 4.0f);
  EXPECT_TRUE(a->uObjectFlags & ObjectFlags::Renderable);
  EXPECT_TRUE(a->uObjectFlags & ObjectFlags::SingleNode);
  EXPECT_STREQ(a->GetName(), "<Static Terrain Attachment>");
  // Removes the attachment while the instance and the mesh it was made from still exist.
  world.EnvironmentNuke();
  // The hooks are global, so an empty set is put back for the tests that follow.
  SetStructureHooks({});
}

}  // namespace
