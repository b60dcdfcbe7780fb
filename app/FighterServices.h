#pragma once
// Ties the fighters to the game's world: the match settings, the roster
// their records go back to. Part of InstallServices.
void InstallFighterServices();
