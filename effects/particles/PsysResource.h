#pragma once
// The resource cache's hooks for particle-system files (type 7): the
// object of such an entry is the compiled ParticleSystemDef.
#include <cstdint>

// Reads the file whole and compiles it; typeWord := 7. Null (and the file
// message) when the file cannot be read.
void* CreatePsysResource(const char* fileName, uint32_t& typeWord);
void FreePsysResource(void* object);
