// Contact effects: the table the file fills and the choice of systems by the
// two surface materials of a contact.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "effects/particles/ParticleSystemInstance.h"
#include "effects/world/WorldEffectManager.h"
#include "physics/terrain/TerrainPolygons.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/collision/CollisionObject.h"
#include "spatial/rigid/SurfaceMaterial.h"
#include "support/FakeParticleSources.h"
#include "support/PhysicsMeshes.h"
#include "support/JunkBytes.h"
#include "support/TempDir.h"

namespace {
// At 300 particles a second a step of 0.033 s asks for about ten, and a lifespan of 1 outlasts
// that step, so one contact is enough to show live particles. Both files registered below hold
// this same text; the tests tell their systems apart by instance, not by content.
const char* kSparks =
    "Name = Sparks\nMaxParticlesLowDetail = 50\nDefaultLifespan = 1\nTickGeneratorsSeparate\n"
    "VolumeGenerator = { ParticlesPerSecond = 300 EmitCount = 1 GeometryType = BOX Timing = { 1 } }\n";

int Material(const char* name) { return FindContactMaterial(name); }

// Registers the two particle files before each test, so a line naming another file loads only if
// the test adds that file itself.
struct ContactFixture : ::testing::Test {
  CParticleTestContext context;
  void SetUp() override {
    context.resources.AddPsys("data/particles/sparks.psys", kSparks);
    context.resources.AddPsys("data/particles/dust.psys", kSparks);
  }
};

// A body resting on a partner: each shows its material as the kind says.
class CBody : public CActiveCollisionObject {
public:
  // A negative material leaves pMaterial null, which stands for a surface without a material; mat
  // then merely gets index 0 to keep the cast in range. pObject and pMaterial point into this very
  // body, so a copied body would still refer to the original.
  CBody(int kind, int material) {
    info.iKind = kind;
    info.pObject = this;
    info.pMaterial = material >= 0 ? &mat : nullptr;
    mat.uIndex = static_cast<uint16_t>(material < 0 ? 0 : material);
  }
  // The same record is returned whichever partner asks, so a test can change info or mat between
  // two contacts and the next one sees it.
  CollisionInfo* GetCollisionInfo(CCollisionObject*) override { return &info; }
  GenericIntersection* GetMotionQuery(float) override { return nullptr; }
  void CommitMotion(COctree*, GenericIntersection*) override {}
  CollisionInfo info;
  SurfaceMaterial mat;
};
}  // namespace

TEST_F(ContactFixture, LinesFillBothCellsAndShareOneSystemPerFile) {
  // A null path means no file is read; the entries come from the text below alone.
  CWorldEffectManager m(nullptr);
  // Three lines load: the wood and metal pair, the sand pair and the final grass and dirt pair.
  // Material names match in either case, since metal_solid here fills the cell that METAL_SOLID
  // finds below.
  m.LoadContactEffectsText(
      "// comment\n"
      "ContactParticles = ( impact, WOOD, metal_solid, data/particles/sparks.psys )\n"
      "ContactParticles = ( sliding, SAND, SAND, data/particles/sparks.psys )\n"
      "ContactParticles = ( bouncing, SAND, DIRT, data/particles/sparks.psys )\n"
      "ContactParticles = ( impact, SAND, MARBLE, data/particles/sparks.psys )\n"
      "ContactParticles = ( impact, SAND, DIRT, data/particles/missing.psys )\n"
      "ContactParticles ( impact, SAND, DIRT, data/particles/sparks.psys )\n"
      "ContactParticles = ( rolling, GRASS, DIRT, data/particles/dust.psys )\n");
  int wood = Material("WOOD"), metal = Material("METAL_SOLID"), sand = Material("SAND"), dirt = Material("DIRT");
  ASSERT_GE(wood, 0);
  // An entry is stored under both orders of its pair, so whoever looks up a contact need not sort
  // the two materials first.
  ASSERT_EQ(m.GetCell(wood, metal).size(), 1u);
  ASSERT_EQ(m.GetCell(metal, wood).size(), 1u);
  EXPECT_EQ(m.GetCell(wood, metal)[0].iType, ContactType::Impact);
  EXPECT_EQ(m.GetCell(sand, sand).size(), 1u);  // the same material twice: one cell, once
  EXPECT_TRUE(m.GetCell(sand, dirt).empty());   // bad type, material, file and syntax all skipped
  EXPECT_EQ(m.GetCell(dirt, Material("GRASS")).size(), 1u);  // the line after the bad ones still loads
  // Two instances for three loaded lines: the sparks file is named twice but made once, and dust
  // adds the second.
  EXPECT_EQ(m.GetInstanceCount(), 2);
  EXPECT_EQ(m.GetCell(wood, metal)[0].pInstance, m.GetCell(sand, sand)[0].pInstance);
  // An index outside the table gives an empty cell, both below zero and at the count itself, the
  // first value past the end.
  EXPECT_TRUE(m.GetCell(-1, 0).empty());
  EXPECT_TRUE(m.GetCell(0, kContactMaterialCount).empty());
}

// A file without one entry that loads is named once in the run, though
// every world reset makes its manager anew.
TEST_F(ContactFixture, AFileWithoutAnEntryThatLoadsIsNamedOnce) {
  CTempDir dir;
  const std::string junk = JunkBytes(600);
  const struct {
    const char* name;
    std::string text;
    const char* fault;  // null: nothing to tell
  } cases[] = {
      {"empty.ini", "", "is empty"},
      {"junk.ini", junk, "holds no contact effect that loads"},
      {"bad.ini", "ContactParticles = ( bouncing, WOOD, SAND, data/particles/dust.psys )\n",
       "holds no contact effect that loads"},
      {"good.ini", "ContactParticles = ( impact, WOOD, SAND, data/particles/dust.psys )\n", nullptr},
  };
  for (const auto& c : cases) {
    const std::string path = dir.WriteText(c.name, c.text);
    // The capture spans both managers, so a message repeated by the second one would be in the
    // log. The first is destroyed before the second is made, as in a world reset.
    testing::internal::CaptureStderr();
    { CWorldEffectManager first(path.c_str()); }
    CWorldEffectManager again(path.c_str());
    const std::string log = testing::internal::GetCapturedStderr();
    // The path is part of the searched prefix, so each case can only match the message about its
    // own file.
    const std::string line = "CWorldEffectManager: '" + path + "' ";
    const size_t at = log.find(line);
    EXPECT_EQ(again.GetInstanceCount(), c.fault ? 0 : 1) << c.name;
    if (!c.fault) {
      EXPECT_EQ(at, std::string::npos) << c.name << log;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << c.name << log;
    // The fault has to follow the prefix directly; finding its words elsewhere in the log would
    // not count.
    EXPECT_EQ(log.compare(at + line.size(), std::strlen(c.fault), c.fault), 0) << c.name << log;
    // Searching from one character past the first match finds only a second message.
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << c.name << ": told twice";
  }
}

TEST_F(ContactFixture, ContactChoosesTheSystemOfItsTwoMaterials) {
  CWorldEffectManager m(nullptr);
  m.LoadContactEffectsText(
      "ContactParticles = ( impact, WOOD, METAL_SOLID, data/particles/sparks.psys )\n"
      "ContactParticles = ( impact, WOOD, SAND, data/particles/dust.psys )\n");
  ASSERT_EQ(m.GetInstanceCount(), 2);
  // Instances are numbered in the order in which the lines first name their files: sparks is 0 and
  // dust is 1.
  CParticleSystemInstance* sparks = m.GetInstance(0);
  CParticleSystemInstance* dust = m.GetInstance(1);

  CBody body(CollisionKind::RigidBody, Material("METAL_SOLID"));
  CBody ground(CollisionKind::StaticPrimitive, Material("WOOD"));
  // The body names its partner here, and the effect takes its second material from that partner's
  // description.
  body.pContactObject = &ground;
  body.contactHit.point.Set(5, 6, 7);
  body.contactHit.normal.Set(0, 0, 1);
  m.SpawnImpactEffect(&body, TVector3(0, 0, 0), 1.0f, 0.033f);
  EXPECT_GT(sparks->uLiveCount, 0u);
  EXPECT_EQ(dust->uLiveCount, 0u);
  // The emitter has moved to the contact point, whose z is 7.
  EXPECT_FLOAT_EQ(sparks->GetEmitterTransform().origin.z, 7.0f);

  // The wrong contact type, a partner without a material, a material index
  // outside the table, or a sphere's description: nothing fires.
  uint32_t before = sparks->uLiveCount;
  // The pair has an impact entry but no sliding one, so the type alone must stop this call.
  m.SpawnSlidingEffect(&body, TVector3(1, 0, 0), 1.0f, 0.033f);
  CBody bare(CollisionKind::StaticPrimitive, -1);
  body.pContactObject = &bare;
  m.SpawnImpactEffect(&body, TVector3(1, 0, 0), 1.0f, 0.033f);
  CBody wild(CollisionKind::StaticPrimitive, 0);
  // The material pointer stays valid and only the index is out of range, so this reaches the index
  // check and not the null check.
  wild.mat.uIndex = 900;
  body.pContactObject = &wild;
  m.SpawnImpactEffect(&body, TVector3(1, 0, 0), 1.0f, 0.033f);
  CBody sphere(CollisionKind::Sphere, Material("WOOD"));
  body.pContactObject = &sphere;
  m.SpawnImpactEffect(&body, TVector3(1, 0, 0), 1.0f, 0.033f);
  // An exact match is possible because nothing advances the system between these calls; a single
  // wrong firing would add to the count.
  EXPECT_EQ(sparks->uLiveCount, before);

  body.info.pMaterial = &body.mat;
  // Only the body's material changes. With the wooden ground the pair is now wood and sand, which
  // selects dust.
  body.mat.uIndex = static_cast<uint16_t>(Material("SAND"));
  body.pContactObject = &ground;
  m.SpawnImpactEffect(&body, TVector3(0, 1, 0), 1.0f, 0.033f);
  EXPECT_GT(dust->uLiveCount, 0u);
}

TEST(ContactMeasure, RollingScalesAndSlidingIgnoresTheScale) {
  // The measure is not the true length: (3, -4, 0) has length 5 but measures 4.75, which equals 4
  // + 3 / 4, and doubling that gives 9.5. With a single nonzero component, as in the next line, it
  // is that component without its sign.
  EXPECT_FLOAT_EQ(ContactMeasure(TVector3(3, -4, 0)) * 2.0f, 9.5f);
  EXPECT_FLOAT_EQ(ContactMeasure(TVector3(0, 0, -2)), 2.0f);
}

// A path that cannot be opened must leave a usable manager with no instances.
TEST(ContactEffectsFile, MissingFileLeavesNoContacts) {
  CParticleTestContext context;
  CWorldEffectManager m("no/such/contacteffects.ini");
  EXPECT_EQ(m.GetInstanceCount(), 0);
}

TEST_F(ContactFixture, SystemsThatShadeWithTheEmitterTakeTheTerrainsTexelColour) {
  std::string shaded(kSparks);
  // The added keyword is the only difference from the plain sparks file, so a difference in colour
  // can come from nothing else.
  shaded.append("ShadeWithEmitterColor\n");
  context.resources.AddPsys("data/particles/shaded.psys", shaded.c_str());
  CWorldEffectManager m(nullptr);
  // Both lines name the same pair and type, so one contact fires both systems and their colours
  // can be compared.
  m.LoadContactEffectsText(
      "ContactParticles = ( impact, WOOD, METAL_SOLID, data/particles/shaded.psys )\n"
      "ContactParticles = ( impact, WOOD, METAL_SOLID, data/particles/sparks.psys )\n");
  ASSERT_EQ(m.GetInstanceCount(), 2);
  CParticleSystemInstance* shadedSystem = m.GetInstance(0);
  CParticleSystemInstance* plain = m.GetInstance(1);

  // A floor textured all over in one colour, made collidable.
  MeshDescription d = phystest::Floor(1, 4.0f, 0.0f, 0);
  MeshDescription::Texture t;
  t.sName = "ground";
  // All 64 pixels hold one colour, so the expected result does not depend on which texel a
  // polygon's coordinates select.
  t.vPixels.assign(64, 0xFF306090u);
  d.vTextures.push_back(t);
  // The instance is handed only a raw pointer, so the mesh is declared first and outlives it.
  std::unique_ptr<ShadedMesh> mesh = phystest::Build(d);
  CMeshInstance instance;
  instance.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
  CTerrainPolygonSet set;
  BuildTerrainPolygons(nullptr, &instance, set, 7, nullptr, false, false);
  ASSERT_FALSE(set.vBlocks.empty());
  const int wood = Material("WOOD"), metal = Material("METAL_SOLID");

  // On a textured terrain polygon the shaded system takes the texel there
  // (a point just off the face reads the nearest texel inside); the other
  // stays white, and so does the shaded one without a surface.
  for (uint32_t i = 0; i < set.vBlocks[0].uPolygonCount; ++i) {
    // Cleared on each pass so that a colour left from the previous polygon cannot satisfy the
    // check.
    shadedSystem->uColor = 0;
    m.FireContact(ContactType::Impact, wood, metal, TVector3(0.5f, -0.3f, 0.0f), TVector3(0, 0, 1),
                  TVector3(0, 0, 1), 1.0f, 0.033f, nullptr, &set.vBlocks[0].pPolygons[i]);
    EXPECT_EQ(shadedSystem->uColor, 0xFF306090u) << i;
    EXPECT_EQ(plain->uColor, 0xFFFFFFFFu);
  }
  // With no polygon the system returns to white instead of keeping the tint of the last textured
  // contact.
  m.FireContact(ContactType::Impact, wood, metal, TVector3(0.5f, -0.3f, 0.0f), TVector3(0, 0, 1), TVector3(0, 0, 1),
                1.0f, 0.033f, nullptr, nullptr);
  EXPECT_EQ(shadedSystem->uColor, 0xFFFFFFFFu);
}
