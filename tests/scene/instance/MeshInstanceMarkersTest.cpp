// Markers as an instance places them: on the instance or on a bone, turned
// with the instance, and per morph frame where the mesh keeps a transform
// per frame.
#include <gtest/gtest.h>

#include "InstanceTestUtil.h"
#include "scene/instance/SkeletonNode.h"

using namespace insttest;

namespace {
MeshDescription::Attribute Marker(const TVector3& at, int32_t bone = -1, bool withFrames = false) {
  MeshDescription::Attribute a;
  a.iType = 9;
  a.transform.origin = at;
  a.iBone = bone;
  a.bWithFrames = withFrames;
  return a;
}

void ExpectNear(const TVector3& a, const TVector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}
}  // namespace

TEST(MeshInstanceMarkers, AMarkerFollowsItsInstanceAndItsBone) {
  MeshDescription d = SkinnedSquare();
  d.vAttributes.push_back(Marker({1, 0, 0}));      // 0: on the instance
  d.vAttributes.push_back(Marker({0, 0, 2}, 1));   // 1: on the tip bone
  d.vAttributes.push_back(Marker({0, 0, 2}));      // 2: given a bone the skin lacks below
  auto mesh = Build(d);
  ASSERT_EQ(mesh->vAttributeBones.size(), 3u);
  mesh->vAttributeBones[2] = 7;
  CMeshInstance inst;
  Init(inst, mesh.get());
  ASSERT_NE(inst.GetSkeletonNodes(), nullptr);
  EXPECT_EQ(inst.GetAttributeNode(0), &inst);
  EXPECT_EQ(inst.GetAttributeNode(1), &inst.GetSkeletonNodes()[1]);
  EXPECT_EQ(inst.GetAttributeNode(2), &inst);
  EXPECT_EQ(inst.GetAttributeNode(-1), &inst);

  // The instance a quarter turn about z (x to y) and lifted; the tip posed
  // 3 along x.
  TTransform place = TTransform::Identity();
  place.rot.rows[0].Set(0, 1, 0);
  place.rot.rows[1].Set(-1, 0, 0);
  place.origin.Set(10, 0, 5);
  inst.SetLocalTransform(place, true);
  TTransform pose = TTransform::Identity();
  pose.origin.Set(3, 0, 0);
  inst.GetSkeletonNodes()[1].SetAnimatedTransform(pose, false);

  TVector3 p;
  ASSERT_TRUE(inst.GetAttributePosition(0, p));
  ExpectNear(p, {10, 1, 5});
  ASSERT_TRUE(inst.GetAttributePosition(1, p));
  ExpectNear(p, {10, 3, 7});
  TTransform t;
  ASSERT_TRUE(inst.GetAttributeTransform(0, t));
  ExpectNear(t.rot.rows[0], {0, 1, 0});

  // No such marker: false, the output untouched.
  t.origin.Set(-7, -7, -7);
  EXPECT_FALSE(inst.GetAttributeTransform(3, t));
  EXPECT_FALSE(inst.GetAttributeTransform(-1, t));
  EXPECT_EQ(t.origin, TVector3(-7, -7, -7));
}

TEST(MeshInstanceMarkers, PerFrameTransformsFollowTheMorphFrame) {
  MeshDescription d = Square();
  d.uFrameCount = 3;
  const std::vector<TVector3> rest = d.vPositions;
  for (int f = 1; f < 3; ++f) d.vPositions.insert(d.vPositions.end(), rest.begin(), rest.end());
  d.vAttributes.push_back(Marker({1, 0, 0}, -1, true));
  d.vAttributes.push_back(Marker({2, 0, 0}));
  auto mesh = Build(d);
  ASSERT_EQ(mesh->uFrameCount, 3u);
  ASSERT_EQ(mesh->vFrameTransforms[0].size(), 3u);
  mesh->vFrameTransforms[0][0].origin.Set(100, 0, 0);  // frame 0 reads the attribute's own
  mesh->vFrameTransforms[0][2].origin.Set(0, 5, 0);
  CMeshInstance inst;
  Init(inst, mesh.get());
  TVector3 p;
  const struct {
    int frame, marker;
    TVector3 want;
  } cases[] = {{0, 0, {1, 0, 0}}, {1, 0, {1, 0, 0}}, {2, 0, {0, 5, 0}}, {2, 1, {2, 0, 0}}};
  for (const auto& c : cases) {
    inst.SetVertexFrame(c.frame);
    ASSERT_TRUE(inst.GetAttributePosition(c.marker, p));
    EXPECT_EQ(p, c.want) << c.frame << " " << c.marker;
  }
}
