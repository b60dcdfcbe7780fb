#include "world/camera/GenericCam.h"

CGenericCam::CGenericCam() : CGameObject(-1, 0) { view.view = TTransform::Identity(); }
const char* CGenericCam::GetName() const { return "CGenericCam"; }
