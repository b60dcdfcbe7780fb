#pragma once
// Ties the fighters to the game's world: the pre-fight phase, the match
// settings, whether records go back and the roster they go back to. Part
// of InstallServices.
void InstallFighterServices();
