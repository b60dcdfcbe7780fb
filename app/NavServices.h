#pragma once
// Start-up wiring of the fighters' navigation: the grid-cell refresh and
// spawn route of every fighter, and the path-cost threats read from the
// game world's roster.
void InstallNavServices();
