/*
 * Sets distance fading on an instance and, on request, on its whole subtree, passing over internal
 * children without an instance.
 */
#include "scene/instance/MeshInstance.h"

void CMeshInstance::SetFadeDistances(bool enabled, float nearDistance, float farDistance, bool recurse) {
  bDistanceFade = enabled ? 1 : 0;
  fFadeNear = nearDistance;
  fFadeFar = farDistance;
  if (!recurse) return;
  for (const MeshChildEntry& c : vChildInstances)
    if (c.pInstance) c.pInstance->SetFadeDistances(enabled, nearDistance, farDistance, true);
}
