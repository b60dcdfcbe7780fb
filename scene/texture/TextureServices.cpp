#include "scene/texture/TextureServices.h"

#include "core/DebugLog.h"

TextureServices& GetTextureServices() {
  static TextureServices services;
  return services;
}

float TextureDetailLevel() {
  auto fn = GetTextureServices().pfnGetTextureDetail;
  return fn ? fn() : 1.0f;
}

uint32_t TextureLoadOption() {
  auto fn = GetTextureServices().pfnGetTextureOption;
  return fn ? fn() : 0;
}

void TextureLoadProgress() {
  if (auto fn = GetTextureServices().pfnLoadProgress) fn();
}

void TextureMessageBox(const char* text, const char* caption) {
  DebugPrintf("%s: %s\n", caption, text);
  if (auto fn = GetTextureServices().pfnMessageBox) fn(text, caption);
}
