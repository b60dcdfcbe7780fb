#pragma once
// Start-up wiring of the effects and physics answers that the scene and the
// effects ask for through their own registration points.
void InstallEngineEffectServices();
