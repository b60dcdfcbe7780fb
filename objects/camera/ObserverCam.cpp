#include "objects/camera/ObserverCam.h"

const char* CObserverCam::GetName() const { return "CObserverCam"; }
