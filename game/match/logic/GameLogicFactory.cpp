/*
 * Turns a game type number into the logic object that runs the match. The range check and the
 * switch have to cover the same numbers, since nothing ties one to the other. Each object comes
 * from plain new and is returned raw; nothing here keeps or frees it.
 */
#include "core/DebugLog.h"
#include "game/match/RootGameLogic.h"
#include "game/match/logic/InheritWeaponGameLogic.h"
#include "game/match/logic/MarveliskGameLogic.h"
#include "game/match/logic/TeamEliminationGameLogic.h"
#include "game/match/modes/CircleGameLogic.h"
#include "game/match/modes/PedestalGameLogic.h"
#include "game/match/modes/SenatorGameLogic.h"
#include "game/match/modes/SwitchGameLogic.h"
#include "game/match/modes/TagTeamGameLogic.h"
#include "game/match/modes/ThunderdomeGameLogic.h"

namespace {
// One more than the highest case in CreateGameLogic. A new mode needs its case there and a higher
// count here, or IsKnownGameType turns it away.
constexpr int kGameTypeCount = 10;
}  // namespace

bool IsKnownGameType(int gameType) { return gameType >= 0 && gameType < kGameTypeCount; }

// Game types 0 to 9 each have their logic; an unknown type makes none (the
// match start refuses such a challenge before it loads anything).
CRootGameLogic* CreateGameLogic(int gameType) {
  switch (gameType) {
    case 0:
      return new CTeamEliminationGameLogic;
    case 1: return new CSenatorGameLogic;
    case 2: return new CMinotaurGameLogic;
    case 3: return new CSwitchGameLogic;
    case 4:
      return new CMarveliskGameLogic;
    case 5: return new CThunderdomeGameLogic;
    case 6: return new CTagTeamGameLogic;
    case 7:
      return new CInheritWeaponGameLogic;
    case 8: return new CLoveOfQuarnGameLogic;
    case 9: return new CPedestalGameLogic;
    // Numbers such as -1 or 10 end here, so a caller must be ready for null.
    default:
      DebugPrintf("GameLogic: no match logic for game type %d.\n", gameType);
      return nullptr;
  }
}
