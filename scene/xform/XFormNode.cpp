/*
 * Keeps a tree of transform nodes and brings world transforms up to date on demand. Changing a
 * transform clears valid bits down the tree; UpdateWorldTransform later updates the parents first,
 * evaluates the node's operation stack if its animated transform is stale, and composes the
 * result. On the stack, operands lie below the operation that consumes them, so evaluation begins
 * at the top entry. One operation may sit on the stacks of many nodes but is owned by the node it
 * was played on, whose AdvanceOperations moves it forward and deletes it once no stack holds it.
 */
#include "scene/xform/XFormNode.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "scene/anim/AnimationClip.h"
#include "scene/xform/XFormOperations.h"

namespace {

constexpr uint16_t kClassBits = CXFormNode::kNotIdentity | CXFormNode::kScaled | CXFormNode::kNonUniform |
                                CXFormNode::kMirrored;

// Mirroring is tested first and sets all four bits, so a mirrored transform also counts as scaled
// and non-uniform. Scale is judged with a tolerance of 0.01; an unscaled transform gives 0 only if
// it is the identity.
uint16_t ClassifyTransform(const TTransform& t) {
  if (t.rot.IsMirrored()) return kClassBits;
  switch (t.rot.ClassifyScale(0.01f)) {
    case 1:
      return CXFormNode::kNotIdentity | CXFormNode::kScaled;
    case 2:
      return CXFormNode::kNotIdentity | CXFormNode::kScaled | CXFormNode::kNonUniform;
    default:
      return t.IsIdentity() ? 0 : CXFormNode::kNotIdentity;
  }
}

const TTransform kIdentity = TTransform::Identity();

// v × (rows r0, r1, r2)
inline TVector3 RowTimes(const TVector3& v, const TVector3& r0, const TVector3& r1, const TVector3& r2) {
  return {v.x * r0.x + v.y * r1.x + v.z * r2.x, v.x * r0.y + v.y * r1.y + v.z * r2.y,
          v.x * r0.z + v.y * r1.z + v.z * r2.z};
}

// out = a ∘ b ∘ c (c first), the per-bone hot path. a ∘ b stays in locals
// rather than a stored temporary: a transform written float by float and
// read straight back in wider loads stalls on store forwarding.
void ComposeChain(const TTransform& a, const TTransform& b, const TTransform& c, TTransform& out) {
  const TVector3 &a0 = a.rot.rows[0], &a1 = a.rot.rows[1], &a2 = a.rot.rows[2];
  const TVector3 m0 = RowTimes(b.rot.rows[0], a0, a1, a2);
  const TVector3 m1 = RowTimes(b.rot.rows[1], a0, a1, a2);
  const TVector3 m2 = RowTimes(b.rot.rows[2], a0, a1, a2);
  // The inner origin is turned and scaled by a before a's own origin is added. If a doubles and
  // sits at x = 10, a b origin of x = 3 ends up at 10 + 3 * 2 = 16.
  const TVector3 o = a.origin + RowTimes(b.origin, a0, a1, a2);
  const TVector3 n0 = RowTimes(c.rot.rows[0], m0, m1, m2);
  const TVector3 n1 = RowTimes(c.rot.rows[1], m0, m1, m2);
  const TVector3 n2 = RowTimes(c.rot.rows[2], m0, m1, m2);
  const TVector3 p = o + RowTimes(c.origin, m0, m1, m2);
  // Written only after every input has been read, so out may be the same object as a, b or c.
  out.rot.rows[0] = n0;
  out.rot.rows[1] = n1;
  out.rot.rows[2] = n2;
  out.origin = p;
}

}  // namespace

// Starts with both kValid bits set, which agrees with the identity transforms: nothing needs
// evaluating until something changes.
CXFormNode::CXFormNode()
    : wWorldFlags(kValid),
      wLocalFlags(kValid),
      tBaseLocal(TTransform::Identity()),
      tWorld(TTransform::Identity()),
      pParent(nullptr),
      tAnimatedLocal(TTransform::Identity()),
      fWorldScale(1.0f),
      tPreviousWorld(TTransform::Identity()),
      pKeyTrack(nullptr),
      tOffset(TTransform::Identity()),
      wOffsetFlags(0) {}

CXFormNode::~CXFormNode() {
  while (!operations.vOperandStack.empty()) RemoveOperation(static_cast<int>(operations.vOperandStack.size()) - 1);
  // Deleting an operation takes it off the stacks of the other nodes that
  // still hold it (the rest of the subtree it was played on).
  std::vector<CXFormControlOp*> owned;
  // Moved out first, so the deletes below walk a list that no method of this node can change
  // meanwhile.
  owned.swap(operations.vOwnedOperations);
  for (CXFormControlOp* op : owned) delete op;
  // Owners may delete parents and children in any order: leave no pointer
  // to this node behind.
  if (pParent) {
    auto& siblings = pParent->vChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (CXFormNode* child : vChildren) {
    child->pParent = nullptr;
    child->MarkDirty();  // now a root: its world no longer includes this node
  }
}

void CXFormNode::AddChild(CXFormNode* child, const TTransform* local) {
  if (!child || child == this) return;
  if (child->pParent && child->pParent != this) {
    auto& old = child->pParent->vChildren;
    old.erase(std::remove(old.begin(), old.end(), child), old.end());
  }
  // Adding a child again to the same parent only changes its transform; it must not be listed
  // twice. The parent is set before SetLocalTransform because that call computes the child's world
  // at once.
  bool listed = child->pParent == this;
  child->pParent = this;
  TTransform t = local ? *local : child->tBaseLocal;
  child->SetLocalTransform(t, true);
  if (!listed) vChildren.push_back(child);
}

// Without classify the class bits keep describing the earlier transform and the world is left for
// the next update. With it, both are brought up to date now.
void CXFormNode::SetLocalTransform(const TTransform& t, bool classify) {
  tBaseLocal = t;
  if (wWorldFlags & (kValid | kSkinValid)) MarkDirty();
  if (!classify) return;
  // kValid here speaks of tAnimatedLocal, which has not changed, so it is kept while the class
  // bits are replaced.
  wLocalFlags = static_cast<uint16_t>((wLocalFlags & kValid) | ClassifyTransform(t));
  UpdateWorldTransform();
}

// With reevaluate the operation stack is run at the next read and may overwrite t; an empty stack
// leaves t standing. Without it, t is used as given until something clears kValid.
void CXFormNode::SetAnimatedTransform(const TTransform& t, bool reevaluate) {
  tAnimatedLocal = t;
  if (wWorldFlags & (kValid | kSkinValid)) MarkDirty();
  if (reevaluate)
    wLocalFlags &= static_cast<uint16_t>(~kValid);
  else
    wLocalFlags |= kValid;
}

void CXFormNode::SetOffsetTransform(const TTransform& t, bool updateNow) {
  tOffset = t;
  // Always classified: a caller that skips it would leave a turned node on
  // the identity fast paths of drawing and bounds.
  wOffsetFlags = ClassifyTransform(t);
  if (wWorldFlags & (kValid | kSkinValid)) MarkDirty();
  if (updateNow) UpdateWorldTransform();
}

// kValid is set even when the stack is empty and Evaluate did nothing, so the last animated
// transform then stays in use.
const TTransform& CXFormNode::GetLocalTransform() {
  if (!(wLocalFlags & kValid)) {
    Evaluate();
    wLocalFlags |= kValid;
  }
  return tAnimatedLocal;
}

void CXFormNode::UpdateWorldTransform() {
  if (wWorldFlags & kValid) return;
  // The flag word is rebuilt below and would take over the parent's kSkinValid; this node's own
  // bit is saved here and put back at the end.
  const uint16_t skin = wWorldFlags & kSkinValid;
  // This is the last world computed, not that of the last frame: two updates within a frame
  // replace it twice.
  tPreviousWorld = tWorld;
  if (pParent) {
    pParent->UpdateWorldTransform();
    // Must come before the flags are combined. It leaves kValid set in wLocalFlags, and that is
    // how the world flags become valid.
    const TTransform& local = GetLocalTransform();
    // Class bits add up down the tree, so a node below a scaled parent counts as scaled even if
    // its own transform is not.
    wWorldFlags = static_cast<uint16_t>(wLocalFlags | wOffsetFlags | pParent->wWorldFlags);
    ComposeChain(pParent->tWorld, tBaseLocal, local, tWorld);
  } else {
    const TTransform& local = GetLocalTransform();
    wWorldFlags = static_cast<uint16_t>(wLocalFlags | wOffsetFlags);
    ComposeChain(kIdentity, tBaseLocal, local, tWorld);
  }
  // The offset is applied innermost, in the node's own space. An identity offset has no flags and
  // is skipped.
  if (wOffsetFlags) tWorld.Compose(tWorld, tOffset);
  if (wWorldFlags & kScaled) {
    // The longest row stands for the scale: rows of length 1, 2 and 3 give about 3, as the lengths
    // are approximate.
    float s = ApproxVectorLength(tWorld.rot.rows[0]);
    s = std::max(s, ApproxVectorLength(tWorld.rot.rows[1]));
    s = std::max(s, ApproxVectorLength(tWorld.rot.rows[2]));
    fWorldScale = s;
  } else {
    fWorldScale = 1.0f;
  }
  wWorldFlags = static_cast<uint16_t>((wWorldFlags & ~kSkinValid) | skin);
}

float CXFormNode::GetWorldScale() {
  UpdateWorldTransform();
  return fWorldScale;
}

// Can err only towards false for transforms that cancel out: a turned node under a parent turned
// back the other way still carries kNotIdentity.
bool CXFormNode::HasIdentityPlacement() {
  UpdateWorldTransform();
  return !(wWorldFlags & kNotIdentity);
}

// Skips a child with both bits clear, together with its subtree. That works for kValid because a
// node becomes valid only after its parent, so a stale node has no valid world below it. Animated
// transforms are not touched.
void CXFormNode::MarkDirty() {
  wWorldFlags &= static_cast<uint16_t>(~(kValid | kSkinValid));
  for (CXFormNode* child : vChildren)
    if (child->wWorldFlags & (kValid | kSkinValid)) child->MarkDirty();
}

// Only this node's stack is run again; nodes below keep their animated transforms and just
// recompute their worlds.
void CXFormNode::InvalidateLocal() {
  wLocalFlags &= static_cast<uint16_t>(~kValid);
  if (wWorldFlags & (kValid | kSkinValid)) MarkDirty();
}

void CXFormNode::InvalidateAll() {
  // Every node of the subtree is visited even below a node that is already
  // clear: a bone's animated transform can be read (skinning does) without
  // its ancestors being brought up to date, and stopping early would leave
  // that bone on a stale pose.
  wWorldFlags &= static_cast<uint16_t>(~(kValid | kSkinValid));
  wLocalFlags &= static_cast<uint16_t>(~kValid);
  for (CXFormNode* child : vChildren) child->InvalidateAll();
}

// Only the top entry is called. It gets its own index, which lets it reach its operands through
// EvaluateOperand. An empty stack leaves tAnimatedLocal as it was.
void CXFormNode::Evaluate() {
  const auto& stack = operations.vOperandStack;
  if (stack.empty()) return;
  const int top = static_cast<int>(stack.size()) - 1;
  stack[static_cast<size_t>(top)].pOperation->Evaluate(tAnimatedLocal, this, top);
}

const KeyTrack* CXFormNode::FindKeyTrack() const {
  if (pKeyTrack) return pKeyTrack;
  for (const CXFormNode* child : vChildren)
    if (const KeyTrack* t = child->FindKeyTrack()) return t;
  return nullptr;
}

bool CXFormNode::IsAnimated() const {
  if (pKeyTrack || operations.GetCurrentClip()) return true;
  for (const CXFormNode* child : vChildren)
    if (child->IsAnimated()) return true;
  return false;
}

void CXFormNode::AddOwnedOperation(CXFormControlOp* op) {
  if (op) operations.vOwnedOperations.push_back(op);
}

// Advances each owned operation once, however many nodes hold it. After an erase the next one has
// moved into slot i, so i stays put.
void CXFormNode::AdvanceOperations(float dt) {
  auto& owned = operations.vOwnedOperations;
  for (size_t i = 0; i < owned.size();) {
    CXFormControlOp* op = owned[i];
    op->Advance(dt);
    if (op->vHolders.empty()) {
      owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(i));
      delete op;
    } else {
      ++i;
    }
  }
}

int CXFormNode::FindEntry(const CXFormControlOp* op) const {
  const auto& stack = operations.vOperandStack;
  for (int i = static_cast<int>(stack.size()) - 1; i >= 0; --i)
    if (stack[static_cast<size_t>(i)].pOperation == op) return i;
  return -1;
}

// Finds the lowest entry that belongs to the operation at index. In [A, B, Blend], where Blend
// consumes both and neither has operands of its own, index 2 gives 0. Nested operands are covered
// by the recursion.
int CXFormNode::SubtreeStart(int index) const {
  const auto& stack = operations.vOperandStack;
  const CXFormControlOp* op = stack[static_cast<size_t>(index)].pOperation;
  int pos = index - 1;
  if (!op) return index;
  // Operands lie directly below their consumer, each with its own operands
  // below it; an operand that was never found ends the walk.
  for (int found = 0; found < op->iOperandCount && pos >= 0; ++found) {
    if (stack[static_cast<size_t>(pos)].pConsumer != op) break;
    pos = SubtreeStart(pos) - 1;
  }
  return pos + 1;
}

// Removes the operation together with its operands and returns how many entries went. Callers must
// lower any index they hold above the removed range by that number; a bad index removes nothing
// and returns 0.
int CXFormNode::RemoveOperation(int index) {
  auto& stack = operations.vOperandStack;
  if (index < 0 || index >= static_cast<int>(stack.size())) return 0;
  const int start = SubtreeStart(index);
  for (int i = start; i <= index; ++i)
    if (CXFormControlOp* op = stack[static_cast<size_t>(i)].pOperation) op->RemoveHolder(this);
  stack.erase(stack.begin() + start, stack.begin() + index + 1);
  // No entry may keep naming a consumer that has left this stack (the
  // operation may be deleted once no stack holds it).
  for (XFormOperandEntry& e : stack)
    if (e.pConsumer && FindEntry(e.pConsumer) < 0) e.pConsumer = nullptr;
  return index - start + 1;
}

int CXFormNode::FindOperand(int index, int n) const {
  const auto& stack = operations.vOperandStack;
  if (index < 0 || index >= static_cast<int>(stack.size()) || !stack[static_cast<size_t>(index)].pOperation) return -1;
  int at = index - 1 - n;
  return at >= 0 ? at : -1;
}

// With no entry to evaluate, out keeps what the caller put in it.
void CXFormNode::EvaluateOperand(TTransform& out, int index, int n) {
  int at = FindOperand(index, n);
  if (at < 0) return;
  if (CXFormControlOp* op = operations.vOperandStack[static_cast<size_t>(at)].pOperation) op->Evaluate(out, this, at);
}

// Inserts op at the top of a layer, links it to its operands and returns its final index, or -1
// for null. With collapse, whatever the layer held before and op does not consume is removed.
int CXFormNode::PushOperation(CXFormControlOp* op, int32_t layerId, bool collapse) {
  if (!op) return -1;
  auto& stack = operations.vOperandStack;
  // The new operation changes what this node shows straight away.
  if (op->bWholeSubtree) {
    InvalidateAll();
  } else {
    InvalidateLocal();
  }

  // The top of the layer of marker layerId: just below the next marker
  // above it, or the end; with an id no marker carries, just below the
  // lowest marker.
  int pos = static_cast<int>(stack.size());
  for (int i = pos - 1; i >= 0; --i) {
    const CXFormControlOp* e = stack[static_cast<size_t>(i)].pOperation;
    if (!e || e->iKind != CXFormControlOp::kMarker) continue;
    if (static_cast<const CMarkerOperation*>(e)->iId == layerId) break;
    pos = i;
  }

  CXFormControlOp* consumer = pos < static_cast<int>(stack.size()) ? stack[static_cast<size_t>(pos)].pOperation : nullptr;
  // The former top of the layer was the operand of the marker above. The new operation takes that
  // place, and the old entry must be free so that it can be consumed or collapsed below.
  if (pos > 0) stack[static_cast<size_t>(pos) - 1].pConsumer = nullptr;
  stack.insert(stack.begin() + pos, XFormOperandEntry{op, consumer});
  op->AddHolder(this);

  // Its operands: the nearest entries below that nothing consumes yet.
  int needed = op->iOperandCount;
  // Searching downwards makes the newest free entry the first operand: with [A, B] an operation of
  // two operands takes B, then A. If too few are free it simply keeps fewer.
  for (int i = pos - 1; i >= 0 && needed > 0; --i) {
    XFormOperandEntry& e = stack[static_cast<size_t>(i)];
    if (!e.pConsumer) {
      e.pConsumer = op;
      --needed;
    }
  }

  if (collapse) {
    // Drop the layer's previous animation. An entry that another operation
    // consumes belongs to it: the walk stops there rather than take it apart.
    int i = pos - 1;
    while (i >= 0) {
      const XFormOperandEntry& e = stack[static_cast<size_t>(i)];
      if (!e.pOperation || e.pOperation->iKind == CXFormControlOp::kMarker || e.pConsumer) break;
      // Removal below pos shifts the new operation down. A sequence pushed on [A, B, Blend] starts
      // at 3; three entries go and it ends at 0.
      int removed = RemoveOperation(i);
      pos -= removed;
      i -= removed;
    }
  }

  if (static_cast<int>(stack.size()) > kStackWarningDepth)
    DebugPrintf("Warning: Node Operand Count is getting high! (%d)\n", static_cast<int>(stack.size()));
  return pos;
}

// Replaces a blend by one of its operands, which then feeds the blend's consumer. In [old, new,
// blend] with keepNewer, old goes first, new moves to 0 and blend to 1, and [new] remains.
void CXFormNode::CollapseBlend(int index, bool keepNewer) {
  auto& stack = operations.vOperandStack;
  CXFormControlOp* blend = stack[static_cast<size_t>(index)].pOperation;
  CXFormControlOp* consumer = stack[static_cast<size_t>(index)].pConsumer;
  int newer = index - 1;
  // The entry counts as an operand only if it names this blend as its consumer; otherwise that
  // operand is treated as absent.
  if (newer < 0 || stack[static_cast<size_t>(newer)].pConsumer != blend) newer = -1;
  int older = newer >= 0 ? SubtreeStart(newer) - 1 : -1;
  if (older >= 0 && stack[static_cast<size_t>(older)].pConsumer != blend) older = -1;

  int kept;
  if (keepNewer) {
    if (older >= 0) {
      int removed = RemoveOperation(older);
      newer -= removed;
      index -= removed;
    }
    kept = newer;
  } else {
    // Only index shifts here, since the older operand lies below the removed entries.
    if (newer >= 0) index -= RemoveOperation(newer);
    kept = older;
  }
  if (kept >= 0) stack[static_cast<size_t>(kept)].pConsumer = consumer;
  stack.erase(stack.begin() + index);
  blend->RemoveHolder(this);
  InvalidateLocal();
}

void CXFormNode::PlayOnSubtree(CKeySequenceXForm* seq, CXFormControlOp* blend, bool recurse,
                               const CXFormNode* excluded, int32_t layerId) {
  if (this == excluded) return;
  const auto& stack = operations.vOperandStack;
  // Decided before anything is pushed, since the push would fill an empty stack. A blend needs an
  // earlier animation at the bottom of the stack; then the sequence is pushed without collapse so
  // that the old animation remains as the second operand. Otherwise the old one is dropped at
  // once.
  const bool blendHere = blend && pKeyTrack && !stack.empty() && stack.front().pOperation &&
                         stack.front().pOperation->iKind != CXFormControlOp::kMarker;
  PushOperation(seq, layerId, !blendHere);
  if (blendHere) PushOperation(blend, layerId, false);
  if (!recurse) return;
  for (size_t i = 0; i < vChildren.size(); ++i) vChildren[i]->PlayOnSubtree(seq, blend, true, excluded, layerId);
}

// Creates one sequence, and one blend if blendTime is positive, and shares them among all nodes
// reached, so they stay in step. This node owns both.
void CXFormNode::Play(const AnimationClip* clip, float start, float speed, float blendTime,
                      const std::vector<float>& curve, bool recurse, const CXFormNode* excluded, int32_t layerId) {
  auto* seq = new CKeySequenceXForm(clip, start, speed);
  seq->Refresh();
  AddOwnedOperation(seq);
  CXFormAutoBlendOperation* blend = nullptr;
  if (blendTime > 0.0f) {
    blend = new CXFormAutoBlendOperation(blendTime, curve);
    AddOwnedOperation(blend);
  }
  // With an excluded branch, each node invalidates only itself when the operation is pushed, so
  // the excluded nodes keep their animated transforms.
  seq->bWholeSubtree = excluded == nullptr;
  if (blend) blend->bWholeSubtree = excluded == nullptr;
  // A blend that no node takes up is deleted at the next advance.
  PlayOnSubtree(seq, blend, recurse, excluded, layerId);
}

// Fades along a straight line from 0 to 1. Layer -1 puts the animation below the lowest marker
// unless a marker carries that id.
void CXFormNode::PlayAnimation(const AnimationClip* clip, float start, float blendTime, bool recurse,
                               const CXFormNode* excluded, float speed) {
  static const std::vector<float> kFade{0.0f, 1.0f};
  Play(clip, start, speed, blendTime, kFade, recurse, excluded, -1);
}

void CXFormNode::PlayAnimationWithCurve(const AnimationClip* clip, float start, float speed, float blendTime,
                                        const std::vector<float>& curve, bool recurse, const CXFormNode* excluded,
                                        int32_t layerId) {
  Play(clip, start, speed, blendTime, curve, recurse, excluded, layerId);
}

void CXFormNode::PushMarkerOnSubtree(CXFormControlOp* marker, bool recurse, int32_t layerId) {
  // Pushed without collapse, so the animation already in the layer stays beneath the marker.
  PushOperation(marker, layerId, false);
  if (!recurse) return;
  for (size_t i = 0; i < vChildren.size(); ++i) vChildren[i]->PushMarkerOnSubtree(marker, true, layerId);
}

void CXFormNode::PushMarker(int32_t id, bool recurse, int32_t layerId) {
  auto* marker = new CMarkerOperation(id);
  AddOwnedOperation(marker);
  PushMarkerOnSubtree(marker, recurse, layerId);
}

// Looks only below the lowest marker, from the top down. In [S1, S2, Blend, M, S3] the search
// starts under M and returns S2, the newer side of the blend; S3 is not considered.
CKeySequenceXForm* XFormOperationStack::FindTopKeySequence() const {
  int f = static_cast<int>(vOperandStack.size());
  for (int i = 0; i < f; ++i) {
    const CXFormControlOp* op = vOperandStack[static_cast<size_t>(i)].pOperation;
    if (op && op->iKind == CXFormControlOp::kMarker) {
      f = i;
      break;
    }
  }
  for (int i = f - 1; i >= 0; --i) {
    CXFormControlOp* op = vOperandStack[static_cast<size_t>(i)].pOperation;
    if (op && op->iKind == CXFormControlOp::kKeySequence) return static_cast<CKeySequenceXForm*>(op);
  }
  return nullptr;
}

const AnimationClip* XFormOperationStack::GetCurrentClip() const {
  const CKeySequenceXForm* seq = FindTopKeySequence();
  return seq ? seq->pClip : nullptr;
}

float XFormOperationStack::GetClipTime() const {
  const CKeySequenceXForm* seq = FindTopKeySequence();
  return seq ? seq->fTime : 0.0f;
}

// The sequence may be shared with other nodes, so the new time applies to them too. t is not
// limited to the clip's length.
void XFormOperationStack::SetClipTime(float t) {
  CKeySequenceXForm* seq = FindTopKeySequence();
  if (!seq) return;
  seq->fTime = t;
  seq->Refresh();
}

float XFormOperationStack::GetClipLength() const {
  const CKeySequenceXForm* seq = FindTopKeySequence();
  return seq && seq->pClip ? seq->pClip->fLength : 0.0f;
}

// Without a sequence or a clip this is false, so a node that plays nothing never counts as
// finished.
bool XFormOperationStack::IsClipFinished() const {
  const CKeySequenceXForm* seq = FindTopKeySequence();
  return seq && seq->pClip && seq->fTime >= seq->pClip->fLength;
}

float XFormOperationStack::IsInClipMarker(int32_t id) const {
  const CKeySequenceXForm* seq = FindTopKeySequence();
  if (!seq || !seq->pClip) return 0.0f;
  return AnimationClipTable::GetMarkerValue(seq->pClip, id, seq->fTime);
}
