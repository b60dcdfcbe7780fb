/*
 * Forwards the start-up call to the match logic's own installer.
 */
#include "app/MatchServices.h"

#include "game/match/logic/MatchLogicInstall.h"

void InstallMatchServices() { InstallMatchLogic(); }
