#pragma once
// Start-up wiring of combat: the fighters take hits through the combat
// module's handler.
void InstallCombatServices();
