/*
 * Chooses the graphics system for the current window and provides the window and file services
 * around it. CreateGfxSystem prefers the GL system and falls back to a plain CGfxSystem built from
 * a script with the window's pixel size. SaveSurfaceToBmp reads a surface under a lock, converts
 * it pixel by pixel through PixelToRgb and passes the finished file image to the file layer in one
 * call.
 */
#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/PlatformDebug.h"
#include "platform/PlatformFile.h"
#include "platform/gfx/GfxDevice.h"
#include "platform/window/PlatformWindow.h"

namespace gfx {

CGfxSystem* CreateGlSystem();  // GfxGl.cpp

CGfxSystem* CreateGfxSystem() {
  if (plat::HasMainWindow() && plat::GetWindowBackend() == plat::WindowBackend::Sdl) {
    if (CGfxSystem* gl = CreateGlSystem()) return gl;
  }
  // Reached without an SDL window and also when CreateGlSystem returns null. The script keeps its
  // own default size unless both window dimensions are positive.
  CNullScript script;
  if (plat::HasMainWindow()) {
    int w = 0, h = 0;
    plat::GetWindowPixelSize(w, h);
    if (w > 0 && h > 0) {
      script.uWindowWidth = uint32_t(w);
      script.uWindowHeight = uint32_t(h);
    }
  }
  return new CGfxSystem(script);
}

void* GetMainWindowHandle() { return plat::GetMainWindowHandle(); }

void GetWindowClientSize(void* window, uint32_t& width, uint32_t& height) {
  // Cleared first, so an early return still leaves both outputs defined. The handle is only tested
  // for null; the size reported is that of the main window.
  width = height = 0;
  if (!window || !plat::HasMainWindow()) return;
  int w = 0, h = 0;
  plat::GetWindowPixelSize(w, h);
  width = w > 0 ? uint32_t(w) : 0;
  height = h > 0 ? uint32_t(h) : 0;
}

void ShowFatalMessage(const char* text, const char* caption) {
  plat::DebugOutput(caption);
  plat::DebugOutput(": ");
  plat::DebugOutput(text);
  plat::DebugOutput("\n");
  // The text has already gone to the debug output, so it is not lost when no SDL window exists to
  // justify a box.
  if (plat::HasMainWindow() && plat::GetWindowBackend() == plat::WindowBackend::Sdl)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

// Expands one pixel of a surface format to 8-bit red, green and blue.
static void PixelToRgb(const uint8_t* p, Format f, uint8_t& r, uint8_t& g, uint8_t& b) {
  uint32_t v;
  switch (f) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
    case FMT_R8G8B8:
      b = p[0], g = p[1], r = p[2];
      return;
    case FMT_R5G6B5:
      v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
      // Scaling by 255/31 and 255/63 maps full intensity to exactly 255, where a plain shift would
      // stop at 248 or 252. A 5-bit 16 becomes 16 * 255 / 31 = 131.
      r = uint8_t(((v >> 11) & 31) * 255 / 31), g = uint8_t(((v >> 5) & 63) * 255 / 63), b = uint8_t((v & 31) * 255 / 31);
      return;
    case FMT_X1R5G5B5:
    case FMT_A1R5G5B5:
      v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
      r = uint8_t(((v >> 10) & 31) * 255 / 31), g = uint8_t(((v >> 5) & 31) * 255 / 31), b = uint8_t((v & 31) * 255 / 31);
      return;
    case FMT_A4R4G4B4:
    case FMT_X4R4G4B4:
      v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
      // 17 is 255 / 15, so 15 becomes 255 and 8 becomes 136 without a division.
      r = uint8_t(((v >> 8) & 15) * 17), g = uint8_t(((v >> 4) & 15) * 17), b = uint8_t((v & 15) * 17);
      return;
    // Formats that have a byte size but no case above, such as FMT_A8, come out black.
    default: r = g = b = 0;
  }
}

bool CGfxDevice::SaveSurfaceToBmp(const char* fileName, CGfxSurface* surface) {
  if (!fileName || !surface) return false;
  uint32_t bpp = FormatBytes(surface->GetFormat());
  // Block formats report 0 bytes per pixel and cannot be addressed pixel by pixel, so they are
  // refused along with depth formats.
  if (bpp == 0 || IsDepthFormat(surface->GetFormat())) return false;
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  // Read through a lock so a backend can bring its newer pixels over first.
  bool locked = surface->Lock(&pixels, &pitch, lock::kReadOnly) == kOk;
  // Lock refuses a surface that is already locked or not lockable. This path runs the same device
  // hook by hand and then reads the memory directly, leaving the surface's lock state alone.
  if (!locked) {
    OnSurfaceLock(*surface, lock::kReadOnly);
    pixels = surface->Data();
    pitch = surface->Pitch();
  }
  uint32_t w = surface->Width(), h = surface->Height();
  // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16,
  // a width of 4 stays at 12.
  uint32_t rowBytes = (w * 3 + 3) & ~3u;
  uint32_t imageSize = rowBytes * h;
  // 54 bytes of headers (14 for the file, 40 for the image) come before the pixels. The zero fill
  // also supplies the row padding and the header fields not written below.
  std::vector<uint8_t> file(54 + size_t(imageSize), 0);
  auto put16 = [&](size_t at, uint32_t v) { file[at] = uint8_t(v), file[at + 1] = uint8_t(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
  };
  file[0] = 'B', file[1] = 'M';
  put32(2, uint32_t(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  put16(26, 1);
  put16(28, 24);
  put32(34, imageSize);
  put32(38, 2835);
  put32(42, 2835);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* src = pixels + size_t(y) * pitch;
    uint8_t* dst = file.data() + 54 + size_t(h - 1 - y) * rowBytes;  // bottom-up rows
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t r, g, b;
      PixelToRgb(src + size_t(x) * bpp, surface->GetFormat(), r, g, b);
      dst[3 * x] = b, dst[3 * x + 1] = g, dst[3 * x + 2] = r;
    }
  }
  // Releases only the lock taken here; a lock held by someone else stays in place.
  if (locked) surface->Unlock();
  return plat::WriteWholeFileAtomic(fileName, file.data(), file.size());
}

}  // namespace gfx
