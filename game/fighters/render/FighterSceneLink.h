#pragma once
// What the fighter's drawing needs to know of the match above this layer:
// the truce of a team with the player's team and whether the match shows
// health bars (its game logic exists and is in display mode 0). By default
// the truce is the team AI directory's and the bars show; the match may
// register its own.
class CGameWorld;
class CTeam;

class CFighterSceneLink {
public:
  virtual ~CFighterSceneLink() = default;
  virtual bool HasPlayerTruce(CTeam* team);
  virtual bool ShowsHealthBars(CGameWorld* world) { (void)world; return true; }
};

// Null restores the defaults.
void SetFighterSceneLink(CFighterSceneLink* link);
CFighterSceneLink& GetFighterSceneLink();
