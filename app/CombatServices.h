#pragma once
// Start-up wiring of combat: the fighters take hits through the combat
// module's handler, and their control AIs move over the level's grid.
void InstallCombatServices();
