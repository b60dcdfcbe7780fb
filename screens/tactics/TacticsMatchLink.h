#pragma once
// What the tactics screen and the escape menu must ask of the running
// match: its start flag and opening fly-over, the player's direct control,
// the map's turn and zoom, the pause, the alliances and the outcome. The
// match logic registers its own at start-up; until then a plain record
// answers, which tests set up by hand.
#include <cstdint>
#include <vector>

class CTeam;
class CNavGrid;
struct TTransform;

class CTacticsMatchLink {
public:
  virtual ~CTacticsMatchLink() = default;

  virtual bool IsMatchNotStarted() { return bMatchNotStarted; }
  virtual void ClearMatchNotStarted() { bMatchNotStarted = false; }
  // The opening camera exists and has not finished its flight.
  virtual bool IsOpeningCameraFlying() { return bOpeningCameraFlying; }
  // The arena has been drawn since the match began. Until it is, the
  // screen still shows the picture from before the match (the loading
  // screen), and the HUD does not stand on it.
  virtual bool IsArenaDrawn() { return bArenaDrawn; }
  // The fighter the local player steers directly, -1 none.
  virtual void SelectFighter(int32_t objectId) { iDirectFighter = objectId; }
  // The local player's team, else the session's team 1.
  virtual CTeam* GetPlayerTeam();
  // The match opens on the player's first fighter: the arena camera takes
  // its transform and becomes the world's current camera.
  virtual void FocusArenaCamera(const TTransform& /*fighter*/) {}
  virtual bool IsAllied(int32_t /*teamObjectId*/) { return false; }
  // Every fighter of the match (default: every fighter in the world).
  virtual void GetMatchFighters(std::vector<int32_t>& out);
  virtual CNavGrid* GetNavGrid();
  virtual int GetRotationStep() { return iRotationStep; }
  virtual void SetRotationStep(int step) { iRotationStep = step; }
  // The arena camera's distance times the factor.
  virtual void Zoom(float factor) { fZoom *= factor; }
  virtual bool IsPaused();
  virtual void SetPaused(bool paused);
  // The player gave up: lost for the player's team, won for team 2, the
  // session's result code 7; the team is saved when the match says so.
  virtual void AbortMatch();

  bool bMatchNotStarted = false;
  bool bOpeningCameraFlying = false;
  bool bArenaDrawn = true;
  int32_t iDirectFighter = -2;
  int iRotationStep = 0;
  float fZoom = 1.0f;
  bool bPaused = false;
  int32_t iPlayerTeamResult = 0;
  int32_t iOpponentTeamResult = 0;
};

namespace TacticsMatch {
constexpr int32_t kResultAborted = 7;
constexpr int32_t kTeamLost = 4;
constexpr int32_t kTeamWon = 3;
// The registered link, or the built-in record.
CTacticsMatchLink& Get();
// Null restores the built-in record (which is then reset).
void Set(CTacticsMatchLink* link);
}  // namespace TacticsMatch
