#include "core/DebugLog.h"
#include "game/match/RootGameLogic.h"
#include "game/match/logic/InheritWeaponGameLogic.h"
#include "game/match/logic/MarveliskGameLogic.h"
#include "game/match/logic/TeamEliminationGameLogic.h"

// Team elimination, the key icons and the weapon hand-over are built; the
// other modes' types make no logic yet, as an unknown type does, and the
// match loads without one.
CRootGameLogic* CreateGameLogic(int gameType) {
  switch (gameType) {
    case 0:
      return new CTeamEliminationGameLogic;
    case 4:
      return new CMarveliskGameLogic;
    case 7:
      return new CInheritWeaponGameLogic;
    default:
      DebugPrintf("GameLogic: no match logic for game type %d.\n", gameType);
      return nullptr;
  }
}
