#pragma once
// What mesh instances and their drawing need of the world above the scene:
// its game clock, whether the current camera looks orthographically, its
// resource cache and its sound manager. Start-up fills these; left empty,
// time stands at 0, cameras count as perspective, meshes are not found by
// name and mesh sounds stay silent.
#include "core/math/Vector.h"

class CResourceCache;

struct MeshInstanceHooks {
  double (*pfnGetGameTime)() = nullptr;
  bool (*pfnIsCameraOrthographic)() = nullptr;
  CResourceCache* (*pfnGetResourceCache)() = nullptr;
  // Plays the sound file heard from *position (which the caller keeps
  // alive while the sound plays); the sound's handle, or -1.
  int (*pfnPlaySound)(const char* file, const TVector3* position, bool loop, float volume, float range) = nullptr;
};
void SetMeshInstanceHooks(const MeshInstanceHooks& hooks);
const MeshInstanceHooks& GetMeshInstanceHooks();

// The world's game time in seconds (0 without the hook).
float GetMeshGameTime();
