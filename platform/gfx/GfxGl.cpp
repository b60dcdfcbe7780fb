// The OpenGL backend: fixed-function OpenGL 2.1 (compatibility) in the SDL
// window. Every surface keeps its CPU copy; the GL objects follow it lazily.
//
// Conventions: every colour target (the back buffer included) is a texture
// behind a framebuffer object whose row 0 is the device's top row, so pixel
// rows read back in the device's order and textures sample with v = 0 at
// the top. The window only sees the back buffer at Present, scaled to fit
// and letterboxed, flipped into place.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/PlatformDebug.h"
#include "platform/gfx/GfxDevice.h"
#include "platform/window/PictureFit.h"
#include "platform/window/PlatformWindow.h"

#ifndef GL_MODULATE_ADD_ATI
// Some GL headers lack this extension token, so it gets a fallback here. ApplyStage passes it to
// GL only when bCombine3 says that the driver lists GL_ATI_texture_env_combine3.
#define GL_MODULATE_ADD_ATI 0x8744
#endif

namespace gfx {
namespace {

// SDL numbers its windows from 1. The search covers ids 1 to 63 and takes the first window created
// for OpenGL. Null makes both CreateGlSystem and Initialise fail.
SDL_Window* FindGlWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id))
      if (SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL) return w;
  return nullptr;
}

// Pixels of the device formats to and from BGRA bytes.
uint32_t Expand(uint32_t v, int bits) { return bits >= 8 ? v : (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1); }

// Turns n pixels into 4 * n bytes in B, G, R, A order, the one layout this backend uploads.
// FromBgra is the way back.
void ToBgra(const uint8_t* src, Format f, uint32_t n, uint8_t* dst) {
  for (uint32_t i = 0; i < n; ++i, dst += 4) {
    uint32_t v;
    switch (f) {
      // This continue belongs to the for loop, not the switch: the 32-bit and 24-bit formats are
      // finished here and skip the 16-bit decoding, while dst still advances by 4.
      case FMT_A8R8G8B8: std::memcpy(dst, src + 4 * i, 4); continue;
      // The fourth byte of this format carries no alpha, so it is replaced by 255. Copied as it
      // stands, it would reach alpha test and blending as transparency.
      case FMT_X8R8G8B8: std::memcpy(dst, src + 4 * i, 3), dst[3] = 255; continue;
      case FMT_R8G8B8: std::memcpy(dst, src + 3 * i, 3), dst[3] = 255; continue;
      default: break;
    }
    // The 16-bit formats are stored low byte first. Each field is then stretched to 0..255 with
    // rounding: a 5-bit 16 becomes (16 * 255 + 15) / 31 = 132, and 31 becomes exactly 255.
    v = uint32_t(src[2 * i]) | uint32_t(src[2 * i + 1]) << 8;
    uint32_t r, g, b, a = 255;
    switch (f) {
      case FMT_R5G6B5: r = Expand(v >> 11 & 31, 5), g = Expand(v >> 5 & 63, 6), b = Expand(v & 31, 5); break;
      // The formats with alpha set a and then share the colour decoding of their X twin, which
      // leaves a at 255.
      case FMT_A1R5G5B5: a = (v & 0x8000) ? 255 : 0; [[fallthrough]];
      case FMT_X1R5G5B5: r = Expand(v >> 10 & 31, 5), g = Expand(v >> 5 & 31, 5), b = Expand(v & 31, 5); break;
      case FMT_A4R4G4B4: a = Expand(v >> 12, 4); [[fallthrough]];
      case FMT_X4R4G4B4: r = Expand(v >> 8 & 15, 4), g = Expand(v >> 4 & 15, 4), b = Expand(v & 15, 4); break;
      default: r = g = b = 0;
    }
    dst[0] = uint8_t(b), dst[1] = uint8_t(g), dst[2] = uint8_t(r), dst[3] = uint8_t(a);
  }
}

// Packs by dropping low bits. Together with the rounding in Expand this loses nothing on a round
// trip: a 5-bit 16 expands to 132, and 132 >> 3 is 16 again. Pixels drawn by GL do lose their
// extra precision here.
void FromBgra(const uint8_t* src, Format f, uint32_t n, uint8_t* dst) {
  for (uint32_t i = 0; i < n; ++i, src += 4) {
    uint32_t b = src[0], g = src[1], r = src[2], a = src[3], v;
    switch (f) {
      case FMT_A8R8G8B8:
      case FMT_X8R8G8B8: std::memcpy(dst + 4 * i, src, 4); continue;
      case FMT_R8G8B8: std::memcpy(dst + 3 * i, src, 3); continue;
      case FMT_R5G6B5: v = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3; break;
      case FMT_X1R5G5B5: v = (r >> 3) << 10 | (g >> 3) << 5 | b >> 3; break;
      // One alpha bit is left, so 128 and above count as opaque and 127 and below as transparent.
      case FMT_A1R5G5B5: v = (a >= 128 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3; break;
      case FMT_A4R4G4B4: v = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4; break;
      case FMT_X4R4G4B4: v = (r >> 4) << 8 | (g >> 4) << 4 | b >> 4; break;
      default: v = 0;
    }
    dst[2 * i] = uint8_t(v), dst[2 * i + 1] = uint8_t(v >> 8);
  }
}

// Factors without a case of their own fall back to GL_ONE.
GLenum BlendFactor(uint32_t b) {
  switch (b) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
  }
}

// The device's comparison value is the index into the table, so the order of the entries matters:
// 4 gives GL_LEQUAL. Entry 0 fills the slot below the first real value, and values above 8 pass
// every time.
GLenum CompareFunc(uint32_t c) {
  static const GLenum k[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
                             GL_ALWAYS};
  return c <= 8 ? k[c] : GL_ALWAYS;
}

// Address modes other than clamp and mirror are drawn as repeat.
GLenum Wrap(uint32_t a) {
  return a == TADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : a == TADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_REPEAT;
}

// Float states travel through the 32-bit state words as raw bits, so the word is reinterpreted,
// not converted: 0x3F800000 is 1.0. Copying with memcpy avoids the undefined behaviour of a
// pointer cast.
float FloatOf(uint32_t w) {
  float f;
  std::memcpy(&f, &w, 4);
  return f;
}

// Unpacks a 0xAARRGGBB word into the r, g, b, a order GL wants. 0xFF804000 gives about 0.502,
// 0.251, 0 and 1.
void ColorOf(uint32_t argb, float out[4]) {
  out[0] = float(argb >> 16 & 255) / 255.0f, out[1] = float(argb >> 8 & 255) / 255.0f;
  out[2] = float(argb & 255) / 255.0f, out[3] = float(argb >> 24) / 255.0f;
}

// Draws what the base class keeps as state. Two flags on each surface decide which copy of its
// pixels counts: bCpuDirty asks for an upload before GL uses it, bGpuNewer asks for a read back
// before the CPU does. Where both are set the GL pixels win, as uploads on use are skipped while
// bGpuNewer holds. GL objects are made on first use, and the base class reaches them through the
// hooks below.
class CGlDevice final : public CGfxDevice {
public:
  CGlDevice(CGfxSystem* system, const PresentParameters& p) : CGfxDevice(system, p) {}
  ~CGlDevice() override;
  bool Initialise() override;

  void OnSurfaceLock(CGfxSurface& s, uint32_t flags) override;
  // Unlocking needs no GL work: the upload waits until the surface is next sampled, drawn to or
  // presented, and surfaces written several times in between are uploaded once.
  void OnSurfaceUnlock(CGfxSurface& s, bool wrote) override { (void)s, (void)wrote; }
  void OnSurfaceDestroyed(CGfxSurface& s) override;
  void OnTextureDestroyed(CGfxTexture& t) override;
  bool OnProgramCreated(uint32_t handle, const uint32_t* declaration, const char* source, uint32_t usage) override;
  void OnProgramDeleted(uint32_t handle) override;

protected:
  void BackendClear(uint32_t flags, uint32_t argb, float z) override;
  void BackendPresent() override;
  void BackendDraw(PrimitiveType type, uint32_t vertexCount, uint32_t primitiveCount, const uint8_t* vertices,
                   uint32_t stride, const uint16_t* indices) override;
  void BackendCopy(CGfxSurface& source, CGfxSurface& target) override;
  bool BackendReset() override;

private:
  // GL calls act on the calling thread's current context, so the hooks begin with this. It is
  // false while Initialise has made no context, which lets them return without touching GL.
  bool MakeCurrent() { return pContext && SDL_GL_MakeCurrent(pWindow, pContext) == 0; }
  // The surfaces that can hold pixels drawn by GL, and so may need ReadBack. A texture level whose
  // parent is gone is left out because Framebuffer goes through pParent.
  bool IsColorTarget(const CGfxSurface& s) const {
    return s.Kind() == SurfaceKind::BackBuffer || s.Kind() == SurfaceKind::RenderTarget ||
           (s.Kind() == SurfaceKind::TextureLevel && s.bRenderTarget && s.pParent);
  }
  GLuint ColorTexture(CGfxSurface& s);
  GLuint Framebuffer(CGfxSurface& s);
  GLuint DepthBuffer(CGfxSurface& s);
  void UploadSurface(CGfxSurface& s);
  void ReadBack(CGfxSurface& s);
  GLuint PrepareTexture(CGfxTexture& t);
  void BindTarget();
  void ApplyStates(bool pretransformed, uint32_t vertexFormat);
  void ApplyStage(uint32_t stage, bool& enabled);
  void ApplyLights();
  void ApplyWindowMode();
  void ShowPicture();

  // Found by FindGlWindow and not owned; the destructor leaves the window open.
  SDL_Window* pWindow = nullptr;
  SDL_GLContext pContext = nullptr;
  // A single white pixel, bound for a stage that is on but has no texture: modulating with it
  // leaves the other argument unchanged.
  GLuint uWhite = 0;
  // Keyed by surface address. An entry must go when its surface does, or a new surface allocated
  // at the same address would be given the old framebuffer.
  std::unordered_map<const CGfxSurface*, GLuint> fbos;
  // A vertex program: the linked GLSL (0 for one drawn in software), its
  // attributes, and the vertex format of the same layout for the fixed
  // pipeline.
  struct Program {
    GLuint uProgram = 0;
    // Location of the uniform array c; -1 when the linked program does not use it.
    GLint iConstants = -1;
    struct Element {
      GLuint uRegister;
      // For the float types the type value doubles as the component count in DrawWithProgram. The
      // offset is in bytes from the start of a vertex.
      uint32_t uType, uOffset;
    };
    std::vector<Element> vElements;
    uint32_t uEquivalentFormat = fvf::kPosNormUv;
  };
  std::unordered_map<uint32_t, Program> programs;
  void DrawWithProgram(const Program& p, PrimitiveType type, uint32_t primitiveCount, const uint8_t* vertices,
                       uint32_t stride, const uint16_t* indices);
  bool bCombine3 = false;
  // Conversion buffer shared by UploadSurface and ReadBack, kept to save an allocation per
  // transfer. Its contents hold only until the next of these calls.
  std::vector<uint8_t> vScratch;
  // vClip and vFog are handed to GL as client arrays, which GL reads at the draw call itself, so
  // they must stay alive and unresized from the pointer call to the draw.
  std::vector<float> vClip;
  std::vector<float> vFog;
};

// GL objects can be deleted only while their context exists, so the context goes last. The work
// has to happen here: once this body ends, virtual calls made by the base destructor no longer
// reach the overrides of this class.
CGlDevice::~CGlDevice() {
  if (pWindow) plat::SetWindowPicture(0, 0);
  if (pContext) {
    MakeCurrent();
    for (auto& [h, p] : programs)
      if (p.uProgram) glDeleteProgram(p.uProgram);
    for (auto& [s, f] : fbos) glDeleteFramebuffers(1, &f);
    if (uWhite) glDeleteTextures(1, &uWhite);
    SDL_GL_DeleteContext(pContext);
  }
}

// The order matters: the context needs the window, the extension check and the white texture need
// the context, and ShowPicture needs the back buffer that MakeDefaultSurfaces makes. After a
// failure partway the destructor still releases whatever was created.
bool CGlDevice::Initialise() {
  pWindow = FindGlWindow();
  if (!pWindow) return false;
  // These attributes apply to contexts created after them, so they come before
  // SDL_GL_CreateContext.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  pContext = SDL_GL_CreateContext(pWindow);
  if (!pContext) {
    plat::DebugOutput("GfxGl: no OpenGL context: ");
    plat::DebugOutput(SDL_GetError());
    plat::DebugOutput("\n");
    return false;
  }
  MakeCurrent();
  // The extension string can be null, for example when no context is current, so it is tested
  // before the search.
  const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  bCombine3 = ext && std::strstr(ext, "GL_ATI_texture_env_combine3");
  glGenTextures(1, &uWhite);
  glBindTexture(GL_TEXTURE_2D, uWhite);
  const uint32_t white = 0xFFFFFFFFu;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!MakeDefaultSurfaces()) return false;
  ApplyWindowMode();
  ShowPicture();
  return true;
}

// The window reads its cursor through the picture it shows: from here on
// the program's client pixels are the back buffer's.
void CGlDevice::ShowPicture() {
  if (pBackBuffer) plat::SetWindowPicture(int(pBackBuffer->Width()), int(pBackBuffer->Height()));
}

// The framed window's place while the window covers the desktop; kept
// across devices, as every display switch makes a new one.
struct WindowedPlace {
  // True from the switch to full screen until the framed window is put back, so that an unset
  // rectangle is not applied.
  bool bSaved = false;
  int iX = 0, iY = 0, iWidth = 0, iHeight = 0;
};
WindowedPlace gWindowedPlace;

// Brings the window in line with params.bWindowed, for a new device and after a reset. The swap
// interval set at the end belongs to the current context, so callers make theirs current first.
void CGlDevice::ApplyWindowMode() {
  const Uint32 kDesktop = SDL_WINDOW_FULLSCREEN_DESKTOP;
  const bool full = !params.bWindowed;
  // SDL's desktop mode is two bits, one of them shared with ordinary full screen. Comparing the
  // whole mask keeps the two modes apart.
  const bool wasFull = (SDL_GetWindowFlags(pWindow) & kDesktop) == kDesktop;
  // The place is saved only on the change from window to full screen. Saving again while already
  // full screen would store the desktop's rectangle as the framed window's.
  if (full && !wasFull) {
    // A display without a window manager ignores the full-screen request,
    // while SDL goes on to report the desktop's size and origin as the
    // window's: the window is put there first, so the picture and the
    // pointer are where SDL says they are with or without one.
    const int display = SDL_GetWindowDisplayIndex(pWindow);
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &desktop) == 0) {
      WindowedPlace& p = gWindowedPlace;
      SDL_GetWindowPosition(pWindow, &p.iX, &p.iY);
      SDL_GetWindowSize(pWindow, &p.iWidth, &p.iHeight);
      p.bSaved = true;
      SDL_SetWindowPosition(pWindow, desktop.x, desktop.y);
      SDL_SetWindowSize(pWindow, desktop.w, desktop.h);
    }
  }
  SDL_SetWindowFullscreen(pWindow, full ? kDesktop : 0);
  // The size and position are restored after full screen has been left, so that they apply to the
  // framed window.
  if (!full && wasFull && gWindowedPlace.bSaved) {
    const WindowedPlace& p = gWindowedPlace;
    SDL_SetWindowSize(pWindow, p.iWidth, p.iHeight);
    SDL_SetWindowPosition(pWindow, p.iX, p.iY);
    gWindowedPlace.bSaved = false;
  }
  SDL_GL_SetSwapInterval(params.uPresentationInterval == present::kIntervalOne ? 1 : 0);
}

// Keeps the context and its objects, and applies only the window mode, swap interval and picture
// size. It reads params and pBackBuffer, so these must hold the new values by the time it runs.
bool CGlDevice::BackendReset() {
  MakeCurrent();
  ApplyWindowMode();
  ShowPicture();
  return true;
}

// Gives the GL texture behind a colour surface, making it if needed. A texture level has none of
// its own and uses its parent's, which PrepareTexture also brings up to date; a level without a
// parent gives 0.
GLuint CGlDevice::ColorTexture(CGfxSurface& s) {
  if (s.Kind() == SurfaceKind::TextureLevel) return s.pParent ? PrepareTexture(*s.pParent) : 0;
  if (!s.uBackendId) {
    glGenTextures(1, &s.uBackendId);
    glBindTexture(GL_TEXTURE_2D, s.uBackendId);
    // Storage is 8 bits per channel whatever the device format, since ToBgra and FromBgra convert
    // at the border. The null pointer leaves the contents undefined until an upload, clear or
    // draw.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(s.Width()), GLsizei(s.Height()), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  return s.uBackendId;
}

// One packed 24-bit depth and 8-bit stencil buffer serves whatever depth format the surface names.
// It is made once and freed in OnSurfaceDestroyed.
GLuint CGlDevice::DepthBuffer(CGfxSurface& s) {
  if (!s.uBackendDepthId) {
    glGenRenderbuffers(1, &s.uBackendDepthId);
    glBindRenderbuffer(GL_RENDERBUFFER, s.uBackendDepthId);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(s.Width()), GLsizei(s.Height()));
  }
  return s.uBackendDepthId;
}

// Returns the surface's framebuffer, made on first use with the colour attachment alone;
// BindTarget adds depth. A newly made one is left bound but a cached one is not, so callers bind
// the result themselves.
GLuint CGlDevice::Framebuffer(CGfxSurface& s) {
  auto it = fbos.find(&s);
  if (it != fbos.end()) return it->second;
  GLuint tex = ColorTexture(s);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  // The six cube face targets are consecutive values in the order +X, -X, +Y, -Y, +Z, -Z, so uFace
  // 3 selects -Y.
  if (s.Kind() == SurfaceKind::TextureLevel && s.pParent->IsCube())
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + s.uFace, tex,
                           GLint(s.uLevel));
  else
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, GLint(s.uLevel));
  fbos[&s] = fbo;
  return fbo;
}

// Sends the CPU copy to GL and clears bCpuDirty. It does not look at bGpuNewer: callers must check
// that first, or drawn pixels would be overwritten with older ones.
void CGlDevice::UploadSurface(CGfxSurface& s) {
  uint32_t n = s.Width() * s.Height();
  vScratch.resize(size_t(n) * 4);
  GLuint tex;
  if (s.Kind() == SurfaceKind::TextureLevel) {
    if (!s.pParent) return;
    // PrepareTexture calls back into this method for each dirty level. The two do not loop,
    // because it sets uBackendId before it uploads anything.
    if (!s.pParent->uBackendId) {
      PrepareTexture(*s.pParent);  // makes the texture and uploads its levels
      return;
    }
    tex = s.pParent->uBackendId;
  } else {
    tex = ColorTexture(s);
  }
  ToBgra(s.Data(), s.GetFormat(), n, vScratch.data());
  GLenum target = GL_TEXTURE_2D;
  if (s.pParent && s.pParent->IsCube()) {
    glBindTexture(GL_TEXTURE_CUBE_MAP, tex);
    target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + s.uFace;
  } else {
    glBindTexture(GL_TEXTURE_2D, tex);
  }
  // Replaces the pixels inside existing storage, so the size must match what was allocated, and
  // framebuffers attached to the texture stay valid.
  glTexSubImage2D(target, GLint(s.uLevel), 0, 0, GLsizei(s.Width()), GLsizei(s.Height()), GL_BGRA, GL_UNSIGNED_BYTE,
                  vScratch.data());
  s.bCpuDirty = false;
}

// Brings the CPU copy up to date with what GL drew, and does nothing when it already is. Rows need
// no flipping, as row 0 is the top in both. Afterwards the copies agree, so both flags are
// cleared.
void CGlDevice::ReadBack(CGfxSurface& s) {
  if (!s.bGpuNewer || !MakeCurrent()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer(s));
  uint32_t n = s.Width() * s.Height();
  vScratch.resize(size_t(n) * 4);
  glReadPixels(0, 0, GLsizei(s.Width()), GLsizei(s.Height()), GL_BGRA, GL_UNSIGNED_BYTE, vScratch.data());
  FromBgra(vScratch.data(), s.GetFormat(), n, s.Data());
  s.bGpuNewer = false;
  s.bCpuDirty = false;
}

// Whoever locks the surface must see what was drawn to it, so the read back happens whatever the
// lock flags say.
void CGlDevice::OnSurfaceLock(CGfxSurface& s, uint32_t) {
  if (IsColorTarget(s)) ReadBack(s);
}

void CGlDevice::OnSurfaceDestroyed(CGfxSurface& s) {
  if (!MakeCurrent()) return;
  auto it = fbos.find(&s);
  if (it != fbos.end()) {
    glDeleteFramebuffers(1, &it->second);
    fbos.erase(it);
  }
  // A level's pixels live in the parent's texture, which OnTextureDestroyed deletes; only surfaces
  // with a texture of their own free it here.
  if (s.uBackendId && s.Kind() != SurfaceKind::TextureLevel) glDeleteTextures(1, &s.uBackendId);
  if (s.uBackendDepthId) glDeleteRenderbuffers(1, &s.uBackendDepthId);
  s.uBackendId = s.uBackendDepthId = 0;
}

// The framebuffers attached to the levels go before the texture they refer to. The level pointers
// serve only as map keys here and are not followed.
void CGlDevice::OnTextureDestroyed(CGfxTexture& t) {
  if (!MakeCurrent()) return;
  for (uint32_t f = 0; f < (t.IsCube() ? 6u : 1u); ++f)
    for (uint32_t l = 0; l < t.LevelCount(); ++l) {
      CGfxSurface* s = t.PeekLevel(f, l);
      auto it = fbos.find(s);
      if (it != fbos.end()) {
        glDeleteFramebuffers(1, &it->second);
        fbos.erase(it);
      }
    }
  if (t.uBackendId) glDeleteTextures(1, &t.uBackendId);
  t.uBackendId = 0;
}

// Makes storage for the whole texture on first use, then uploads the levels whose CPU copy
// changed. Every face and level gets storage at once, because UploadSurface and Framebuffer expect
// it to exist.
GLuint CGlDevice::PrepareTexture(CGfxTexture& t) {
  GLenum target = t.IsCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  uint32_t faces = t.IsCube() ? 6 : 1;
  if (!t.uBackendId) {
    glGenTextures(1, &t.uBackendId);
    glBindTexture(target, t.uBackendId);
    for (uint32_t f = 0; f < faces; ++f)
      for (uint32_t l = 0; l < t.LevelCount(); ++l) {
        CGfxSurface* s = t.PeekLevel(f, l);
        glTexImage2D(t.IsCube() ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + f : GL_TEXTURE_2D, GLint(l), GL_RGBA8,
                     GLsizei(s->Width()), GLsizei(s->Height()), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
      }
    // The chains stop at 4 x 4; without this the texture would be incomplete.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(t.LevelCount() - 1));
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    t.bLevelsDirty = true;
  }
  for (uint32_t f = 0; f < faces; ++f)
    for (uint32_t l = 0; l < t.LevelCount(); ++l) {
      CGfxSurface* s = t.PeekLevel(f, l);
      // A level that was drawn to keeps its GL pixels even if its CPU copy is marked dirty.
      // Without the second test, sampling a render target texture would replace the picture with
      // old data.
      if (s->bCpuDirty && !s->bGpuNewer) UploadSurface(*s);
    }
  t.bLevelsDirty = false;
  return t.uBackendId;
}

// Binds the render target, which must not be null, with its depth buffer, ready for a clear or
// draw.
void CGlDevice::BindTarget() {
  CGfxSurface* target = pRenderTarget;
  glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer(*target));
  // Pixels written by the CPU since the last use must be in place first, as the coming draw may
  // cover only part of them.
  if (target->bCpuDirty && !target->bGpuNewer) {
    UploadSurface(*target);
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer(*target));
  }
  // Framebuffers are cached per colour surface, while the device may pair that surface with
  // another depth surface at any time, so depth is attached anew on each call. 0 detaches what was
  // there.
  GLuint depth = pDepthStencil ? DepthBuffer(*pDepthStencil) : 0;
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  // Set before the drawing itself, as both callers go on to change the target. The next lock or
  // copy from it then reads the pixels back.
  target->bGpuNewer = true;
}

void CGlDevice::BackendClear(uint32_t flags, uint32_t argb, float z) {
  if (!MakeCurrent() || !pRenderTarget) return;
  BindTarget();
  // The device clears only inside the viewport, but glClear ignores the GL viewport and obeys the
  // scissor box. With uY 100 and uHeight 200, rows 100 to 299 are cleared; no flip is needed, as
  // row 0 is the top. The test is switched off again so that later draws are not cut.
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(viewport.uX), GLint(viewport.uY), GLsizei(viewport.uWidth), GLsizei(viewport.uHeight));
  GLbitfield bits = 0;
  if (flags & clear::kTarget) {
    float c[4];
    ColorOf(argb, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if ((flags & clear::kZBuffer) && pDepthStencil) {
    glClearDepth(z);
    // glClear obeys the write masks. After a draw with RS_ZWRITEENABLE at 0 the depth mask is
    // still off, and without this line the depth clear would do nothing. ApplyStates sets the mask
    // again for the next draw.
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if ((flags & clear::kStencil) && pDepthStencil) bits |= GL_STENCIL_BUFFER_BIT;
  if (bits) glClear(bits);
  glDisable(GL_SCISSOR_TEST);
}

void CGlDevice::BackendPresent() {
  if (!MakeCurrent() || !pBackBuffer) return;
  GLuint fbo = Framebuffer(*pBackBuffer);
  // The CPU may have written to the back buffer since it was last drawn to, so those pixels go up
  // before they are shown.
  if (pBackBuffer->bCpuDirty && !pBackBuffer->bGpuNewer) UploadSurface(*pBackBuffer);
  int ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(pWindow, &ww, &wh);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  // The whole window is painted black first, which gives the bars beside a picture of another
  // shape. The scissor test is off because it would limit both this clear and the blit.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const int bw = int(pBackBuffer->Width()), bh = int(pBackBuffer->Height());
  // The same fit the cursor is read back through.
  const plat::PictureRect fit = plat::FitPicture(ww, wh, bw, bh);
  // GL's window rows run bottom-up: the top bar is the upper one.
  const int dx = fit.iX, dy = wh - fit.iY - fit.iHeight, dw = fit.iWidth, dh = fit.iHeight;
  // With a window 1000 rows high and a fit of iY 30 and iHeight 960, dy is 1000 - 30 - 960 = 10.
  // The blit then sends back buffer row 0 to window row 970 and its last edge to row 10, which
  // turns the picture over.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  // Row 0 is the top: flip it into the window's bottom-up frame.
  glBlitFramebuffer(0, 0, bw, bh, dx, dy + dh, dx + dw, dy, GL_COLOR_BUFFER_BIT,
                    dw == bw && dh == bh ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(pWindow);
}

void CGlDevice::BackendCopy(CGfxSurface& source, CGfxSurface& target) {
  if (!MakeCurrent()) return;
  // The copy works on CPU copies, so pixels GL has drawn to the source must be fetched first.
  if (IsColorTarget(source)) ReadBack(source);
  // The copy lands in the target's CPU copy; a colour target takes it over
  // at its next use, and any newer GPU content is replaced by it.
  target.bGpuNewer = false;
}

// Translates one device texture stage into a GL combiner unit. The enabled flag is carried from
// stage to stage by ApplyStates: the first stage that is off clears it, and later stages then stay
// off whatever their own state says.
void CGlDevice::ApplyStage(uint32_t s, bool& enabled) {
  glActiveTexture(GL_TEXTURE0 + s);
  const uint32_t* st = uStageStates[s];
  // Both targets and the coordinate generators may still be on from the last draw. They are
  // cleared before the early return too, so a disabled stage leaves nothing behind.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_CUBE_MAP);
  glDisable(GL_TEXTURE_GEN_S), glDisable(GL_TEXTURE_GEN_T), glDisable(GL_TEXTURE_GEN_R);
  if (!enabled || st[TSS_COLOROP] == TOP_DISABLE) {
    enabled = false;
    return;
  }
  CGfxTexture* t = pTextures[s];
  GLenum target = t && t->IsCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  // PrepareTexture may bind textures itself while it uploads, so the bind that counts comes after
  // it.
  GLuint id = t ? PrepareTexture(*t) : uWhite;
  glActiveTexture(GL_TEXTURE0 + s);
  glEnable(target);
  glBindTexture(target, id);
  if (t) {
    // Mipmapping needs both a chain and a filter between levels. Minification filters at or above
    // TEXF_LINEAR are treated as linear.
    bool mips = t->LevelCount() > 1 && st[TSS_MIPFILTER] != TEXF_NONE;
    bool minLinear = st[TSS_MINFILTER] >= TEXF_LINEAR;
    GLenum minf = !mips ? (minLinear ? GL_LINEAR : GL_NEAREST)
                  : st[TSS_MIPFILTER] == TEXF_LINEAR ? (minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR)
                                                     : (minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(minf));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, st[TSS_MAGFILTER] >= TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GLint(Wrap(st[TSS_ADDRESSU])));
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GLint(Wrap(st[TSS_ADDRESSV])));
  }
  glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, FloatOf(st[TSS_MIPMAPLODBIAS]));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  float factor[4];
  ColorOf(uRenderStates[RS_TEXTUREFACTOR], factor);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
  // Only the low four bits name the argument; modifier bits above them are not used. In stage 0
  // there is no earlier result, so TA_CURRENT means the vertex colour.
  auto source = [s](uint32_t arg) -> GLint {
    switch (arg & 0xF) {
      case TA_TEXTURE: return GL_TEXTURE;
      case TA_TFACTOR: return GL_CONSTANT;
      case TA_CURRENT: return s == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
      default: return GL_PRIMARY_COLOR;
    }
  };
  // Colour and alpha are separate in GL, so this runs once for each with the matching set of
  // names.
  auto combine = [&](bool alpha, uint32_t op, uint32_t a1, uint32_t a2) {
    GLenum mode = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    GLenum src[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
    GLenum opnd[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
    if (alpha) {
      src[0] = GL_SRC0_ALPHA, src[1] = GL_SRC1_ALPHA, src[2] = GL_SRC2_ALPHA;
      opnd[0] = GL_OPERAND0_ALPHA, opnd[1] = GL_OPERAND1_ALPHA, opnd[2] = GL_OPERAND2_ALPHA;
    }
    GLint colorOperand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    // The operands are reset for each operation because two of the cases below change them, and GL
    // keeps them from one draw to the next.
    for (GLenum o : opnd) glTexEnvi(GL_TEXTURE_ENV, o, colorOperand);
    float scale = 1.0f;
    switch (op) {
      case TOP_SELECTARG1:
        glTexEnvi(GL_TEXTURE_ENV, mode, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src[0], source(a1));
        break;
      case TOP_SELECTARG2:
        glTexEnvi(GL_TEXTURE_ENV, mode, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src[0], source(a2));
        break;
      case TOP_ADD:
        glTexEnvi(GL_TEXTURE_ENV, mode, GL_ADD);
        glTexEnvi(GL_TEXTURE_ENV, src[0], source(a1));
        glTexEnvi(GL_TEXTURE_ENV, src[1], source(a2));
        break;
      case TOP_BLENDFACTORALPHA:
        glTexEnvi(GL_TEXTURE_ENV, mode, GL_INTERPOLATE);
        glTexEnvi(GL_TEXTURE_ENV, src[0], source(a1));
        glTexEnvi(GL_TEXTURE_ENV, src[1], source(a2));
        // Gives a1 * f + a2 * (1 - f), where f is the texture factor's alpha. An alpha of 51 makes
        // f 0.2: a fifth of a1 and four fifths of a2.
        glTexEnvi(GL_TEXTURE_ENV, src[2], GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, opnd[2], GL_SRC_ALPHA);
        break;
      case TOP_MODULATEALPHA_ADDCOLOR:
        if (!alpha && bCombine3) {
          // arg1 + arg1.alpha × arg2
          glTexEnvi(GL_TEXTURE_ENV, mode, GL_MODULATE_ADD_ATI);
          // This mode computes src0 * src2 + src1, so arg1 goes in twice: its alpha as src0 and
          // its colour as src1.
          glTexEnvi(GL_TEXTURE_ENV, src[0], source(a1));
          glTexEnvi(GL_TEXTURE_ENV, opnd[0], GL_SRC_ALPHA);
          glTexEnvi(GL_TEXTURE_ENV, src[1], source(a1));
          glTexEnvi(GL_TEXTURE_ENV, src[2], source(a2));
        } else {
          // Without the extension, and for the alpha channel, a plain add is used. For colour it
          // equals the full formula where arg1's alpha is 1.
          glTexEnvi(GL_TEXTURE_ENV, mode, GL_ADD);
          glTexEnvi(GL_TEXTURE_ENV, src[0], source(a1));
          glTexEnvi(GL_TEXTURE_ENV, src[1], source(a2));
        }
        break;
      // The cases fall through to a common modulate. A scale of 4 survives the next case because
      // that one sets 2 only while scale is still 1; operations without a case modulate at scale
      // 1. For example 0.5 * 0.5 gives 0.25, 0.5 or 1.0.
      case TOP_MODULATE4X: scale = 4.0f; [[fallthrough]];
      case TOP_MODULATE2X:
        if (scale == 1.0f) scale = 2.0f;
        [[fallthrough]];
      default:
        glTexEnvi(GL_TEXTURE_ENV, mode, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, src[0], source(a1));
        glTexEnvi(GL_TEXTURE_ENV, src[1], source(a2));
    }
    // Set for each operation, scale 1 included, since an earlier 2x or 4x would otherwise carry
    // over.
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
  };
  combine(false, st[TSS_COLOROP], st[TSS_COLORARG1], st[TSS_COLORARG2]);
  // GL has no way to switch off alpha alone. A disabled alpha operation becomes a select of
  // TA_CURRENT, which passes the incoming alpha through unchanged.
  uint32_t alphaOp = st[TSS_ALPHAOP] == TOP_DISABLE ? TOP_SELECTARG2 : st[TSS_ALPHAOP];
  combine(true, alphaOp, st[TSS_ALPHAARG1], alphaOp == TOP_SELECTARG2 && st[TSS_ALPHAOP] == TOP_DISABLE
                                                ? TA_CURRENT
                                                : st[TSS_ALPHAARG2]);
  glMatrixMode(GL_TEXTURE);
  // The upper 16 bits ask for generated coordinates; the lower 16 are the set index that
  // BackendDraw uses. GL computes the reflection vector in eye space, and the stage's texture
  // matrix is then applied to it. With coordinates from the vertices that matrix is not used.
  if ((st[TSS_TEXCOORDINDEX] & 0xFFFF0000u) == kTciCameraSpaceReflectionVector) {
    for (GLenum c : {GL_S, GL_T, GL_R}) glTexGeni(c, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glEnable(GL_TEXTURE_GEN_S), glEnable(GL_TEXTURE_GEN_T), glEnable(GL_TEXTURE_GEN_R);
    glLoadMatrixf(mTexture[s].m);
  } else {
    glLoadIdentity();
  }
  glMatrixMode(GL_MODELVIEW);
}

// GL multiplies a light's position and direction by the modelview matrix current at the moment
// they are set, so only the view may be loaded here. BackendDraw adds the world matrix later.
void CGlDevice::ApplyLights() {
  float ambient[4];
  ColorOf(uRenderStates[RS_AMBIENT], ambient);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(mView.m);  // light positions are world space
  for (GLuint i = 0; i < 8; ++i) {
    if (!IsLightEnabled(i)) {
      glDisable(GL_LIGHT0 + i);
      continue;
    }
    const Light& l = vLights[i];
    glEnable(GL_LIGHT0 + i);
    // GL reads four floats from this address, so the colour struct must keep r first, with the
    // other three directly after it.
    glLightfv(GL_LIGHT0 + i, GL_DIFFUSE, &l.diffuse.r);
    glLightfv(GL_LIGHT0 + i, GL_SPECULAR, &l.specular.r);
    glLightfv(GL_LIGHT0 + i, GL_AMBIENT, &l.ambient.r);
    if (l.type == LIGHT_DIRECTIONAL) {
      // The device stores the way the light travels, GL wants the way towards it, hence the minus
      // signs; w = 0 marks it as directional. Light shining down with direction (0, -1, 0) becomes
      // (0, 1, 0, 0).
      float p[4] = {-l.direction.x, -l.direction.y, -l.direction.z, 0.0f};
      glLightfv(GL_LIGHT0 + i, GL_POSITION, p);
      // A cutoff of 180 means no cone, and clears one left by an earlier spot light in this slot.
      glLightf(GL_LIGHT0 + i, GL_SPOT_CUTOFF, 180.0f);
    } else {
      float p[4] = {l.position.x, l.position.y, l.position.z, 1.0f};
      glLightfv(GL_LIGHT0 + i, GL_POSITION, p);
      glLightf(GL_LIGHT0 + i, GL_CONSTANT_ATTENUATION, l.fAttenuation0);
      glLightf(GL_LIGHT0 + i, GL_LINEAR_ATTENUATION, l.fAttenuation1);
      glLightf(GL_LIGHT0 + i, GL_QUADRATIC_ATTENUATION, l.fAttenuation2);
      if (l.type == LIGHT_SPOT) {
        float d[3] = {l.direction.x, l.direction.y, l.direction.z};
        glLightfv(GL_LIGHT0 + i, GL_SPOT_DIRECTION, d);
        // fPhi is the full cone angle in radians, while GL takes half of it in degrees: 1.5708
        // gives 45. GL accepts 0 to 90 here, apart from 180, so wider cones are held at 90.
        glLightf(GL_LIGHT0 + i, GL_SPOT_CUTOFF, std::min(90.0f, l.fPhi * 0.5f * 57.29578f));
      } else {
        glLightf(GL_LIGHT0 + i, GL_SPOT_CUTOFF, 180.0f);
      }
    }
  }
}

// Sets the GL state again for each draw, so whatever a clear, a present or a program draw left
// behind does not matter. It has to run before BackendDraw loads its matrices, because ApplyLights
// overwrites the modelview matrix.
void CGlDevice::ApplyStates(bool pretransformed, uint32_t format) {
  const uint32_t* rs = uRenderStates;
  if (rs[RS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
    glBlendFunc(BlendFactor(rs[RS_SRCBLEND]), BlendFactor(rs[RS_DESTBLEND]));
  } else {
    glDisable(GL_BLEND);
  }
  if (rs[RS_ALPHATESTENABLE]) {
    glEnable(GL_ALPHA_TEST);
    // The reference is the low byte of the state, scaled to GL's 0..1 range: 128 becomes about
    // 0.502.
    glAlphaFunc(CompareFunc(rs[RS_ALPHAFUNC]), float(rs[RS_ALPHAREF] & 0xFF) / 255.0f);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  // With the depth test off GL writes no depth either, whatever the mask set below says.
  if (rs[RS_ZENABLE] && pDepthStencil) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(CompareFunc(rs[RS_ZFUNC]));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(rs[RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  // Window rows here equal the device's screen rows, so the device's
  // clockwise is OpenGL's counter-clockwise.
  if (rs[RS_CULLMODE] == CULL_NONE) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(rs[RS_CULLMODE] == CULL_CCW ? GL_CCW : GL_CW);
  }
  glPolygonMode(GL_FRONT_AND_BACK, rs[RS_FILLMODE] == FILL_WIREFRAME ? GL_LINE : GL_FILL);
  glShadeModel(rs[RS_SHADEMODE] == SHADE_FLAT ? GL_FLAT : GL_SMOOTH);

  // Fog has two sources. With no vertex fog mode and a specular colour in the format, the vertex
  // brings its own fog value in the specular alpha. Otherwise linear fog is worked out from depth,
  // which needs untransformed vertices.
  bool vertexFog = rs[RS_FOGVERTEXMODE] == FOG_NONE && (format & fvf::kSpecular);
  if (rs[RS_FOGENABLE] && (vertexFog || (!pretransformed && rs[RS_FOGVERTEXMODE] == FOG_LINEAR))) {
    glEnable(GL_FOG);
    float c[4];
    ColorOf(rs[RS_FOGCOLOR], c);
    glFogfv(GL_FOG_COLOR, c);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    if (vertexFog) {
      glFogi(GL_FOG_COORD_SRC, GL_FOG_COORD);
      // Linear fog keeps (end - c) / (end - start) of the colour, which is 1 - c with these
      // limits. BackendDraw passes c = 1 - alpha, so the specular alpha is the share kept: alpha
      // 204 gives c = 0.2 and keeps 0.8.
      glFogf(GL_FOG_START, 0.0f);
      glFogf(GL_FOG_END, 1.0f);
    } else {
      glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
      glFogf(GL_FOG_START, FloatOf(rs[RS_FOGSTART]));
      glFogf(GL_FOG_END, FloatOf(rs[RS_FOGEND]));
    }
  } else {
    glDisable(GL_FOG);
  }

  // Lighting needs normals, so vertices without them, and those already in screen space, are drawn
  // with their own colours.
  bool lighting = !pretransformed && rs[RS_LIGHTING] && (format & fvf::kNormal);
  if (lighting) {
    glEnable(GL_LIGHTING);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &material.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &material.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &material.specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &material.emissive.r);
    // GL rejects a shininess outside 0 to 128 and would keep the previous material's value.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.fPower, 0.0f, 128.0f));
    bool colorVertex = rs[RS_COLORVERTEX] && (format & fvf::kDiffuse);
    // GL lets the vertex colour drive one material property, or ambient and diffuse together, so
    // emission takes precedence when both sources ask for it. The property is chosen before
    // tracking is enabled, because enabling it at once overwrites the property selected then.
    if (colorVertex && rs[RS_EMISSIVEMATERIALSOURCE] == MCS_COLOR1) {
      glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION);
      glEnable(GL_COLOR_MATERIAL);
    } else if (colorVertex && rs[RS_DIFFUSEMATERIALSOURCE] == MCS_COLOR1) {
      glColorMaterial(GL_FRONT_AND_BACK,
                      rs[RS_AMBIENTMATERIALSOURCE] == MCS_COLOR1 ? GL_AMBIENT_AND_DIFFUSE : GL_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
    } else {
      glDisable(GL_COLOR_MATERIAL);
    }
    ApplyLights();
  } else {
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
  }

  bool enabled = true;
  for (uint32_t s = 0; s < 2; ++s) ApplyStage(s, enabled);
  // Uploads bind to whichever unit is active, so unit 0 is made active again for the code that
  // follows.
  glActiveTexture(GL_TEXTURE0);
}

// Reads the vertex layout from the declaration, then builds the GLSL unless software processing is
// asked for. The program is stored only on success, so a failed build leaves no entry for the
// handle.
bool CGlDevice::OnProgramCreated(uint32_t handle, const uint32_t* declaration, const char* source, uint32_t use) {
  Program p;
  uint32_t offset = 0, float2s = 0;
  bool colourThird = false;
  // The first word is skipped. Each later one holds the type in its low byte and the register
  // above it, so 0x0203 is type 3 for register 2. Elements are packed in the order they are
  // listed.
  for (const uint32_t* d = declaration + 1; *d != kDeclEnd; ++d) {
    uint32_t type = *d & 0xFF;
    if (type == DECL_COLOR && p.vElements.size() == 2) colourThird = true;
    if (type == DECL_FLOAT2) ++float2s;
    p.vElements.push_back({GLuint(*d >> 8), type, offset});
    offset += DeclTypeBytes(type);
  }
  // The fixed pipeline format is picked from the shape of the layout: a colour as third element
  // wins, then two or more float pairs mean two texture sets, and anything else has one.
  p.uEquivalentFormat = colourThird ? fvf::kPosNormColorUv : float2s >= 2 ? fvf::kPosNormUv2 : fvf::kPosNormUv;
  // A software program needs no context and keeps uProgram at 0, which sends its draws through the
  // fixed pipeline in BackendDraw.
  if (use & usage::kSoftwareProcessing) {
    programs[handle] = std::move(p);
    return true;
  }
  if (!MakeCurrent()) return false;
  // GLSL wants #version first, so the prefix goes before the source. DEVICE_CLIP makes the same
  // change as the fix matrix in BackendDraw: y is negated, and z of 0 becomes -w while z of w
  // stays w.
  std::string text = "#version 120\n#define DEVICE_CLIP(p) vec4((p).x, -(p).y, 2.0 * (p).z - (p).w, (p).w)\n";
  text += source;
  const char* src = text.c_str();
  GLuint vs = glCreateShader(GL_VERTEX_SHADER);
  glShaderSource(vs, 1, &src, nullptr);
  glCompileShader(vs);
  GLint ok = 0;
  glGetShaderiv(vs, GL_COMPILE_STATUS, &ok);
  auto log = [](const char* what, GLuint object, bool program) {
    char buffer[1024] = {};
    if (program)
      glGetProgramInfoLog(object, sizeof buffer - 1, nullptr, buffer);
    else
      glGetShaderInfoLog(object, sizeof buffer - 1, nullptr, buffer);
    plat::DebugOutput(what);
    plat::DebugOutput(buffer);
    plat::DebugOutput("\n");
  };
  if (!ok) {
    log("GfxGl: vertex program does not compile: ", vs, false);
    glDeleteShader(vs);
    return false;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  for (const Program::Element& e : p.vElements) {
    std::string name = "v" + std::to_string(e.uRegister);
    // Attribute locations take effect at link time, so they are bound before it. Using the
    // register number as the location lets DrawWithProgram address attributes without looking them
    // up.
    glBindAttribLocation(prog, e.uRegister, name.c_str());
  }
  glLinkProgram(prog);
  // The linked program keeps what it needs; the shader object is freed for good when the program
  // goes.
  glDeleteShader(vs);
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    log("GfxGl: vertex program does not link: ", prog, true);
    glDeleteProgram(prog);
    return false;
  }
  p.uProgram = prog;
  p.iConstants = glGetUniformLocation(prog, "c");
  programs[handle] = std::move(p);
  return true;
}

// Unknown handles are ignored, and software programs have no GL object to delete. A later draw
// with this handle finds no entry and draws nothing.
void CGlDevice::OnProgramDeleted(uint32_t handle) {
  auto it = programs.find(handle);
  if (it == programs.end()) return;
  if (it->second.uProgram && MakeCurrent()) glDeleteProgram(it->second.uProgram);
  programs.erase(it);
}

void CGlDevice::DrawWithProgram(const Program& p, PrimitiveType type, uint32_t primitiveCount,
                                const uint8_t* vertices, uint32_t stride, const uint16_t* indices) {
  // The program does the transform and lighting; the fixed fragment stages
  // and the fog blend stay, fog taking the program's fog output.
  glDisable(GL_LIGHTING);
  // Expects BindTarget and ApplyStates to have run, and overrides the lighting and fog they chose
  // for the fixed pipeline.
  glDisable(GL_COLOR_MATERIAL);
  if (uRenderStates[RS_FOGENABLE]) {
    glEnable(GL_FOG);
    float c[4];
    ColorOf(uRenderStates[RS_FOGCOLOR], c);
    glFogfv(GL_FOG_COLOR, c);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogi(GL_FOG_COORD_SRC, GL_FOG_COORD);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 1.0f);
  } else {
    glDisable(GL_FOG);
  }
  glViewport(GLint(viewport.uX), GLint(viewport.uY), GLsizei(viewport.uWidth), GLsizei(viewport.uHeight));
  glDepthRange(viewport.fMinZ, viewport.fMaxZ);
  glUseProgram(p.uProgram);
  // Uniform values belong to each GL program, but the device has one set of 96 registers for all
  // of them, so the whole set is sent with each draw.
  if (p.iConstants >= 0) glUniform4fv(p.iConstants, 96, &fConstants[0][0]);
  // The fixed pipeline's arrays may still be enabled with pointers into an earlier draw's
  // vertices, which GL would go on reading.
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  for (uint32_t s = 0; s < 2; ++s) {
    glClientActiveTexture(GL_TEXTURE0 + s);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glClientActiveTexture(GL_TEXTURE0);
  for (const Program::Element& e : p.vElements) {
    glEnableVertexAttribArray(e.uRegister);
    const uint8_t* at = vertices + e.uOffset;
    // Colours are stored as B, G, R, A bytes; the GL_BGRA size swaps them into order, and
    // normalising maps 255 to 1.0.
    if (e.uType == DECL_COLOR)
      glVertexAttribPointer(e.uRegister, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), at);
    else
      glVertexAttribPointer(e.uRegister, GLint(e.uType), GL_FLOAT, GL_FALSE, GLsizei(stride), at);
  }
  GLenum mode = type == PT_LINELIST ? GL_LINES : type == PT_LINESTRIP ? GL_LINE_STRIP
                : type == PT_POINTLIST ? GL_POINTS : GL_TRIANGLES;
  // Primitives to vertices: four lines need 8 in a list but 5 in a strip, and four triangles need
  // 12.
  uint32_t count = type == PT_LINELIST ? primitiveCount * 2 : type == PT_LINESTRIP ? primitiveCount + 1
                   : type == PT_POINTLIST ? primitiveCount : primitiveCount * 3;
  if (indices)
    glDrawElements(mode, GLsizei(count), GL_UNSIGNED_SHORT, indices);
  else
    glDrawArrays(mode, 0, GLsizei(count));
  // Enabled attributes would still be read by the next fixed pipeline draw, through pointers that
  // may be stale by then.
  for (const Program::Element& e : p.vElements) glDisableVertexAttribArray(e.uRegister);
  glUseProgram(0);
}

// Draws from client memory. The vertex shader value is either a vertex format or a program handle,
// and this decides the path: a GLSL program goes to DrawWithProgram, while a format or a software
// program, through its equivalent format, uses the fixed pipeline below.
void CGlDevice::BackendDraw(PrimitiveType type, uint32_t vertexCount, uint32_t primitiveCount,
                            const uint8_t* vertices, uint32_t stride, const uint16_t* indices) {
  if (!MakeCurrent() || !pRenderTarget) return;
  uint32_t format = uVertexShader;
  const Program* program = nullptr;
  if (format >= kFirstProgramHandle) {
    auto it = programs.find(format);
    if (it == programs.end()) return;
    program = &it->second;
    format = program->uEquivalentFormat;
  }
  bool pretransformed = (format & 0xE) == fvf::kXyzRhw;
  BindTarget();
  ApplyStates(pretransformed, format);
  if (program && program->uProgram) {
    DrawWithProgram(*program, type, primitiveCount, vertices, stride, indices);
    return;
  }

  float w = float(pRenderTarget->Width()), h = float(pRenderTarget->Height());
  glMatrixMode(GL_PROJECTION);
  if (pretransformed) {
    // These vertices are already in target pixels with final depth, so the device viewport and its
    // depth range must not be applied a second time.
    glViewport(0, 0, GLsizei(w), GLsizei(h));
    glDepthRange(0.0, 1.0);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  } else {
    glViewport(GLint(viewport.uX), GLint(viewport.uY), GLsizei(viewport.uWidth), GLsizei(viewport.uHeight));
    glDepthRange(viewport.fMinZ, viewport.fMaxZ);
    // Clip y flips so row 0 stays the top; clip z goes from [0, w] to [-w, w].
    const float fix[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
    glLoadMatrixf(fix);
    // GL multiplies on the right, so a vertex meets world, view, projection and then fix, the
    // reverse of the loading order.
    glMultMatrixf(mProjection.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(mView.m);
    glMultMatrixf(mWorld.m);
  }

  // Walks the fixed order of a vertex: position, normal, diffuse, specular, texture sets. With
  // position, normal, diffuse and two sets, the normal is at 12, the diffuse at 24 and the sets at
  // 28 and 36.
  uint32_t offset = pretransformed ? 16 : 12;
  uint32_t normalOffset = 0, diffuseOffset = 0, specularOffset = 0;
  if (format & fvf::kNormal) normalOffset = offset, offset += 12;
  if (format & fvf::kDiffuse) diffuseOffset = offset, offset += 4;
  if (format & fvf::kSpecular) specularOffset = offset, offset += 4;
  uint32_t texSets = (format >> fvf::kTexCountShift) & 0xF;

  if (pretransformed) {
    // Screen pixels to clip space, with the pixel centres of the device on
    // integer coordinates and 1 / rhw as w for perspective-correct texturing.
    vClip.resize(size_t(vertexCount) * 4);
    for (uint32_t i = 0; i < vertexCount; ++i) {
      const float* v = reinterpret_cast<const float*>(vertices + size_t(i) * stride);
      // GL divides by w after clipping, so x, y and z are multiplied by it first. With rhw 0.5, w
      // is 2 and the division restores the position. A zero or negative rhw counts as w = 1. On a
      // target 640 wide, x = 319.5 lands at 0, the middle.
      float ww = v[3] > 0.0f ? 1.0f / v[3] : 1.0f;
      vClip[4 * i] = ((v[0] + 0.5f) / w * 2.0f - 1.0f) * ww;
      vClip[4 * i + 1] = ((v[1] + 0.5f) / h * 2.0f - 1.0f) * ww;
      vClip[4 * i + 2] = (v[2] * 2.0f - 1.0f) * ww;
      vClip[4 * i + 3] = ww;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_FLOAT, 0, vClip.data());
  } else {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, GLsizei(stride), vertices);
  }
  if (format & fvf::kNormal) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, GLsizei(stride), vertices + normalOffset);
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
  }
  if (format & fvf::kDiffuse) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(stride), vertices + diffuseOffset);
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
    // Vertices without a colour are drawn white; GL's current colour would otherwise be whatever
    // was last set.
    glColor4f(1, 1, 1, 1);
  }
  std::vector<float>& fog = vFog;
  // Asking GL reuses the decision ApplyStates made. When fog comes from depth the array is filled
  // as well but has no effect, as GL then ignores fog coordinates.
  if ((format & fvf::kSpecular) && glIsEnabled(GL_FOG)) {
    // The specular alpha is the visibility: fog coordinate 1 - alpha.
    fog.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
      fog[i] = 1.0f - float(vertices[size_t(i) * stride + specularOffset + 3]) / 255.0f;
    glEnableClientState(GL_FOG_COORD_ARRAY);
    glFogCoordPointer(GL_FLOAT, 0, fog.data());
  } else {
    glDisableClientState(GL_FOG_COORD_ARRAY);
  }
  for (uint32_t s = 0; s < 2; ++s) {
    glClientActiveTexture(GL_TEXTURE0 + s);
    uint32_t set = uStageStates[s][TSS_TEXCOORDINDEX] & 0xFFFF;
    // Leaving early here also protects the clamp below, where texSets - 1 would wrap round to a
    // huge index.
    if (texSets == 0) {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      continue;
    }
    // A stage that asks for a set the vertex lacks gets the last one: index 1 with a single set
    // reads set 0, and does not run into the next vertex.
    set = std::min(set, texSets - 1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), vertices + offset + 8 * set);
  }
  glClientActiveTexture(GL_TEXTURE0);

  GLenum mode = type == PT_LINELIST ? GL_LINES : type == PT_LINESTRIP ? GL_LINE_STRIP
                : type == PT_POINTLIST ? GL_POINTS : GL_TRIANGLES;
  uint32_t count = type == PT_LINELIST ? primitiveCount * 2 : type == PT_LINESTRIP ? primitiveCount + 1
                   : type == PT_POINTLIST ? primitiveCount : primitiveCount * 3;
  if (indices)
    glDrawElements(mode, GLsizei(count), GL_UNSIGNED_SHORT, indices);
  else
    glDrawArrays(mode, 0, GLsizei(count));
  // DrawWithProgram does not switch this array off itself, so it must not stay enabled past this
  // draw.
  glDisableClientState(GL_FOG_COORD_ARRAY);
}

// Only the kind of device differs from the base class; adapters, modes, formats and capabilities
// are still answered from the script that CreateGlSystem fills in.
class CGlSystem final : public CGfxSystem {
public:
  explicit CGlSystem(const CNullScript& s) : CGfxSystem(s) {}

protected:
  // The device has no context yet and cannot draw until its Initialise has succeeded.
  CGfxDevice* MakeDevice(const PresentParameters& p) override { return new CGlDevice(this, p); }
};

}  // namespace

// Describes this machine through the same script the null backend uses. Null means there is no
// OpenGL window to draw in.
CGfxSystem* CreateGlSystem() {
  if (!FindGlWindow()) return nullptr;
  CNullScript s;
  // A new script starts with the null backend's own mode list, which must not mix with the one
  // built here.
  s.modes.clear();
  static const uint32_t kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720},
                                       {1280, 1024}, {1600, 900}, {1920, 1080}};
  // Seven sizes in two formats make 14 modes, the 16-bit ones first, each listed at 60 Hz.
  for (Format f : {FMT_R5G6B5, FMT_X8R8G8B8})
    for (auto& size : kSizes) s.modes.push_back({size[0], size[1], 60, f});
  SDL_DisplayMode desktop;
  // If the query fails, the script's default desktop stays in place.
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
    s.desktop = {uint32_t(desktop.w), uint32_t(desktop.h), uint32_t(desktop.refresh_rate), FMT_X8R8G8B8};
  // What OpenGL 2.1 here offers: two stages, eight lights, cube maps, no
  // block compression, and GLSL vertex programs, reported as version 1.1.
  s.caps = {caps::kDevHwTransformAndLight, caps::kTextureCubeMap, 0x1,
            caps::kTexOpSelectArg2 | caps::kTexOpModulate4x, 2048, 2, 8, 0x0101};
  // Replaces the default set. ToBgra and FromBgra have no case for any of these formats.
  s.refusedFormats = {FMT_DXT2, FMT_DXT3, FMT_DXT4, FMT_DXT5, FMT_A8R3G3B2, FMT_R3G3B2, FMT_A8, FMT_D32};
  s.uAvailableTextureMemory = 64u * 1024u * 1024u;
  int w = 0, h = 0;
  SDL_GetWindowSize(FindGlWindow(), &w, &h);
  // A windowed device takes this size, so it is kept at 1 or more to rule out an empty back
  // buffer.
  s.uWindowWidth = uint32_t(std::max(w, 1));
  s.uWindowHeight = uint32_t(std::max(h, 1));
  return new CGlSystem(s);
}

}  // namespace gfx
