/*
 * Maps action ids to clip names by range and tells which ids count as special, from fixed tables
 * without state.
 */
#include "game/fighters/body/FighterActions.h"

const char* GetFighterActionName(int action) {
  if (action < 0 || action >= FighterAction::Count) return nullptr;
  switch (action) {
    case 3: return "Fwalk";
    case 4: return "FwalkB";
    case 5: case 7: case 9: case 13: return "FstepL";
    case 6: case 8: case 10: case 14: return "FstepR";
    case 11: case 12: return "Run";
    default: break;
  }
  if (action >= 15 && action <= 18) return "";
  if (action >= 42 && action <= 57) return "Hit";
  if (action >= 58 && action <= 66) return "";
  // Ids not caught above share the idle clip, such as 20, 41 and 67.
  return "Fidle";
}

bool IsFighterSpecialAction(int action) {
  return (action >= 21 && action <= 22) || (action >= 30 && action <= 65) || (action >= 67 && action <= 70);
}
