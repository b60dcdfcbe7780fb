/*
 * Checks how a node's world transform is built from its parent and its own base, animated and
 * offset transforms, and when the cached result is dropped. A setter clears the valid bit on the
 * node and its subtree, and the next read recomputes what it needs; passing true refreshes the
 * node itself at once but leaves its children dirty. Classification bits for scale and mirroring
 * travel down the chain with the transforms. Parent and child links own nothing, so either end may
 * be deleted first and must unhook itself from the other.
 */
#include <gtest/gtest.h>

#include <memory>

#include "scene/xform/XFormNode.h"

namespace {

TTransform Translation(float x, float y, float z) {
  TTransform t = TTransform::Identity();
  t.origin.Set(x, y, z);
  return t;
}

// Puts one factor on each axis, so equal values give a uniform scale.
TTransform Rows(float a, float b, float c) {
  TTransform t = TTransform::Identity();
  t.rot.Set(a, 0, 0, 0, b, 0, 0, 0, c);
  return t;
}

// The rows are where the local axes end up: (1, 0, 0) goes to (0, 1, 0), and (0, 2, 0) goes to
// (-2, 0, 0). The move is added after the turn.
TTransform QuarterTurnAboutZ(float x, float y, float z) {
  TTransform t = Translation(x, y, z);
  t.rot.Set(0, 1, 0, -1, 0, 0, 0, 0, 1);  // local X along world Y
  return t;
}

void ExpectVecNear(const TVector3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

}  // namespace

TEST(XFormNode, NewNodeIsValidIdentity) {
  CXFormNode n;
  // The comparison is exact: a new node carries no classification bits and needs no update before
  // its first read.
  EXPECT_EQ(n.wWorldFlags, CXFormNode::kValid);
  EXPECT_EQ(n.wLocalFlags, CXFormNode::kValid);
  EXPECT_TRUE(n.GetWorldTransform().IsIdentity());
  EXPECT_EQ(n.GetWorldScale(), 1.0f);
  EXPECT_TRUE(n.HasIdentityPlacement());
  EXPECT_FALSE(n.IsAnimated());
  EXPECT_EQ(n.GetName(), nullptr);
}

TEST(XFormNode, WorldIsParentThenBaseThenAnimated) {
  CXFormNode parent, child;
  parent.SetLocalTransform(QuarterTurnAboutZ(10, 0, 0), true);
  TTransform local = Translation(1, 0, 0);
  parent.AddChild(&child, &local);
  ASSERT_EQ(child.GetParent(), &parent);
  ExpectVecNear(child.GetWorldTransform().origin, 10, 1, 0);

  // The animated transform applies inside the base one.
  child.SetAnimatedTransform(Translation(0, 2, 0), false);
  // The animated move (0, 2, 0) becomes (1, 2, 0) through the base, (-2, 1, 0) through the
  // parent's turn and (8, 1, 0) after its move.
  ExpectVecNear(child.GetWorldTransform().origin, 8, 1, 0);
  // Recomputing keeps the world transform it replaces.
  ExpectVecNear(child.tPreviousWorld.origin, 10, 1, 0);

  // Moving the parent dirties the child; the next read recomputes it.
  parent.SetLocalTransform(QuarterTurnAboutZ(0, 0, 5), false);
  EXPECT_FALSE(child.wWorldFlags & CXFormNode::kValid);
  ExpectVecNear(child.GetWorldTransform().origin, -2, 1, 5);
}

TEST(XFormNode, ClassificationOfTheBaseTransform) {
  TTransform mirrored = TTransform::Identity();
  mirrored.rot.Set(1, 0, 0, 0, -1, 0, 0, 0, 1);
  // The bits build up: 0x2 for anything but identity, 0x4 for scale, 0x8 for non-uniform scale and
  // 0x10 for mirroring. A mirrored transform carries all of them, even though its axes keep length
  // 1.
  struct Case {
    const char* what;
    TTransform t;
    uint16_t bits;
  } cases[] = {
      {"identity", TTransform::Identity(), 0},
      {"moved", Translation(0, 0, 1), 0x2},
      {"turned", QuarterTurnAboutZ(0, 0, 0), 0x2},
      {"uniform", Rows(2, 2, 2), 0x6},
      {"non-uniform", Rows(1, 1, 2), 0xE},
      {"mirrored", mirrored, 0x1E},
  };
  for (const Case& c : cases) {
    CXFormNode n;
    n.SetLocalTransform(QuarterTurnAboutZ(1, 1, 1), true);  // stale bits must go
    n.SetLocalTransform(c.t, true);
    EXPECT_EQ(n.wLocalFlags, c.bits | CXFormNode::kValid) << c.what;
    EXPECT_TRUE(n.wWorldFlags & CXFormNode::kValid) << c.what;
  }
}

TEST(XFormNode, ScaleAndPlacementComeDownTheChain) {
  CXFormNode parent, child, grandchild;
  parent.SetLocalTransform(Rows(2, 2, 2), true);
  parent.AddChild(&child, nullptr);
  child.AddChild(&grandchild, nullptr);
  // Neither the child nor the grandchild scales anything itself, so the 2 comes from two levels
  // up.
  EXPECT_EQ(grandchild.GetWorldScale(), 2.0f);
  EXPECT_FALSE(grandchild.HasIdentityPlacement());

  parent.SetLocalTransform(TTransform::Identity(), true);
  EXPECT_EQ(grandchild.GetWorldScale(), 1.0f);
  EXPECT_TRUE(grandchild.HasIdentityPlacement());
  // Animation is not placement.
  grandchild.SetAnimatedTransform(Translation(3, 0, 0), false);
  EXPECT_TRUE(grandchild.HasIdentityPlacement());
}

TEST(XFormNode, SkinBitSurvivesRecomputationButNotDirtying) {
  CXFormNode parent, child;
  parent.AddChild(&child, nullptr);
  child.GetWorldTransform();
  child.wWorldFlags |= CXFormNode::kSkinValid;
  child.SetAnimatedTransform(Translation(1, 0, 0), false);
  EXPECT_FALSE(child.wWorldFlags & CXFormNode::kSkinValid);
  child.wWorldFlags |= CXFormNode::kSkinValid;
  // Clearing the valid bit by hand forces a recomputation without the dirtying done by a setter,
  // which would clear the skin bit too.
  child.wWorldFlags &= static_cast<uint16_t>(~CXFormNode::kValid);
  child.UpdateWorldTransform();
  EXPECT_TRUE(child.wWorldFlags & CXFormNode::kSkinValid);
  parent.MarkDirty();
  EXPECT_EQ(child.wWorldFlags & (CXFormNode::kValid | CXFormNode::kSkinValid), 0);
}

TEST(XFormNode, EitherDeletionOrderLeavesNoDanglingLinks) {
  auto parent = std::make_unique<CXFormNode>();
  auto child = std::make_unique<CXFormNode>();
  parent->SetLocalTransform(Translation(4, 0, 0), true);
  parent->AddChild(child.get(), nullptr);
  EXPECT_EQ(child->GetWorldTransform().origin.x, 4.0f);
  parent.reset();
  EXPECT_EQ(child->GetParent(), nullptr);
  // The deleted parent's move must go as well: x was 4 and the child is now a root with an
  // identity base.
  EXPECT_TRUE(child->GetWorldTransform().IsIdentity());

  auto p2 = std::make_unique<CXFormNode>();
  auto c2 = std::make_unique<CXFormNode>();
  p2->AddChild(c2.get(), nullptr);
  c2.reset();
  EXPECT_TRUE(p2->GetChildren().empty());
  // Dirtying goes through the children, so it would touch the deleted node if the parent still
  // listed it.
  p2->MarkDirty();
}

TEST(XFormNode, AddChildAgainMovesIt) {
  CXFormNode a, b, child;
  a.AddChild(&child, nullptr);
  // Adding a child to its present parent must not list it twice.
  a.AddChild(&child, nullptr);
  EXPECT_EQ(a.GetChildren().size(), 1u);
  b.AddChild(&child, nullptr);
  EXPECT_TRUE(a.GetChildren().empty());
  EXPECT_EQ(child.GetParent(), &b);
}

TEST(XFormNode, OffsetAppliesInsideTheAnimatedTransform) {
  CXFormNode parent, child;
  parent.SetLocalTransform(QuarterTurnAboutZ(10, 0, 0), true);
  TTransform local = Translation(1, 0, 0);
  parent.AddChild(&child, &local);
  child.SetAnimatedTransform(Translation(0, 2, 0), false);
  child.SetOffsetTransform(QuarterTurnAboutZ(0, 0, 3), false);
  // parent ∘ base ∘ animated ∘ offset: the offset's origin (0, 0, 3) goes
  // through the animation (0, 2, 3), the base (1, 2, 3) and the parent's
  // quarter turn and move (8, 1, 3); both quarter turns add up to a half.
  const TTransform& w = child.GetWorldTransform();
  ExpectVecNear(w.origin, 8, 1, 3);
  ExpectVecNear(w.rot.rows[0], -1, 0, 0);
  ExpectVecNear(w.rot.rows[1], 0, -1, 0);
  ExpectVecNear(w.rot.rows[2], 0, 0, 1);

  // The offset outlives new animated and base transforms.
  child.SetAnimatedTransform(TTransform::Identity(), false);
  child.SetLocalTransform(TTransform::Identity(), true);
  // With both other transforms at identity, the offset's origin (0, 0, 3) meets only the parent's
  // turn and move, giving (10, 0, 3). The two quarter turns still make a half turn.
  ExpectVecNear(child.GetWorldTransform().origin, 10, 0, 3);
  ExpectVecNear(child.GetWorldTransform().rot.rows[0], -1, 0, 0);
  EXPECT_TRUE(child.GetLocalTransform().IsIdentity());  // the animated part alone
}

TEST(XFormNode, OffsetMarksTheSubtreeDirty) {
  CXFormNode parent, child;
  parent.AddChild(&child, nullptr);
  child.GetWorldTransform();
  child.wWorldFlags |= CXFormNode::kSkinValid;
  parent.SetOffsetTransform(Translation(0, 0, 2), false);
  EXPECT_FALSE(parent.wWorldFlags & CXFormNode::kValid);
  EXPECT_EQ(child.wWorldFlags & (CXFormNode::kValid | CXFormNode::kSkinValid), 0);
  ExpectVecNear(child.GetWorldTransform().origin, 0, 0, 2);
  // The read before the offset was set left the origin at zero, and that is the value kept here.
  ExpectVecNear(child.tPreviousWorld.origin, 0, 0, 0);

  parent.SetOffsetTransform(Translation(0, 0, 5), true);
  EXPECT_TRUE(parent.wWorldFlags & CXFormNode::kValid);
  EXPECT_FALSE(child.wWorldFlags & CXFormNode::kValid);
  ExpectVecNear(child.GetWorldTransform().origin, 0, 0, 5);
}

TEST(XFormNode, OffsetJoinsTheWorldClassification) {
  TTransform mirrored = TTransform::Identity();
  mirrored.rot.Set(1, 0, 0, 0, -1, 0, 0, 0, 1);
  // Masks the classification bits, so that the valid and skin bits do not disturb the comparisons.
  constexpr uint16_t kClass = 0x1E;
  // The expected scale of the non-uniform case is 2, its largest factor, and mirroring leaves the
  // scale at 1.
  struct Case {
    const char* what;
    TTransform t;
    uint16_t bits;
    float scale;
  } cases[] = {
      {"identity", TTransform::Identity(), 0, 1.0f},
      {"turned only", QuarterTurnAboutZ(0, 0, 0), 0x2, 1.0f},
      {"uniform", Rows(2, 2, 2), 0x6, 2.0f},
      {"non-uniform", Rows(1, 1, 2), 0xE, 2.0f},
      {"mirrored", mirrored, 0x1E, 1.0f},
  };
  for (const Case& c : cases) {
    CXFormNode parent, child;
    parent.AddChild(&child, nullptr);
    parent.SetOffsetTransform(Rows(3, 3, 3), false);  // stale bits must go
    parent.SetOffsetTransform(c.t, false);
    // Seen on the node and down the chain, whatever the base transforms say.
    EXPECT_EQ(parent.GetWorldTransform().IsIdentity(), c.bits == 0) << c.what;
    EXPECT_EQ(child.HasIdentityPlacement(), c.bits == 0) << c.what;
    // The flags are read as a plain field, which does not update anything, so the placement query
    // on the child has to come first.
    EXPECT_EQ(child.wWorldFlags & kClass, c.bits) << c.what;
    EXPECT_NEAR(child.GetWorldScale(), c.scale, 0.1f) << c.what;
    EXPECT_EQ(parent.wLocalFlags & kClass, 0) << c.what;  // the base's own bits stay the base's
  }
}
