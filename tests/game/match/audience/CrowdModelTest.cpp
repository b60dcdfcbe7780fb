/*
 * Plays clips on a crowd model made from a mesh and follows which sprite frame it names as time
 * advances, from the state before any clip to the grown bounds.
 */
#include <gtest/gtest.h>

#include "game/match/audience/CrowdModel.h"
#include "scene/mesh/ShadedMesh.h"
#include "CrowdTestSupport.h"

namespace {

TEST(CrowdModel, AMeshSpectatorPlaysClipsAndNamesItsSpriteFrame) {
  // The model is given a raw pointer to this mesh; declared first, the mesh is destroyed last.
  auto mesh = std::make_unique<ShadedMesh>();
  ASSERT_TRUE(BuildMesh(crowdtest::Spectator(), *mesh));
  std::unique_ptr<ICrowdModel> model = MakeMeshCrowdModel(mesh.get(), 1);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(MakeMeshCrowdModel(nullptr, 0), nullptr);
  EXPECT_TRUE(model->HasClip("clapa_in"));  // names compare without case
  EXPECT_FALSE(model->HasClip("Boo_In"));
  EXPECT_FALSE(model->HasClip(nullptr));
  EXPECT_EQ(model->GetSpriteFrame(), 0);
  // No clip has been played yet, so the mode is -1 and the frame is 0.
  EXPECT_EQ(model->GetClipTimeMode(), -1);

  model->PlayClip("ClapA_In");
  EXPECT_EQ(model->GetClipTimeMode(), 0);
  EXPECT_FALSE(model->IsClipFinished());
  // Just past the clip's end, so rounding cannot leave it unfinished.
  model->Advance(0.31f);
  EXPECT_TRUE(model->IsClipFinished());

  model->PlayClip("ClapA_Mirror");
  EXPECT_EQ(model->GetClipTimeMode(), 1);
  EXPECT_FLOAT_EQ(model->GetClipLength(), 0.3f);
  EXPECT_EQ(model->GetSpriteFrame(), 3);
  model->Advance(0.15f);
  EXPECT_EQ(model->GetSpriteFrame(), 4);  // 3 + 3 x (0.15 / 0.3), truncated

  // The bounds grow by 2.5% of the size on each side.
  TAabb b = model->GetBounds();
  // The model is 1.8 tall, and 2.5% of that is 0.045.
  EXPECT_NEAR(b.min.z, -0.045f, 1e-4f);
  EXPECT_NEAR(b.max.z, 1.845f, 1e-4f);
}

}  // namespace
