#pragma once
// Cached private-profile reading: every ini value the program reads comes
// through here. A file is read whole on first use and then answered from
// memory; the whole cache is kept in data/inicache.bin between runs.

// Copies the value of key in section of file (or the default) into out,
// cut so that a terminator always fits. A null default bypasses the cache
// and reads the file itself.
void GetIniString(const char* section, const char* key, const char* def, char* out, int outSize, const char* file);

// The shutdown step: writes data/inicache.bin when the cache was not taken
// from it, then frees the cache. Call once at program exit.
void ShutdownIniCache();
