/*
 * Forwards both calls to the single cache instance, which is created on first use.
 */
#include "core/IniCache.h"

#include "core/ini/IniCacheStore.h"

void GetIniString(const char* section, const char* key, const char* def, char* out, int outSize, const char* file) {
  CIniCache::Instance().Lookup(section, key, def, out, outSize, file);
}

void ShutdownIniCache() { CIniCache::Instance().Shutdown(); }
