/*
 * Pursues a target through the states chase, catch, lose and return home. Observe is the shared
 * source of truth: it updates the visibility flag, the last seen point, the chase point and the
 * breadcrumb trail, and the states act on those. ReadParameters comes first to set the limits and
 * build the catch and lose actions, then Attach resets the trail and starts the chase.
 */
#include "objects/ai/scripts/PursuitAI.h"

#include "core/text/DefinitionReaders.h"
#include "objects/ai/AIScriptFactory.h"
#include "objects/ai/scripts/ScriptDebugDraw.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/BoundedObject.h"

namespace {
constexpr float kObserveInterval = 1.0f;
constexpr float kReachedSquared = 25.0f;
constexpr float kMarkRadius = 5.0f;

// Tests for the key first, so that a missing entry gives the fallback while a written 0 is kept.
float NumberOr(const char* text, const char* key, float fallback) {
  return ParseString(text, key) ? ParseFloat(text, key) : fallback;
}
}  // namespace

CPursuitAI::~CPursuitAI() {
  delete pCatchAction;
  delete pLoseAction;
}

void CPursuitAI::ReadParameters(const char* text) {
  bReturn = ParseString(text, "return") ? ParseBool(text, "return") : true;
  fMaxDistanceOut = NumberOr(text, "MaxDistanceOut", 400.0f);
  fTargetDistance = NumberOr(text, "TargetDistance", 20.0f);
  fHoverOffset = NumberOr(text, "HoverOffset", 1.0f);
  fCheckRadius = ParseFloat(text, "CheckRadius");
  delete pCatchAction;
  pCatchAction = CreateAIScript("catchAction", text);
  delete pLoseAction;
  pLoseAction = CreateAIScript("loseAction", text);
}

TVector3 CPursuitAI::Origin() const {
  TTransform* t = pControl ? pControl->GetWorldTransform() : nullptr;
  return t ? t->origin : TVector3(0, 0, 0);
}

void CPursuitAI::Attach(CAIControlInterface* control, int32_t targetId) {
  // The base call comes first because Origin and Observe below work from the control and target it
  // is given.
  CAIActionScript::Attach(control, targetId);
  vTrail.clear();
  fTrailLength = 0.0f;
  fObserveTimer = 0.0f;
  bTargetVisible = false;
  // Until the first observation that sees the target the pursuer heads for
  // where it stands.
  vChasePoint = Origin();
  // Observe also succeeds when the target exists but is hidden. The chase then starts with the
  // pursuer's own position as its chase point, counts as having reached it, and looks once more
  // before giving the target up as lost.
  iState = (control && targetId != -1 && Observe()) ? kChase : kIdle;
}

bool CPursuitAI::Observe() {
  CBoundedObject* target = GetTargetBounded();
  if (!target || !pControl) {
    // A target that is gone is not in sight: a stale flag would keep
    // resuming the chase of nothing.
    bTargetVisible = false;
    return false;
  }
  const TVector3 origin = Origin();
  vLastSeenPoint = target->box.GetCentre();
  bTargetVisible = pControl->HasLineOfSight(vLastSeenPoint);
  if (bTargetVisible) {
    // The trail length grows by the step from the last breadcrumb. Breadcrumbs at x 0, 30 and 70
    // add up to about 70.
    if (!vTrail.empty()) fTrailLength += ApproxVectorLength(origin - vTrail.back());
    vTrail.push_back(origin);
    const TVector3 raised(vLastSeenPoint.x, vLastSeenPoint.y, vLastSeenPoint.z + fHoverOffset);
    const TVector3 raisedTwice(vLastSeenPoint.x, vLastSeenPoint.y, vLastSeenPoint.z + 2.0f * fHoverOffset);
    const TVector3 midway((origin.x + raisedTwice.x) * 0.5f, (origin.y + raisedTwice.y) * 0.5f,
                          (origin.z + raisedTwice.z) * 0.5f);
    // Tries the points in order and takes the first with a clear path. With the target at z 5 and
    // a hover offset of 1 these are z 6, z 7, and the point halfway from the pursuer to the
    // second.
    for (const TVector3& p : {raised, raisedTwice, midway}) {
      if (pControl->HasClearPath(p, fCheckRadius)) {
        vChasePoint = p;
        return true;
      }
    }
  }
  // Keeps the earlier chase point while its path is clear; otherwise the pursuer stays where it
  // is.
  if (!pControl->HasClearPath(vChasePoint, fCheckRadius)) vChasePoint = origin;
  return true;
}

bool CPursuitAI::ObserveAtInterval(float seconds) {
  if (fObserveTimer > 0.0f) {
    fObserveTimer -= seconds;
    return false;
  }
  fObserveTimer = kObserveInterval;
  Observe();
  return true;
}

void CPursuitAI::Chase(float seconds) {
  ObserveAtInterval(seconds);
  // The limit applies to the length of the trail walked, not to the straight distance from home.
  if (fTrailLength > fMaxDistanceOut || iTargetId == -1) {
    iState = kReturnHome;
    return;
  }
  const TVector3 origin = Origin();
  if (bTargetVisible) {
    // Both sides are squared, so a target distance of 20 is compared as 400. Without a catch
    // action the chase simply goes on.
    if ((vLastSeenPoint - origin).LengthSquared() < fTargetDistance * fTargetDistance && pCatchAction) {
      pCatchAction->Attach(pControl, iTargetId);
      iState = kCatchAction;
      return;
    }
  } else if ((vChasePoint - origin).LengthSquared() < kReachedSquared) {
    // The timed observation may be up to a second old, so a fresh look is taken before the target
    // counts as lost.
    Observe();
    if (!bTargetVisible) {
      if (pLoseAction) {
        pLoseAction->Attach(pControl, iTargetId);
        iState = kLoseAction;
      } else {
        iState = kReturnHome;
      }
    }
  }
  pControl->MoveToward(vChasePoint, seconds, 0.5f, 1.0f);
}

void CPursuitAI::ReturnHome(float seconds) {
  if (!bReturn) iState = kIdle;
  const TVector3 origin = Origin();
  while (!vTrail.empty() && (vTrail.back() - origin).LengthSquared() < kReachedSquared) {
    const TVector3 popped = vTrail.back();
    vTrail.pop_back();
    // Takes off the same approximate length that Observe added for this step, so the total keeps
    // matching the remaining breadcrumbs.
    if (!vTrail.empty()) fTrailLength -= ApproxVectorLength(popped - vTrail.back());
  }
  if (vTrail.empty()) {
    fTrailLength = 0.0f;
    iState = kIdle;
  } else if (pControl) {
    pControl->MoveToward(vTrail.back(), seconds, 1.0f, 1.0f);
  }
  // The observation comes after the homeward step, so a sighting resumes the chase even on the
  // update that reaches home.
  if (ObserveAtInterval(seconds) && bTargetVisible) iState = kChase;
}

bool CPursuitAI::Update(float seconds) {
  switch (iState) {
    case kChase:
      Chase(seconds);
      return true;
    case kCatchAction:
      if (!pCatchAction->Update(seconds)) iState = kChase;
      return true;
    case kLoseAction:
      if (!pLoseAction->Update(seconds)) {
        Observe();
        iState = bTargetVisible ? kChase : kReturnHome;
      }
      return true;
    case kReturnHome:
      ReturnHome(seconds);
      return true;
    default:
      return false;
  }
}

void CPursuitAI::DebugRender(CRenderManager* renderManager) {
  if (!renderManager || !pControl) return;
  const TColor colour(0, 255, 255, 255);
  // Starts at 1 because each line joins a breadcrumb to the one before it.
  for (size_t i = 1; i < vTrail.size(); ++i) renderManager->DrawLine(vTrail[i - 1], vTrail[i], colour);
  if (!vTrail.empty()) {
    renderManager->DrawLine(vTrail.back(), Origin(), colour);
    DrawScriptCircle(renderManager, vTrail.back(), kMarkRadius, colour);
  }
  DrawScriptCircle(renderManager, vChasePoint, kMarkRadius, colour);
  DrawScriptCircle(renderManager, vLastSeenPoint, kMarkRadius, colour);
  CAIActionScript::DebugRender(renderManager);
}
