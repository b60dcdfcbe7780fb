#pragma once
// Shapes the behaviour scripts' debug displays share.
#include "core/math/Vector.h"

class CRenderManager;

// A flat circle in the xy plane.
void DrawScriptCircle(CRenderManager* renderManager, const TVector3& centre, float radius, TColor colour);
