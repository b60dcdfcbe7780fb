// A sprite set's mesh runs the attach effects its blocks hold, through the
// adapter the effects layer registers with the scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AttachTestUtil.h"
#include "effects/world/attach/AttachCompiler.h"
#include "effects/world/attach/AttachMeshEffects.h"
#include "scene/sprite/MeshSpriteSet.h"

namespace {
std::vector<std::string> gShown;

struct SpriteSetEffects : ::testing::Test {
  void SetUp() override {
    gShown.clear();
    AttachEffectHooks hooks;
    hooks.pfnSetMessageLine = [](int, const char* text) { gShown.emplace_back(text); };
    SetAttachEffectHooks(hooks);
    InstallAttachMeshEffects();
  }
  void TearDown() override {
    SetMeshEffectSource(nullptr);
    SetAttachEffectHooks(AttachEffectHooks{});
  }

  std::unique_ptr<CMeshInstance> InstanceWithBlock(const std::vector<AttachEffectText>& effects) {
    MeshDescription desc = testmesh::Square("spritemesh");
    if (!effects.empty()) {
      std::vector<uint8_t> block;
      EXPECT_TRUE(CompileAttachBlock(effects, AttachCompileSource{}, block));
      testmesh::AddAttribute(desc, kAttachBlockType, block, {0, 0, 0});
    }
    meshes.push_back(testmesh::Build(desc));
    auto instance = std::make_unique<CMeshInstance>();
    EXPECT_TRUE(testmesh::Bind(*instance, meshes.back().get()));
    return instance;
  }
  // Declared first so that they outlive the sets that point into them.
  std::vector<std::unique_ptr<ShadedMesh>> meshes;
};
}  // namespace

TEST_F(SpriteSetEffects, TheSetsMeshRunsItsEffectsAndANewInstanceReplacesThem) {
  CMeshSpriteSet set;
  set.SetInstance(InstanceWithBlock({{"text", "text = \"first\" maxCount = 2 waitTime = 1"}}));
  ASSERT_EQ(set.GetEffects().size(), 1u);
  for (int i = 0; i < 5; ++i) set.Update(1.0f);
  EXPECT_EQ(gShown, (std::vector<std::string>{"first", "first"}));

  gShown.clear();
  set.SetInstance(InstanceWithBlock({{"text", "text = \"second\""}}));
  ASSERT_EQ(set.GetEffects().size(), 1u);
  set.Update(1.0f);
  EXPECT_EQ(gShown, std::vector<std::string>{"second"});

  // A mesh without attach blocks carries nothing.
  set.SetInstance(InstanceWithBlock({}));
  EXPECT_TRUE(set.GetEffects().empty());
  set.SetInstance(nullptr);
  EXPECT_TRUE(set.GetEffects().empty());
}
