#pragma once
// The level loader's part of start-up: what it asks of the shell and the
// composition (the display mode of a match, the terrain faces of the
// visibility precompute). Part of InstallServices.
void InstallLevelServices();
