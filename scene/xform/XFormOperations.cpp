/*
 * Turns a stack of operations into a node's animated local transform and moves their time on.
 * Evaluation is pulled from the top: markers and blends ask the node for their operands, down to
 * key sequences, which read the node's key track. Advancing changes an operation's time and
 * refreshes its holders, so they are evaluated again. vHolders mirrors the stacks, and an entry
 * with no matching stack entry is dropped when met.
 */
#include "scene/xform/XFormOperations.h"

#include <cmath>

#include "scene/anim/AnimationClip.h"
#include "scene/anim/KeyTrack.h"
#include "scene/xform/XFormNode.h"

CXFormControlOp::~CXFormControlOp() {
  // Each pass must shorten vHolders or the loop never ends, so a holder whose stack lacks the
  // operation is popped directly.
  while (!vHolders.empty()) {
    CXFormNode* node = vHolders.back();
    int index = node->FindEntry(this);
    if (index >= 0)
      node->RemoveOperation(index);  // drops this holder once
    else
      vHolders.pop_back();
  }
}

void CXFormControlOp::RemoveHolder(CXFormNode* node) {
  for (size_t i = 0; i < vHolders.size(); ++i)
    if (vHolders[i] == node) {
      vHolders.erase(vHolders.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void CXFormControlOp::Refresh() {
  if (bWholeSubtree && !vHolders.empty()) {
    vHolders[0]->InvalidateAll();
    return;
  }
  for (CXFormNode* node : vHolders) node->InvalidateLocal();
}

void CKeySequenceXForm::Evaluate(TTransform& out, CXFormNode* node, int index) {
  (void)index;
  const KeyTrack* track = node->pKeyTrack;
  if (!track) return;
  if (!pClip) {
    track->Evaluate(fTime, out);
    return;
  }
  float frame;
  // When the clip has no key track range, out keeps what the caller put in it.
  if (FindFrame(frame)) track->Evaluate(frame * track->fFrameTime, out);
}

bool CKeySequenceXForm::FindFrame(float& frame) {
  if (!bFrameValid || fFrameTime != fTime || pFrameClip != pClip) {
    const AnimationClip* range = pClip->FindChild(AnimationClip::kKeyTrackRange, 0);
    bHasRange = range != nullptr;
    // (local time × frameRate + startFrame), to be scaled by each track's frameTime.
    fFrame = range ? range->GetTrackTime(range->MapTime(fTime), 1.0f) : 0.0f;
    fFrameTime = fTime;
    pFrameClip = pClip;
    bFrameValid = true;
  }
  frame = fFrame;
  return bHasRange;
}

void CKeySequenceXForm::Advance(float dt) {
  if (fSpeed == 0.0f) return;
  fTime += dt * fSpeed;
  Refresh();
}

void CMarkerOperation::Evaluate(TTransform& out, CXFormNode* node, int index) { node->EvaluateOperand(out, index, 0); }

float CXFormAutoBlendOperation::GetWeight() const {
  const size_t n = vCurve.size();
  if (n == 0) return 1.0f;
  const float last = static_cast<float>(n - 1);
  // With curve {0, 0.5, 1}, duration 2 and elapsed 0.5, c is 2 * 0.5 * 0.5 = 0.5, so i is 0, f is
  // 0.5 and the weight is 0.25. The two checks below keep i + 1 inside the curve.
  float c = last * fElapsed * fInvDuration;
  if (c >= last) return vCurve[n - 1];
  if (!(c > 0.0f)) return vCurve[0];
  size_t i = static_cast<size_t>(c);
  float f = c - static_cast<float>(i);
  return vCurve[i] + (vCurve[i + 1] - vCurve[i]) * f;
}

void CXFormAutoBlendOperation::Evaluate(TTransform& out, CXFormNode* node, int index) {
  float w = GetWeight();
  if (w == 0.0f) {
    node->EvaluateOperand(out, index, 1);
    return;
  }
  if (w == 1.0f) {
    node->EvaluateOperand(out, index, 0);
    return;
  }
  // Both copies start from out because an operand may write nothing, as a key sequence does on a
  // node without a key track.
  TTransform older = out, newer = out;
  node->EvaluateOperand(older, index, 1);
  node->EvaluateOperand(newer, index, 0);
  out.Interpolate(older, newer, w);
}

void CXFormAutoBlendOperation::Advance(float dt) {
  fElapsed += dt;
  Refresh();
  if (fElapsed < fDuration) return;
  float w = GetWeight();
  if (w != 0.0f && w != 1.0f) return;  // a curve that ends between the two holds the blend
  // Collapsing can shorten vHolders, so the walk runs backwards and checks h again.
  for (size_t h = vHolders.size(); h-- > 0;) {
    if (h >= vHolders.size()) continue;
    CXFormNode* node = vHolders[h];
    int index = node->FindEntry(this);
    if (index >= 0)
      node->CollapseBlend(index, w == 1.0f);
    else
      vHolders.erase(vHolders.begin() + static_cast<std::ptrdiff_t>(h));
  }
}
