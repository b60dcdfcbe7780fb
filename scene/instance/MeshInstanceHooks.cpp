/*
 * Holds the one hook table; setting it replaces every entry, so hooks left null are cleared too.
 */
#include "scene/instance/MeshInstanceHooks.h"

namespace {
MeshInstanceHooks gHooks;
}

void SetMeshInstanceHooks(const MeshInstanceHooks& hooks) { gHooks = hooks; }
const MeshInstanceHooks& GetMeshInstanceHooks() { return gHooks; }

float GetMeshGameTime() { return gHooks.pfnGetGameTime ? static_cast<float>(gHooks.pfnGetGameTime()) : 0.0f; }
