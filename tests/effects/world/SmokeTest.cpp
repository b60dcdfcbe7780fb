// Smoke puffs: life by type, lineage counts and their bound, rising and
// fading, and the limits on what mesh records may ask for.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/particles/ParticleRandom.h"
#include "effects/world/Smoke.h"
#include "support/FakeParticleSources.h"
#include "support/RecordingScene.h"

namespace {
struct SmokeFixture : ::testing::Test {
  CParticleTestContext context;
  std::vector<CTexture*> fireball, smoke;
  void SetUp() override {
    SeedParticleRandom(7);
    fireball = context.resources.AddTextures("data/textures/particles/fireball*.tga", 4);
    smoke = context.resources.AddTextures("data/textures/particles/smoke*.tga", 2);
    context.resources.AddTextures("data/textures/particles/dust.tga", 1);
  }
  int Total(const CSmokeManager& m) {
    int n = 0;
    for (int t = 0; t < kSmokeTypeCount; ++t) n += static_cast<int>(m.GetPuffs(t).size());
    return n;
  }
};
}  // namespace

TEST_F(SmokeFixture, LifeFollowsTheType) {
  CSmokeManager m;
  ASSERT_TRUE(m.AddPuff(0, {0, 0, 0}, {0, 0, 0}, 0, 2.0f, 1.0f, 1.0f, nullptr));
  ASSERT_TRUE(m.AddPuff(1, {0, 0, 0}, {0, 0, 0}, 0, 2.0f, 1.0f, 1.0f, nullptr));
  EXPECT_FLOAT_EQ(m.GetPuffs(0)[0]->fLife, 1.6f);
  EXPECT_FLOAT_EQ(m.GetPuffs(1)[0]->fLife, 1.0f);
  for (int i = 0; i < 11; ++i) m.Update(0.1f);
  EXPECT_TRUE(m.GetPuffs(1).empty());
  EXPECT_EQ(m.GetPuffs(0).size(), 1u);
  for (int i = 0; i < 6; ++i) m.Update(0.1f);
  EXPECT_EQ(Total(m), 0);
}

TEST_F(SmokeFixture, ExplosivenessBoundsTheLineage) {
  // E = 0 and 1 bear nothing; E bears at most 2^(E-1) puffs in all, so no
  // more can be alive at once.
  const struct {
    int e;
    int most;
  } cases[] = {{0, 1}, {1, 1}, {3, 4}, {5, 16}};
  for (const auto& c : cases) {
    CSmokeManager m;
    ASSERT_TRUE(m.AddPuff(2, {0, 0, 0}, {0, 0, 1}, c.e, 10.0f, 1.0f, 1.0f, nullptr));
    int most = 0;
    for (int i = 0; i < 600; ++i) {
      m.Update(0.02f);
      most = std::max(most, m.GetLiveCount());
    }
    EXPECT_LE(most, c.most) << c.e;
    if (c.e >= 3) {
      EXPECT_GT(most, 1) << c.e;
    }
    EXPECT_EQ(m.GetLiveCount(), 0) << c.e;
  }
}

TEST_F(SmokeFixture, RecordsCannotAskForMoreThanTheLimit) {
  CSmokeManager m;
  EXPECT_FALSE(m.AddPuff(-1, {0, 0, 0}, {0, 0, 0}, 0, 1.0f, 1.0f, 1.0f, nullptr));
  EXPECT_FALSE(m.AddPuff(4, {0, 0, 0}, {0, 0, 0}, 0, 1.0f, 1.0f, 1.0f, nullptr));
  EXPECT_FALSE(m.AddPuff(1, {0, 0, 0}, {0, 0, 0}, 0, 0.0f, 1.0f, 1.0f, nullptr));
  // An explosiveness of a million would ask for 2^999999 puffs.
  ASSERT_TRUE(m.AddPuff(2, {0, 0, 0}, {0, 0, 1}, 1000000, 10.0f, 1.0f, 1.0f, nullptr));
  EXPECT_EQ(m.GetPuffs(2)[0]->iExplosiveness, CSmokeManager::kMaxExplosiveness);
  for (int i = 0; i < 500; ++i) {
    m.AddPuff(1, {0, 0, 0}, {0, 0, 1}, 9, 10.0f, 1.0f, 1.0f, nullptr);
    m.Update(0.02f);
    ASSERT_LE(m.GetLiveCount(), m.GetLimit());
  }
  EXPECT_EQ(m.GetLimit(), 400);
}

TEST_F(SmokeFixture, SmokeRisesAndFades) {
  CRecordingScene scene;
  CSmokeManager m;
  ASSERT_TRUE(m.AddPuff(1, {20, 0, 0}, {0, 0, 2}, 0, 4.0f, 1.0f, 2.0f, nullptr));
  const SmokePuff* p = m.GetPuffs(1)[0];
  float lastZ = p->position.z;
  int lastAlpha = 256;
  for (int i = 0; i < 19; ++i) {
    m.Update(0.1f);
    ASSERT_EQ(m.GetPuffs(1).size(), 1u);
    EXPECT_GT(p->position.z, lastZ);
    lastZ = p->position.z;
    float t = p->Progress();
    TColor c(LerpColorWord(LerpColorWord(0xFF646464u, 0xFF323232u, 0.0f), 0x00141414u, t));
    EXPECT_LT(c.a, lastAlpha);
    lastAlpha = c.a;
  }
  EXPECT_NEAR(lastZ, 3.8f, 1e-3f);
  EXPECT_LT(lastAlpha, 30);
  // Steam's velocity grows by 1 + 0.1 dt each step; smoke's does not.
  CSmokeManager g;
  g.AddPuff(2, {0, 0, 0}, {0, 0, 1}, 0, 10.0f, 1.0f, 1.0f, nullptr);
  g.Update(0.5f);
  EXPECT_FLOAT_EQ(g.GetPuffs(2)[0]->velocity.z, 1.05f);
  EXPECT_FLOAT_EQ(p->velocity.z, 2.0f);
  // Drawing picks frames and colours without touching the puffs.
  scene.rm.BeginScene(nullptr, nullptr, true);
  m.Draw(&scene.rm);
  scene.rm.EndScene();
}

TEST_F(SmokeFixture, ChildrenShareTheOwnersTagList) {
  ParticleTagList owner;
  {
    CSmokeManager m;
    ASSERT_TRUE(m.AddPuff(2, {0, 0, 0}, {0, 0, 1}, 4, 10.0f, 1.0f, 1.0f, &owner));
    for (int i = 0; i < 200; ++i) m.Update(0.02f);
    int linked = 0;
    for (ParticleTag* t = owner.pHead; t; t = t->pNext) ++linked;
    EXPECT_EQ(linked, m.GetLiveCount());
    EXPECT_GT(linked, 1);
  }
  // The manager going away takes its puffs out of the owner's list.
  EXPECT_EQ(owner.pHead, nullptr);
}
