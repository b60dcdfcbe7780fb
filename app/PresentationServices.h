#pragma once
// The fighters' look and sound: markers, health bars, weapon trails,
// shadows, footsteps and strike sounds.
void InstallPresentationServices();
