#pragma once
// The operations a node's stack holds. One operation may sit on the stacks
// of many nodes (a clip played on a whole skeleton): those nodes are its
// holders. Its owner node deletes it once no stack holds it any more.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/math/Matrix.h"

class CXFormNode;
struct AnimationClip;

class CXFormControlOp {
public:
  enum Kind : int32_t { kMarker = 0, kKeySequence = 3, kAutoBlend = 5 };

  // Writes the operation's transform for the node whose stack holds it at
  // index.
  virtual void Evaluate(TTransform& out, CXFormNode* node, int index) = 0;
  virtual void Advance(float dt) { (void)dt; }
  // Takes the operation (with its operands) off every holder's stack.
  virtual ~CXFormControlOp();

  CXFormControlOp(const CXFormControlOp&) = delete;
  CXFormControlOp& operator=(const CXFormControlOp&) = delete;

  // Invalidates the holders after a change: the whole subtree of the first
  // holder when the operation covers whole subtrees, else each holder.
  void Refresh();
  void AddHolder(CXFormNode* node) { vHolders.push_back(node); }
  // Drops one occurrence of node from the holders.
  void RemoveHolder(CXFormNode* node);

  int32_t iKind;
  int32_t iOperandCount;
  bool bWholeSubtree = false;  // started without an excluded node
  std::vector<CXFormNode*> vHolders;

protected:
  CXFormControlOp(int32_t kind, int32_t operandCount) : iKind(kind), iOperandCount(operandCount) {}
};

// Plays a clip of the node's key track (the raw track time without a clip).
class CKeySequenceXForm : public CXFormControlOp {
public:
  CKeySequenceXForm(const AnimationClip* clip, float time, float speed)
      : CXFormControlOp(kKeySequence, 0), pClip(clip), fTime(time), fSpeed(speed) {}
  void Evaluate(TTransform& out, CXFormNode* node, int index) override;
  void Advance(float dt) override;

  const AnimationClip* pClip;
  float fTime;
  float fSpeed = 1.0f;

private:
  // Every node of a skeleton asks for the same clip frame at the same time:
  // it is worked out once per change of time (or clip).
  bool FindFrame(float& frame);
  const AnimationClip* pFrameClip = nullptr;
  float fFrameTime = 0.0f;
  float fFrame = 0.0f;
  bool bFrameValid = false;
  bool bHasRange = false;
};

// Separates layers: passes its operand (the entry below) through unchanged.
class CMarkerOperation : public CXFormControlOp {
public:
  explicit CMarkerOperation(int32_t id) : CXFormControlOp(kMarker, 1), iId(id) {}
  void Evaluate(TTransform& out, CXFormNode* node, int index) override;

  int32_t iId;
};

// Cross-fades from operand 1 (the older entry) to operand 0 (the newer) by
// a curve of weights over its duration, then collapses to the entry whose
// weight it ends on.
class CXFormAutoBlendOperation : public CXFormControlOp {
public:
  CXFormAutoBlendOperation(float duration, std::vector<float> curve)
      : CXFormControlOp(kAutoBlend, 2),
        fDuration(duration),
        fInvDuration(duration != 0.0f ? 1.0f / duration : 0.0f),
        vCurve(std::move(curve)) {}
  void Evaluate(TTransform& out, CXFormNode* node, int index) override;
  void Advance(float dt) override;
  // The weight of the newer entry at the elapsed time.
  float GetWeight() const;

  float fDuration;
  float fInvDuration;
  float fElapsed = 0.0f;
  std::vector<float> vCurve;
};
