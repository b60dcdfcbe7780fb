#pragma once
// The transform hierarchy. A node has a base local transform set by its
// owner, an animated local transform produced by its operation stack, and
// a world transform = parent.world ∘ baseLocal ∘ animatedLocal ∘ offset
// computed on demand: setters and operations clear valid bits, readers
// recompute. The offset is the owner's turn or placement on top of whatever
// the animation poses (a body's facing while its root plays a clip).
//
// Animation plays by pushing operations on the stacks: a key sequence plays
// a clip of the node's key track, an auto-blend cross-fades from the entry
// below to the one above and then collapses to the winner, and a marker
// separates layers so a second clip can play above the base one on part of
// a skeleton. An operation's operands lie directly below it on the stack;
// each entry records which operation consumes it.
//
// Nothing here allocates once a clip is playing: advancing, evaluating and
// composing work in place (pushes may grow a stack the first time only).
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"

class CXFormNode;
class CXFormControlOp;
class CKeySequenceXForm;
class KeyTrack;
struct AnimationClip;

struct XFormOperandEntry {
  CXFormControlOp* pOperation;
  CXFormControlOp* pConsumer;  // the operation that takes this entry as an operand, or null
};

// A node's operations and the queries on its base layer (the entries below
// the lowest marker), where the body's own clip plays.
class XFormOperationStack {
public:
  // The topmost key sequence below the lowest marker, or null.
  CKeySequenceXForm* FindTopKeySequence() const;
  const AnimationClip* GetCurrentClip() const;
  float GetClipTime() const;
  // Sets the base clip's time and invalidates the nodes that play it.
  void SetClipTime(float t);
  float GetClipLength() const;
  // True once the time has reached the clip's length (looping clips too:
  // their time keeps growing).
  bool IsClipFinished() const;
  // 1.0 while the clip's first event marker of that id is active, else 0.0.
  float IsInClipMarker(int32_t id) const;

  int GetSize() const { return static_cast<int>(vOperandStack.size()); }

  std::vector<CXFormControlOp*> vOwnedOperations;  // deleted by this node
  std::vector<XFormOperandEntry> vOperandStack;    // bottom first
};

class CXFormNode {
public:
  // worldFlags and localFlags; the classification bits describe the base
  // local transform (localFlags) or the chain from the root (worldFlags).
  enum : uint16_t {
    kValid = 0x1,        // world: world transform valid; local: animated transform valid
    kNotIdentity = 0x2,  // some base transform differs from the identity
    kScaled = 0x4,
    kNonUniform = 0x8,
    kMirrored = 0x10,
    kSkinValid = 0x20,  // world only: skin transform valid (skeleton nodes)
  };
  // Stacks deeper than this are reported: something keeps pushing without
  // anything collapsing.
  static constexpr int kStackWarningDepth = 20;

  CXFormNode();
  // Writes the animated local transform from the top operation; nothing
  // with an empty stack.
  virtual void Evaluate();
  // Removes every stack entry from the top down, deletes the owned
  // operations and detaches the node from its parent and children.
  virtual ~CXFormNode();
  virtual const char* GetName() const { return nullptr; }

  CXFormNode(const CXFormNode&) = delete;
  CXFormNode& operator=(const CXFormNode&) = delete;

  // Hierarchy. Children are not owned: each node's owner deletes it.
  // local null keeps the child's own base transform.
  void AddChild(CXFormNode* child, const TTransform* local);
  CXFormNode* GetParent() const { return pParent; }
  const std::vector<CXFormNode*>& GetChildren() const { return vChildren; }

  // Transforms.
  void SetLocalTransform(const TTransform& t, bool classify);
  const TTransform& GetBaseLocalTransform() const { return tBaseLocal; }
  // reevaluate false marks the given transform valid, so the operations do
  // not overwrite it until one of them invalidates the node.
  void SetAnimatedTransform(const TTransform& t, bool reevaluate);
  const TTransform& GetLocalTransform();
  // The offset applies inside the animated transform and survives every
  // clip. Its classification joins the world flags, so a turned offset on an
  // otherwise identity node is never taken for an identity placement.
  // updateNow recomputes the world transform at once.
  void SetOffsetTransform(const TTransform& t, bool updateNow);
  const TTransform& GetOffsetTransform() const { return tOffset; }
  void UpdateWorldTransform();
  const TTransform& GetWorldTransform() {
    UpdateWorldTransform();
    return tWorld;
  }
  float GetWorldScale();
  // True when no base or offset transform on the chain from the root
  // differs from the identity (animation is not considered).
  bool HasIdentityPlacement();
  // Clears the world and skin valid bits here and below.
  void MarkDirty();
  // Clears all valid bits here and below.
  void InvalidateAll();
  // This node's animated transform must be evaluated again: clears its local
  // valid bit and marks its world (and the subtree's) dirty.
  void InvalidateLocal();

  // Animation state.
  void SetKeyTrack(const KeyTrack* track) { pKeyTrack = track; }
  const KeyTrack* GetKeyTrack() const { return pKeyTrack; }
  const KeyTrack* FindKeyTrack() const;
  bool IsAnimated() const;

  // Operations.
  void AddOwnedOperation(CXFormControlOp* op);
  // Advances each owned operation; one that no stack holds any more is
  // deleted. Called once per world step with the step's elapsed time.
  void AdvanceOperations(float dt);
  // Puts op on the top of the layer of marker layerId (−1: the base layer)
  // and returns its final index; collapse drops the layer's previous
  // animation.
  int PushOperation(CXFormControlOp* op, int32_t layerId, bool collapse);
  // Removes the entry at index with its operands; returns the number removed.
  int RemoveOperation(int index);
  // Stack index of operand n of the entry at index, or −1.
  int FindOperand(int index, int n) const;
  void EvaluateOperand(TTransform& out, int index, int n);
  // Index of the topmost entry of op, or −1.
  int FindEntry(const CXFormControlOp* op) const;

  // Starts a clip on this node and, with recurse, its descendants, except
  // the excluded node's subtree. With a blend time above 0, nodes that
  // already animate cross-fade into it; otherwise the previous clip of the
  // base layer is dropped.
  void PlayAnimation(const AnimationClip* clip, float start, float blendTime, bool recurse, const CXFormNode* excluded,
                     float speed);
  // The same with a blend curve of weights (from the old pose at 0 to the
  // new one at 1) and into the layer of marker layerId.
  void PlayAnimationWithCurve(const AnimationClip* clip, float start, float speed, float blendTime,
                              const std::vector<float>& curve, bool recurse, const CXFormNode* excluded,
                              int32_t layerId);
  // Pushes a layer marker (owned here) on this node and, with recurse, all
  // descendants.
  void PushMarker(int32_t id, bool recurse, int32_t layerId);

  uint16_t wWorldFlags;
  uint16_t wLocalFlags;
  TTransform tBaseLocal;
  TTransform tWorld;
  CXFormNode* pParent;
  std::vector<CXFormNode*> vChildren;
  TTransform tAnimatedLocal;
  float fWorldScale;
  TTransform tPreviousWorld;
  XFormOperationStack operations;
  const KeyTrack* pKeyTrack;  // belongs to the mesh
  TTransform tOffset;         // identity unless the owner sets one
  uint16_t wOffsetFlags;      // classification of tOffset (kNotIdentity and up)

private:
  friend class CXFormAutoBlendOperation;
  // Lowest index of the entry at index together with all its operands.
  int SubtreeStart(int index) const;
  // Ends a finished blend at index, keeping its newer or its older operand.
  void CollapseBlend(int index, bool keepNewer);
  void Play(const AnimationClip* clip, float start, float speed, float blendTime, const std::vector<float>& curve,
            bool recurse, const CXFormNode* excluded, int32_t layerId);
  void PlayOnSubtree(CKeySequenceXForm* seq, CXFormControlOp* blend, bool recurse, const CXFormNode* excluded,
                     int32_t layerId);
  void PushMarkerOnSubtree(CXFormControlOp* marker, bool recurse, int32_t layerId);
};
