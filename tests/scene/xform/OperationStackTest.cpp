/*
 * Plays two clips of one key track on transform nodes and checks the resulting poses together with
 * the entries left on each node's operation stack. A play replaces the old key sequence at once,
 * or, given a blend time and something to blend from, stacks old sequence, new sequence and blend
 * until the blend ends and only the new clip remains. Markers divide a stack into layers that can
 * be played separately. The node a play is called on owns the operations and its children's stacks
 * point to the same ones, so advancing the root drives the whole subtree. Operations that drop out
 * of use are deleted by a later advance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/anim/AnimationClip.h"
#include "scene/anim/KeyTrack.h"
#include "scene/xform/XFormNode.h"
#include "scene/xform/XFormOperations.h"

namespace {

using C = AnimationClip;

// One track holds two poses: frames 0..9 sit at x = 1 and frames 10..19 at
// x = 3. Clip "A" plays the first span and clip "B" the second, both
// looping over 5 time units at one frame per unit.
struct Fixture {
  // Nodes keep pointers to the track and to clips in the table, so tests declare the fixture
  // before their nodes and it outlives them.
  KeyTrack track;
  AnimationClipTable clips;

  Fixture() {
    track.fFrameTime = 1.0f;
    // Each pose has a key at both ends of its span, so interpolation inside a span is constant and
    // x alone tells which clip is showing. Only between frames 9 and 10 would x change, and
    // neither clip plays there.
    track.vPositionKeys = {{0, 0, {1, 0, 0}}, {9, 0, {1, 0, 0}}, {10, 0, {3, 0, 0}}, {19, 0, {3, 0, 0}}};
    track.RecomputeSpans();
    // Each header is followed by the range record that makes it pose anything. The event record
    // starts at frame 12, which is clip time 12 - 10 = 2 in "B", and is queried by its last value,
    // 4.
    clips.vClips = {C::Make("A", C::kGroupHeader, C::kLoop, 0, 5, 1, 5, 1),
                    C::Make("", C::kKeyTrackRange, C::kLoop, 0, 5, 1, 5, 0),
                    C::Make("B", C::kGroupHeader, C::kLoop, 10, 5, 1, 5, 2),
                    C::Make("", C::kKeyTrackRange, C::kLoop, 10, 5, 1, 5, 0),
                    C::Make("", C::kEventMarker, C::kLoop, 12, 1, 0, 0, 4)};
  }
  const C* A() const { return clips.FindClip("A"); }
  const C* B() const { return clips.FindClip("B"); }
};

// The world position includes the parents, so on a child it is the sum of several poses; tests
// that want the node's own pose read GetLocalTransform instead.
float X(CXFormNode& n) { return n.GetWorldTransform().origin.x; }

// Lists the operations from bottom to top as pointers. Comparing two such lists shows that no
// operation was swapped for an equal one or moved.
std::vector<CXFormControlOp*> Ops(const CXFormNode& n) {
  std::vector<CXFormControlOp*> ops;
  for (const XFormOperandEntry& e : n.operations.vOperandStack) ops.push_back(e.pOperation);
  return ops;
}

}  // namespace

TEST(OperationStack, EmptyStackKeepsTheAnimatedTransform) {
  Fixture f;
  CXFormNode n;
  n.SetKeyTrack(&f.track);
  n.SetLocalTransform(TTransform::Identity(), true);
  // The track would give x = 1 at time 0, but without an operation nothing samples it.
  EXPECT_EQ(X(n), 0.0f);
  n.AdvanceOperations(1.0f);
  EXPECT_EQ(X(n), 0.0f);
  EXPECT_TRUE(n.IsAnimated());
  EXPECT_EQ(n.FindKeyTrack(), &f.track);
}

TEST(OperationStack, PlayWithoutBlendReplacesTheClipAtOnce) {
  Fixture f;
  CXFormNode n;
  n.SetKeyTrack(&f.track);
  // The arguments after the clip are start time, blend time, whether children play too, a subtree
  // to leave out, and speed.
  n.PlayAnimation(f.A(), 0, 0, true, nullptr, 1);
  EXPECT_EQ(X(n), 1.0f);
  n.PlayAnimation(f.B(), 0, 0, true, nullptr, 1);
  ASSERT_EQ(n.operations.GetSize(), 1);
  EXPECT_EQ(n.operations.GetCurrentClip(), f.B());
  // The new pose must show without any advance in between.
  EXPECT_EQ(X(n), 3.0f);
  // The dropped key sequence is deleted at the next advance.
  n.AdvanceOperations(0.25f);
  EXPECT_EQ(n.operations.vOwnedOperations.size(), 1u);
}

TEST(OperationStack, BlendCrossFadesThenCollapsesToTheNewClip) {
  Fixture f;
  CXFormNode root, bone;
  root.SetKeyTrack(&f.track);
  bone.SetKeyTrack(&f.track);
  root.AddChild(&bone, nullptr);
  root.PlayAnimation(f.A(), 0, 0, true, nullptr, 1);
  root.AdvanceOperations(0.25f);
  root.PlayAnimation(f.B(), 0, 0.5f, true, nullptr, 1);
  // A's sequence, B's sequence and the blend that reads both.
  EXPECT_EQ(root.operations.GetSize(), 3);
  EXPECT_EQ(root.operations.GetCurrentClip(), f.B());

  // Weight elapsed / 0.5 from A's pose (x = 1) to B's (x = 3); reading the
  // bone alone must see every step.
  for (int step = 1; step <= 3; ++step) {
    root.AdvanceOperations(0.125f);
    // The weights are 0.25, 0.5 and 0.75, so x runs through 1.5, 2 and 2.5.
    float w = step * 0.125f / 0.5f;
    EXPECT_NEAR(bone.GetLocalTransform().origin.x, 1 + 2 * w, 1e-5f) << "step " << step;
    // Only the root is advanced; the bone has its own stack entries, but they share the root's
    // operations.
    EXPECT_EQ(bone.operations.GetSize(), 3);
  }
  root.AdvanceOperations(0.125f);  // elapsed reaches 0.5
  for (CXFormNode* n : {&root, &bone}) {
    ASSERT_EQ(n->operations.GetSize(), 1);
    EXPECT_EQ(n->operations.GetCurrentClip(), f.B());
    EXPECT_EQ(n->GetLocalTransform().origin.x, 3.0f);
  }
  // The root's pose and the bone's add up: 3 + 3.
  EXPECT_NEAR(X(bone), 6.0f, 1e-5f);
  // The collapse only takes A's sequence and the blend off the stacks; this further advance
  // deletes them.
  root.AdvanceOperations(0.125f);
  EXPECT_EQ(root.operations.vOwnedOperations.size(), 1u);  // only B's sequence is left
}

TEST(OperationStack, NodesWithoutTrackOrHistoryDoNotBlend) {
  Fixture f;
  CXFormNode root, plain;
  root.SetKeyTrack(&f.track);
  root.AddChild(&plain, nullptr);
  root.PlayAnimation(f.A(), 0, 0.5f, true, nullptr, 1);  // nothing to blend from
  EXPECT_EQ(root.operations.GetSize(), 1);
  root.PlayAnimation(f.B(), 0, 0.5f, true, nullptr, 1);
  EXPECT_EQ(root.operations.GetSize(), 3);
  EXPECT_EQ(plain.operations.GetSize(), 1);  // no key track: plain replace
  EXPECT_EQ(plain.operations.GetCurrentClip(), f.B());
  // The first advance ends the root's blend and the second deletes what it dropped. The plain node
  // let go of A's sequence earlier, while the root's blend was still reading it.
  root.AdvanceOperations(0.5f);
  root.AdvanceOperations(0.5f);
  EXPECT_EQ(root.operations.vOwnedOperations.size(), 1u);
}

TEST(OperationStack, ExcludedSubtreeIsLeftUntouched) {
  Fixture f;
  CXFormNode root, arm, hand, leg;
  for (CXFormNode* n : {&root, &arm, &hand, &leg}) n->SetKeyTrack(&f.track);
  root.AddChild(&arm, nullptr);
  arm.AddChild(&hand, nullptr);
  root.AddChild(&leg, nullptr);
  root.PlayAnimation(f.A(), 0, 0, true, nullptr, 1);
  const auto armOps = Ops(arm), handOps = Ops(hand);

  // Naming the arm leaves out everything below it as well, so the hand keeps clip A too.
  root.PlayAnimation(f.B(), 0, 0.5f, true, &arm, 1);
  EXPECT_EQ(Ops(arm), armOps);
  EXPECT_EQ(Ops(hand), handOps);
  EXPECT_EQ(leg.operations.GetSize(), 3);
  // One time unit in total, well past the 0.5 blend. The root and leg drop A's sequence on the
  // way, but it must not be deleted while the arm and hand still play it.
  for (int i = 0; i < 4; ++i) root.AdvanceOperations(0.25f);
  EXPECT_EQ(Ops(arm), armOps);
  EXPECT_EQ(Ops(hand), handOps);
  EXPECT_EQ(hand.GetLocalTransform().origin.x, 1.0f);
  EXPECT_EQ(leg.GetLocalTransform().origin.x, 3.0f);
  EXPECT_EQ(leg.operations.GetCurrentClip(), f.B());
}

TEST(OperationStack, LayeredClipPlaysAboveTheMarkerAndSkipsTheExcluded) {
  Fixture f;
  CXFormNode root, arm, hand;
  for (CXFormNode* n : {&root, &arm, &hand}) n->SetKeyTrack(&f.track);
  root.AddChild(&arm, nullptr);
  arm.AddChild(&hand, nullptr);
  root.PlayAnimation(f.A(), 0, 0, true, nullptr, 1);
  // The marker goes on top of the stack (-1) and on the children too, so the hand now holds A's
  // sequence and the marker.
  root.PushMarker(1, true, -1);
  const auto handOps = Ops(hand);
  ASSERT_EQ(handOps.size(), 2u);

  // In this call the last argument is the id of the marker whose layer takes the clip, and speed
  // is the third.
  root.PlayAnimationWithCurve(f.B(), 0, 1, 0, {}, true, &arm, 1);
  EXPECT_EQ(Ops(hand), handOps);
  EXPECT_EQ(Ops(arm).size(), 2u);
  ASSERT_EQ(root.operations.GetSize(), 3);
  EXPECT_EQ(root.GetLocalTransform().origin.x, 3.0f);        // the layer shows
  EXPECT_EQ(root.operations.GetCurrentClip(), f.A());        // the base query looks below the marker
  EXPECT_EQ(hand.GetLocalTransform().origin.x, 1.0f);

  // A base-layer play goes below the marker and leaves the layer alone.
  root.PlayAnimation(f.B(), 0, 0, false, nullptr, 1);
  // B's new sequence takes A's place at index 0, so the size stays 3 and the marker stays at index
  // 1.
  ASSERT_EQ(root.operations.GetSize(), 3);
  EXPECT_EQ(root.operations.GetCurrentClip(), f.B());
  EXPECT_EQ(root.operations.vOperandStack[1].pOperation->iKind, CXFormControlOp::kMarker);
}

TEST(OperationStack, LayerFadesOutBackToTheBaseClip) {
  // The curve runs from the new clip to the old: when it ends at 0 the
  // layer collapses onto its marker and the base clip shows again.
  Fixture f;
  CXFormNode n;
  n.SetKeyTrack(&f.track);
  n.PlayAnimation(f.A(), 0, 0, true, nullptr, 1);
  n.PushMarker(1, true, -1);
  n.PlayAnimationWithCurve(f.B(), 0, 1, 1.0f, {1, 0.5f, 0}, true, nullptr, 1);
  // From the bottom: A, the marker, B and the blend. The curve starts at 1, so B shows in full at
  // first.
  ASSERT_EQ(n.operations.GetSize(), 4);
  EXPECT_EQ(n.GetLocalTransform().origin.x, 3.0f);
  n.AdvanceOperations(0.25f);
  // After a quarter of the blend time the curve is halfway between its first two points: (1 + 0.5)
  // / 2 = 0.75 of B.
  EXPECT_NEAR(n.GetLocalTransform().origin.x, 1 + 2 * 0.75f, 1e-5f);
  n.AdvanceOperations(0.75f);
  ASSERT_EQ(n.operations.GetSize(), 2);
  EXPECT_EQ(n.GetLocalTransform().origin.x, 1.0f);
  // The links must be mended as well: the marker is the top again and feeds nothing, and A feeds
  // the marker.
  EXPECT_EQ(n.operations.vOperandStack[1].pConsumer, nullptr);
  EXPECT_EQ(n.operations.vOperandStack[0].pConsumer, n.operations.vOperandStack[1].pOperation);
}

TEST(OperationStack, OffsetStaysOnTopOfThePlayingClip) {
  Fixture f;
  CXFormNode n;
  n.SetKeyTrack(&f.track);
  n.SetLocalTransform(TTransform::Identity(), true);
  TTransform turn = TTransform::Identity();
  turn.rot.Set(0, 1, 0, -1, 0, 0, 0, 0, 1);
  turn.origin.Set(0, 0, 2);
  // The offset is kept apart from the operation stack, so replacing the clip cannot remove it.
  // Below, z and the turn can come only from the offset, and x only from the clip.
  n.SetOffsetTransform(turn, false);
  for (const C* clip : {f.A(), f.B()}) {
    n.PlayAnimation(clip, 0, 0, true, nullptr, 1);
    n.AdvanceOperations(0.5f);
    const TTransform& w = n.GetWorldTransform();
    EXPECT_EQ(w.origin.x, clip == f.A() ? 1.0f : 3.0f);
    EXPECT_EQ(w.origin.z, 2.0f);
    EXPECT_EQ(w.rot.rows[0].y, 1.0f);  // still turned
  }
}

TEST(OperationStack, ClipQueries) {
  Fixture f;
  CXFormNode n;
  n.SetKeyTrack(&f.track);
  // On an empty stack each query gives a neutral answer instead of failing.
  EXPECT_EQ(n.operations.GetCurrentClip(), nullptr);
  EXPECT_EQ(n.operations.GetClipLength(), 0.0f);
  EXPECT_FALSE(n.operations.IsClipFinished());
  EXPECT_EQ(n.operations.IsInClipMarker(4), 0.0f);
  n.operations.SetClipTime(2);  // nothing to set

  n.PlayAnimation(f.B(), 0, 0, true, nullptr, 2);
  EXPECT_EQ(n.operations.GetClipLength(), 5.0f);
  n.AdvanceOperations(1.0f);
  EXPECT_EQ(n.operations.GetClipTime(), 2.0f);  // speed 2
  // The marker test wraps the time and the finished test does not: 7.5 is 2.5 into the second
  // loop, inside the marker, yet already past the length of 5. At exactly 5 the clip counts as
  // finished.
  struct Case {
    float time;
    bool finished;
    float marker;  // frame 12 is clip time 2..3
  } cases[] = {{0.0f, false, 0}, {2.5f, false, 1}, {4.99f, false, 0}, {5.0f, true, 0}, {7.5f, true, 1}};
  for (const Case& c : cases) {
    n.operations.SetClipTime(c.time);
    EXPECT_EQ(n.operations.IsClipFinished(), c.finished) << "t " << c.time;
    EXPECT_EQ(n.operations.IsInClipMarker(4), c.marker) << "t " << c.time;
  }
  // Setting the time re-poses the node.
  n.operations.SetClipTime(0);
  EXPECT_EQ(X(n), 3.0f);
}

TEST(OperationStack, ClipWithoutRangeOrWithoutClip) {
  Fixture f;
  AnimationClipTable noRange;
  noRange.vClips = {C::Make("still", C::kGroupHeader, C::kLoop, 0, 5, 1, 5, 0)};
  CXFormNode n;
  n.SetKeyTrack(&f.track);
  n.SetAnimatedTransform(TTransform::Identity(), false);
  // The clip is found and played, but the identity set above stays in place.
  n.PlayAnimation(noRange.FindClip("still"), 0, 0, true, nullptr, 1);
  EXPECT_EQ(X(n), 0.0f);  // nothing evaluates without a range record
  // Without a clip the start time is not relative to a range: 12 at one frame per unit is frame
  // 12, in the second pose.
  n.PlayAnimation(nullptr, 12, 0, true, nullptr, 1);
  EXPECT_EQ(X(n), 3.0f);  // raw track time
}

TEST(OperationStack, DeepStackWarns) {
  CXFormNode n;
  for (int i = 0; i < 20; ++i) n.PushMarker(i, false, -1);
  testing::internal::CaptureStderr();
  // The count in the message includes the marker being pushed, hence 21. Output from the first 20
  // pushes is not captured, so it is not checked.
  n.PushMarker(20, false, -1);
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Warning: Node Operand Count is getting high! (21)\n"), std::string::npos) << out;
}

TEST(OperationStack, DestroyingTheOwnerClearsSharedOperations) {
  Fixture f;
  auto root = std::make_unique<CXFormNode>();
  CXFormNode bone;
  bone.SetKeyTrack(&f.track);
  root->AddChild(&bone, nullptr);
  root->PlayAnimation(f.A(), 0, 0, true, nullptr, 1);
  root->PushMarker(1, true, -1);
  root->PlayAnimation(f.B(), 0, 0.5f, true, nullptr, 1);
  // From the bottom: A, B, the blend and the marker, since a base play goes below the marker. All
  // four belong to the root.
  ASSERT_EQ(bone.operations.GetSize(), 4);
  root.reset();
  EXPECT_EQ(bone.operations.GetSize(), 0);
  EXPECT_EQ(bone.GetParent(), nullptr);
  // These calls have no expectations; they must simply run without reaching the operations that
  // died with the root.
  bone.AdvanceOperations(0.1f);
  bone.GetWorldTransform();
}

TEST(OperationStack, RemoveOperationTakesOperandsAlong) {
  Fixture f;
  CXFormNode n;
  n.SetKeyTrack(&f.track);
  n.PlayAnimation(f.A(), 0, 0, true, nullptr, 1);
  n.PlayAnimation(f.B(), 0, 0.5f, true, nullptr, 1);
  n.PushMarker(3, false, -1);
  ASSERT_EQ(n.operations.GetSize(), 4);
  // Operands are found downwards from their operation: the blend at index 2 has operand 0 at index
  // 1 and operand 1 at index 0. A key sequence has none, which gives -1.
  EXPECT_EQ(n.FindOperand(2, 0), 1);
  EXPECT_EQ(n.FindOperand(2, 1), 0);
  EXPECT_EQ(n.FindOperand(0, 0), -1);
  EXPECT_EQ(n.RemoveOperation(2), 3);  // the blend and both key sequences
  ASSERT_EQ(n.operations.GetSize(), 1);
  // An index outside the stack removes nothing.
  EXPECT_EQ(n.RemoveOperation(5), 0);
  for (int i = 0; i < 2; ++i) n.AdvanceOperations(0.1f);
  EXPECT_EQ(n.operations.vOwnedOperations.size(), 1u);  // the marker
}

TEST(OperationStack, EachLayerTakesOperationsBelowTheNextMarker) {
  Fixture f;
  CXFormNode n;
  n.SetKeyTrack(&f.track);
  n.PlayAnimation(f.A(), 0, 0, false, nullptr, 1);
  n.PushMarker(1, false, -1);
  n.PushMarker(2, false, 1);  // the layer of marker 1 holds marker 2
  // Spells the stack from bottom to top. Whatever is not a marker is cast to a key sequence, which
  // holds only because the plays in this test have no blend time; a blend entry would be misread.
  auto kinds = [&] {
    std::string s;
    for (const XFormOperandEntry& e : n.operations.vOperandStack)
      s += e.pOperation->iKind == CXFormControlOp::kMarker
               ? "M" + std::to_string(static_cast<CMarkerOperation*>(e.pOperation)->iId)
               : (static_cast<CKeySequenceXForm*>(e.pOperation)->pClip == f.A() ? "A" : "B");
    return s;
  };
  EXPECT_EQ(kinds(), "AM1M2");
  n.PlayAnimationWithCurve(f.B(), 0, 1, 0, {}, false, nullptr, 1);
  EXPECT_EQ(kinds(), "AM1BM2");
  // Marker 2 is the topmost, so its layer is open upwards and the clip lands at the end of the
  // stack.
  n.PlayAnimationWithCurve(f.B(), 0, 1, 0, {}, false, nullptr, 2);
  EXPECT_EQ(kinds(), "AM1BM2B");
  // Each marker passes on what lies below it: the top of the stack shows.
  EXPECT_EQ(n.operations.vOperandStack[3].pConsumer, nullptr);
  // Entry 3 is marker 2 and entry 2 is the clip of layer 1. The marker consumes that clip, but the
  // clip above the marker does not consume the marker.
  EXPECT_EQ(n.operations.vOperandStack[2].pConsumer, n.operations.vOperandStack[3].pOperation);
  // Replaying layer 1 drops only that layer's previous clip.
  n.PlayAnimationWithCurve(f.A(), 0, 1, 0, {}, false, nullptr, 1);
  EXPECT_EQ(kinds(), "AM1AM2B");
  EXPECT_EQ(n.operations.GetCurrentClip(), f.A());
}
