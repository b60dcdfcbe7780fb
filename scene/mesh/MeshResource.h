#pragma once
// The resource cache's creation hook for mesh resources (type 1): start-up
// registers these with the cache, which stays unaware of the mesh code.
#include <cstdint>

// Loads a mesh as a top mesh: texture reduction from detail level 5 of the
// current settings, textures loaded and decoded, the file read whole (not
// mapped). Null on failure. typeWord stays 1.
void* CreateMeshResource(const char* fileName, uint32_t& typeWord);
void FreeMeshResource(void* object);
