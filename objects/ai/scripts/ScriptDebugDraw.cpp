/*
 * Draws a circle as 16 straight lines at the height of its centre. Each step turns 22.5 degrees
 * from the +x side, and the last one comes back round to close the ring.
 */
#include "objects/ai/scripts/ScriptDebugDraw.h"

#include <cmath>

#include "scene/render/RenderManager.h"

void DrawScriptCircle(CRenderManager* renderManager, const TVector3& centre, float radius, TColor colour) {
  if (!renderManager) return;
  constexpr int kSegments = 16;
  constexpr float kStep = 6.2831853f / kSegments;
  TVector3 prev(centre.x + radius, centre.y, centre.z);
  for (int i = 1; i <= kSegments; ++i) {
    const float a = kStep * static_cast<float>(i);
    TVector3 p(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z);
    renderManager->DrawLine(prev, p, colour);
    prev = p;
  }
}
