#pragma once
// Process-wide state of the world's scene pass.
#include <cstdint>

struct CameraView;

struct WorldSceneDebugState {
  uint8_t bWireframeView = 0;   // Ctrl+Shift+F11 flips; the sky stays solid
  uint8_t bShadowDebugView = 0;  // Ctrl+Shift+S flips; the shadows' light frusta
};
WorldSceneDebugState& GetWorldSceneDebugState();

// The render manager's camera of the last pass; null after the world is
// emptied.
CameraView* GetSceneCamera();
void ClearSceneCamera();
