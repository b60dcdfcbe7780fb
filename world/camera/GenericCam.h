#pragma once
// Cameras: game objects that carry a view. The world hands each step's input
// to the current camera; its view feeds the scene and the sound listener.
#include <cstdint>

#include "core/math/CameraView.h"
#include "world/GameObject.h"

class CGenericCam : public CGameObject {
public:
  CGenericCam();
  const char* GetName() const override;

  CameraView view;
  // Cameras without it are passed over when cycling through the cameras.
  uint8_t bActive = 1;
};
