#pragma once
// What textures need from the layers around them: the current settings
// (texture detail and the heads-only option, read directly), and as
// replaceable hooks the rasterizer that holds device copies, the software
// cursor that keeps moving during long loads, and the platform's message
// box. Each hook may be left empty; textures then behave as on a machine
// without that service (no rasterizer to tell, no cursor, the message
// logged instead of shown).
#include <cstdint>

class CTexture;

struct TextureServices {
  // Called once per record read, so the cursor can be redrawn.
  void (*pfnLoadProgress)() = nullptr;
  // Tells the current rasterizer to forget the texture's device copy
  // (its ReleaseTexture) before the texture destroys the CDDTexture that
  // its bitmap holds (unless the rasterizer already did and cleared it).
  void (*pfnReleaseDeviceTexture)(CTexture& texture) = nullptr;
  // A blocking OK box where there is a screen; must not block headless.
  void (*pfnMessageBox)(const char* text, const char* caption) = nullptr;
};

TextureServices& GetTextureServices();

// Detail level 5 of the current settings' display block (1.0 without
// settings); anything else drops the top level of textures with more than
// three levels when they are loaded.
float TextureDetailLevel();
// The display block's texture option; 1 loads records without decoding.
uint32_t TextureLoadOption();
void TextureLoadProgress();
void TextureMessageBox(const char* text, const char* caption);
