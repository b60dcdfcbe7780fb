#pragma once
// The resource cache's creation hooks for sound sources: WAV files (type 6)
// become CWaveFile objects holding their samples, Ogg Vorbis files (type 8)
// COggFile objects streaming from the mapped file.
#include <cstdint>

// Reads the file whole and hands the bytes to a new CWaveFile; null when the
// file cannot be read or is not a WAV the mixer plays.
void* CreateWaveResource(const char* fileName, uint32_t& typeWord);
void FreeWaveResource(void* object);
// A COggFile opened on the file; kept even when the open fails (it then
// plays nothing).
void* CreateOggResource(const char* fileName, uint32_t& typeWord);
void FreeOggResource(void* object);

// Registers the hooks of types 6 and 8 with the resource cache.
void RegisterSoundResourceTypes();
