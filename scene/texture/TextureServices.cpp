/*
 * Gives textures their settings and hooks: settings are looked up at each call, with detail 1.0
 * and option 0 when there are none, and a hook that is empty is skipped.
 */
#include "scene/texture/TextureServices.h"

#include "core/DebugLog.h"
#include "core/settings/Settings.h"

TextureServices& GetTextureServices() {
  static TextureServices services;
  return services;
}

float TextureDetailLevel() {
  const CSettings* s = GetCurrentSettings();
  return s ? s->display.fDetail[5] : 1.0f;
}

uint32_t TextureLoadOption() {
  const CSettings* s = GetCurrentSettings();
  return s ? s->display.uTextureOption : 0;
}

void TextureLoadProgress() {
  if (auto fn = GetTextureServices().pfnLoadProgress) fn();
}

void TextureMessageBox(const char* text, const char* caption) {
  DebugPrintf("%s: %s\n", caption, text);
  if (auto fn = GetTextureServices().pfnMessageBox) fn(text, caption);
}
