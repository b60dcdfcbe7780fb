/*
 * Runs a timed contest for standing in a circle and draws each team's total over its fighters.
 * OnAdded finds the circle; Update advances the clock and the totals while the clocks aren't held,
 * and IsMatchDecided reads both. Without a circle the clock still runs down, so the match still
 * ends. Rendering only reads the totals.
 */
#include "game/match/modes/CircleGameLogic.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "core/math/CameraView.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/SarvokWorld.h"
#include "game/match/logic/TeamEliminationGameLogic.h"
#include "game/match/modes/ModeSupport.h"
#include "scene/render/Draw2DTarget.h"
#include "scene/render/RenderManager.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "ui/shared/UIShared.h"
#include "ui/toolkit/layer/UIPowerMeter.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UIResourceCache.h"
#include "world/camera/GenericCam.h"

namespace {
constexpr const char* kArtFile = "data/ui/challengespecific/art.bin";
constexpr uint32_t kLabelColour = 0xFFBEA679u;
}  // namespace

CLoveOfQuarnGameLogic::CLoveOfQuarnGameLogic() : pLabels(std::make_unique<CCircleTimeLabels>()) {}
// Defined here because unique_ptr needs the complete CCircleTimeLabels to delete it, and the class
// is only forward declared where the logic declares its member.
CLoveOfQuarnGameLogic::~CLoveOfQuarnGameLogic() = default;

float CLoveOfQuarnGameLogic::GetCircleTime(int team) const {
  // Teams count from 1 and the array from 0, so team 8 reads entry 7; any other number is turned
  // away before the array is touched.
  return team >= 1 && team <= kTimedTeams ? fCircleTime[team - 1] : 0.0f;
}

void CLoveOfQuarnGameLogic::FormatTime(float seconds, char* out, size_t size) {
  // Both casts cut off fractions: 65.9 seconds gives m = 1 and s = 5, shown as "1:05".
  const int m = static_cast<int>(seconds / 60.0f);
  const int s = static_cast<int>(seconds - 60.0f * static_cast<float>(m));
  std::snprintf(out, size, "%d:%s%d", m, s < 10 ? "0" : "", s);
}

void CLoveOfQuarnGameLogic::OnAdded(bool created) {
  CRootGameLogic::OnAdded(created);
  CSarvokWorld* w = World();
  if (!w) return;
  TTransform marker;
  bHasCircle = modes::FindTerrainMarker(*w, "string,circle", marker);
  if (bHasCircle)
    vCircleCentre = marker.origin;
  else
    DebugPrintf("CLoveOfQuarnGameLogic: the level has no \"string,circle\" marker; no team gains circle time.\n");
  // The client width is read once, here, to place the meter 180 from the right edge.
  pTimeMeter = new CUIPowerMeter(kArtFile, "TimeLeft", 6, 33, 124, 49, w->GetClientWidth() - 180, 10, 0xFF3D9455u);
  w->PushLayer(pTimeMeter);
}

void CLoveOfQuarnGameLogic::Render(CRenderManager* renderManager, void** frameLockSlot) {
  CRootGameLogic::Render(renderManager, frameLockSlot);
  if (pLabels) pLabels->Draw(renderManager, frameLockSlot, *this);
}

void CLoveOfQuarnGameLogic::StepClock(CSessionManager& session, float dt) {
  // Stops at exactly 0, which is what ends the match in DecideForCircle and keeps the meter's
  // fraction from going negative.
  fTimeLeft = std::max(0.0f, fTimeLeft - dt);
  if (!bHasCircle) return;
  // The team count includes team 0, hence the + 1; the limit keeps i - 1 within the eight entries.
  const int count = std::min(static_cast<int>(session.GetTeamCount()), kTimedTeams + 1);
  for (int i = 1; i < count; ++i) {
    CTeam* team = session.GetTeam(i);
    if (!team) continue;
    for (size_t m = 0; m < team->GetMemberCount(); ++m) {
      auto* a = dynamic_cast<CSarvokAvatar*>(team->GetMember(m));
      // Adds dt per fighter, not per team: two inside during a step of 0.5 seconds earn their team
      // 1.0.
      if (a && (modes::PositionOf(*a) - vCircleCentre).Length() <= kCircleRadius) fCircleTime[i - 1] += dt;
    }
  }
}

void CLoveOfQuarnGameLogic::Update(float seconds) {
  CRootGameLogic::Update(seconds);
  CGameWorld* w = GetGameWorld();
  CSessionManager* session = GetSessionManager(w);
  if (w && session && !modes::ClocksHeld(*w)) StepClock(*session, seconds);
  // Set even while the clocks are held; 30 seconds left gives 0.25.
  if (pTimeMeter) pTimeMeter->SetFraction(fTimeLeft * (1.0f / kMatchSeconds));
}

bool DecideForCircle(CSessionManager& session, const CLoveOfQuarnGameLogic& logic, bool local) {
  // Comes before the clock, so when the last rival falls in the very step the time runs out,
  // elimination settles the match.
  if (local && DecideByElimination(session)) return true;
  if (logic.fTimeLeft > 0.0f) return false;
  int best = -1;
  float bestTime = 0.0f;
  for (int i = 1; i <= CLoveOfQuarnGameLogic::kTimedTeams; ++i) {
    CSarvokAvatar* first = modes::FirstFighter(session, i);
    if (!first || !first->IsAlive()) continue;
    // The strict comparison gives a tie to the lower team number. A team with no circle time can't
    // win, so best stays -1 when nobody scored and the player's team is defeated.
    if (logic.GetCircleTime(i) > bestTime) best = i, bestTime = logic.GetCircleTime(i);
  }
  // Only team 1's state is written; another team's win shows just as the player's defeat.
  if (CTeam* player = modes::TeamAt(session, 1))
    player->iTeamState = best == 1 ? TeamState::Victorious : TeamState::Defeated;
  session.iMatchResult = SessionResult::ByTime;
  return true;
}

bool CLoveOfQuarnGameLogic::IsMatchDecided() {
  CSarvokWorld* w = World();
  CSessionManager* session = GetSessionManager(w);
  if (!w || !session) return false;
  // The comma expression sets bDecided and then returns true.
  if (modes::IsAborted(*session)) return bDecided = 1, true;
  if (DecideForCircle(*session, *this, w->GetNetworkMode() == NetworkMode::Local)) return bDecided = 1, true;
  return CRootGameLogic::IsMatchDecided();
}

bool CCircleTimeLabels::PlaceLabel(CameraView& view, const TVector3& p, float width, float height, int& x, int& y) {
  const TVector3 off = p - view.view.origin, forward = view.view.rot.rows[0];
  // The dot product with the view direction is zero or less for a point beside or behind the
  // camera; such a point is dropped before it is projected.
  if (off.x * forward.x + off.y * forward.y + off.z * forward.z <= 0.0f) return false;
  TVector3 screen;
  view.WorldToScreen(screen, p + TVector3(0, 0, kHeadHeight), width, height);
  // At height 600, a head at y 150 is 150 above the middle row; a third of that, 50, moves it to
  // 100, and kUpOffset then makes it 70. A head at 450 moves down to 500 and ends at 470.
  const float sy = screen.y + static_cast<float>(static_cast<int>(screen.y - height / 2) / 3);
  x = static_cast<int>(screen.x - static_cast<float>(kLeftOffset));
  y = static_cast<int>(sy - static_cast<float>(kUpOffset));
  return true;
}

void CCircleTimeLabels::Draw(CRenderManager* renderManager, void** frameLockSlot, const CLoveOfQuarnGameLogic& logic) {
  CGameWorld* w = GetGameWorld();
  CSessionManager* session = GetSessionManager(w);
  CGenericCam* camera = w ? w->GetCurrentCamera() : nullptr;
  CUIResourceCache* cache = GetUIResourceCache(w);
  if (!session || !camera || !cache || !renderManager) return;
  CTrueTypeFont* font = cache->GetFont("Times New Roman", 14, kLabelColour, false, false);
  if (!font) return;
  // Locked only after the other lookups have succeeded, so their early returns never take the
  // lock.
  SurfaceDesc* desc = LockFrame(renderManager->GetRasterizer(), frameLockSlot);
  if (!desc) return;
  Draw2DTarget target;
  BuildTarget(*desc, target);
  const float width = static_cast<float>(w->GetClientWidth()), height = static_cast<float>(w->GetClientHeight());
  // A copy, because PlaceLabel takes a view it may change and the camera's own should stay as it
  // is.
  CameraView view = camera->view;
  const int count = std::min(static_cast<int>(session->GetTeamCount()), CLoveOfQuarnGameLogic::kTimedTeams + 1);
  for (int i = 1; i < count; ++i) {
    CTeam* team = session->GetTeam(i);
    if (!team) continue;
    char text[24];
    // Formatted once per team, as all its fighters carry the same text.
    CLoveOfQuarnGameLogic::FormatTime(logic.GetCircleTime(i), text, sizeof text);
    for (size_t m = 0; m < team->GetMemberCount(); ++m) {
      auto* a = dynamic_cast<CSarvokAvatar*>(team->GetMember(m));
      if (!a || !a->IsAlive()) continue;
      ImageRect rect;
      if (!PlaceLabel(view, modes::PositionOf(*a), width, height, rect.left, rect.top)) continue;
      // Right and bottom are inclusive, hence the - 1. The box is far larger than the text and
      // serves mainly to fix its top left corner.
      rect.right = rect.left + kBoxSize - 1;
      rect.bottom = rect.top + kBoxSize - 1;
      font->DrawText(target, text, rect, static_cast<int>(std::strlen(text)));
    }
  }
  // Lets go of the target's image handle only; the frame lock isn't released here.
  target.hImage.Reset();
}
