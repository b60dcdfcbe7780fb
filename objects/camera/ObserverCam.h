#pragma once
// The observer camera, also the world's view while no camera is current.
#include "world/camera/GenericCam.h"

class CObserverCam : public CGenericCam {
public:
  const char* GetName() const override;
};
