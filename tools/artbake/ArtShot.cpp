/*
 * Turns a shot description into a cropped ARGB picture by posing the mesh, drawing it offscreen
 * and looking at which pixels came out. Bake runs the whole path: load, pose, hide nodes, light,
 * then three draws in which each drawn box sets the camera for the next, and last a crop of the
 * scratch image. Init must have succeeded before Bake, since Draw renders into pTarget and the
 * measurements read pScratch, both of which are made there. Each draw overwrites the scratch
 * image, so only the last one reaches the picture.
 */
#include "tools/artbake/ArtShot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

#include "core/DebugLog.h"
#include "core/math/CameraView.h"
#include "platform/PlatformFile.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/OffscreenDraw.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"

namespace artbake {

namespace {

constexpr int kTarget = 256;
constexpr uint32_t kClearColour = 0xFF000000u;
constexpr float kCameraDistance = 10.0f;
// Where the model stands while it is drawn.
const TVector3 kStand(1000.0f, 1000.0f, 1000.0f);

bool StartsWithNoCase(const char* name, const std::string& prefix) {
  return strncasecmp(name, prefix.c_str(), prefix.size()) == 0;
}

bool IsEquipmentNode(const char* name) {
  return StartsWithNoCase(name, "JOINT_") || StartsWithNoCase(name, "NO_") || std::strstr(name, "HELPER") ||
         std::strstr(name, "helper");
}

// Equipment nodes are shown only when the shot names them.
void SelectNodes(CMeshInstance& instance, const ArtShot& shot, bool root) {
  if (!root) {
    const ShadedMesh* mesh = instance.GetMesh();
    const char* name = mesh ? mesh->GetName() : "";
    // Other nodes keep the hidden state they came with, and the root never gets here, so its body
    // is handled by bHideBody alone.
    if (IsEquipmentNode(name)) {
      bool shown = false;
      for (const std::string& s : shot.vShown) shown = shown || StartsWithNoCase(name, s);
      instance.bHidden = shown ? 0 : 1;
    }
  }
  for (const MeshChildEntry& child : instance.GetChildren())
    if (child.pInstance) SelectNodes(*child.pInstance, shot, false);
}

// Bounds in whole pixels with both ends included. The starting values are inside out, so the first
// drawn pixel sets all four, and a box never touched stays Empty.
struct Box {
  int x0 = kTarget, y0 = kTarget, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < x0; }
};

Box DrawnBox(const uint32_t* px) {
  Box b;
  for (int y = 0; y < kTarget; ++y)
    for (int x = 0; x < kTarget; ++x)
      if (px[size_t(y) * kTarget + size_t(x)] >> 24) {
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
      }
  return b;
}

// The mean column of the pixels drawn in rows y0 to y1 (fallback when none).
float CrownColumn(const uint32_t* px, int y0, int y1, float fallback) {
  double sum = 0;
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(kTarget, y1); ++y)
    for (int x = 0; x < kTarget; ++x)
      if (px[size_t(y) * kTarget + size_t(x)] >> 24) sum += x, ++n;
  // The half moves from a pixel's index to its centre: columns 100 and 102 give 101.5.
  return n ? float(sum / n) + 0.5f : fallback;
}

}  // namespace

struct CArtBaker::View {
  TTransform camera;
  float fSize = 4.0f;  // world units across the target
};

CArtBaker::CArtBaker(CRenderManager& renderManager) : rm(renderManager) {}

CArtBaker::~CArtBaker() {
  // The device's copy is released while the texture object still exists; pTarget frees the object
  // itself only after this body.
  CRasterizerInterface* rast = rm.GetRasterizer();
  if (rast && pTarget && pTarget->GetBitmap() && pTarget->GetBitmap()->pDeviceTexture)
    rast->ReleaseTexture(pTarget.get(), false);
}

bool CArtBaker::Init() {
  CRasterizerInterface* rast = rm.GetRasterizer();
  if (!rast) return false;
  // Masks of a 16-bit 5-6-5 pixel, used when the device describes no surface of its own.
  uint32_t bpp = 2, r = 0xF800, g = 0x07E0, b = 0x001F, a = 0;
  if (SurfaceDesc* desc = rast->GetSurfaceDesc(); desc && desc->uBytesPerPixel) {
    bpp = desc->uBytesPerPixel;
    r = desc->uRedMask, g = desc->uGreenMask, b = desc->uBlueMask, a = desc->uAlphaMask;
  }
  pTarget = std::make_unique<CTexture>();
  // The target takes the device's pixel format and starts without pixels, while the scratch image
  // is 32-bit ARGB so that its alpha can tell drawn from clear.
  pTarget->CreateFromPixels(nullptr, bpp, kTarget, kTarget, r, g, b, a, texflag::kReleased, "Art Texture", false);
  std::vector<uint32_t> blank(size_t(kTarget) * kTarget, 0);
  pScratch = std::make_unique<CTexture>();
  pScratch->CreateFromPixels(blank.data(), 4, kTarget, kTarget, kArgbRed, kArgbGreen, kArgbBlue, kArgbAlpha, 0,
                             "Art Scratch", true);
  if (!rast->PrepareTexture(pTarget.get())) {
    DebugPrintf("artbake: the device gives no render target for the pictures.\n");
    return false;
  }
  return true;
}

bool CArtBaker::Draw(CMeshInstance& model, const View& view) {
  // Wiped before each draw so that pixels of an earlier pass cannot widen the box measured from
  // this one.
  std::vector<uint32_t> blank(size_t(kTarget) * kTarget, 0);
  pScratch->SetPixels(blank.data());
  CameraView camera;
  camera.SetOrthographic();
  camera.near = 0.01f;
  camera.far = 2.0f * kCameraDistance;
  camera.view = view.camera;
  camera.SetOrthographicSize(view.fSize);
  camera.SetAspect(1.0f);
  return DrawMeshOffscreen(rm, model, camera, pTarget.get(), pScratch.get(), kClearColour);
}

bool CArtBaker::Bake(const ArtShot& shot, ArtPicture& out) {
  // Declared before the model that is built on it, so it is destroyed after it.
  ShadedMesh mesh;
  if (!mesh.Load(shot.sMesh.c_str(), nullptr, 0, false, true, false)) {
    DebugPrintf("artbake: %s could not be read.\n", shot.sMesh.c_str());
    return false;
  }
  CMeshInstance model;
  if (!model.InitFromMesh(&mesh, false, false, false, 0.0f, 0.0f, nullptr, true, nullptr)) return false;
  // A missing animation or one without frames is skipped. The skin number wraps: skin 1 of a
  // single frame is frame 0.
  const int anim = model.FindTextureAnimation("multitexture");
  if (anim >= 0)
    if (uint32_t frames = model.vTextureAnimations[size_t(anim)].GetFrameCount())
      model.SetTextureAnimationFrame(anim, uint32_t(shot.iSkin) % frames, true);
  if (shot.pszPose && model.pClipTable)
    if (const AnimationClip* clip = model.pClipTable->FindClip(shot.pszPose))
      model.PlayAnimation(clip, 0.0f, 0.0f, true, nullptr, 1.0f);
  SelectNodes(model, shot, true);
  TTransform place = TTransform::Identity();
  place.origin = kStand;
  model.SetLocalTransform(place, true);
  model.SetFadeDistances(false, 0.0f, 0.0f, true);
  model.SetOpacity(1.0f, true);
  if (shot.bHideBody) model.bHidden = 1;

  // The light of the crowd bake: ambient, and a sun over the viewer's
  // left shoulder.
  CLightManager* lights = rm.GetLightManager();
  CAmbientLight ambient(TVector3(0.42f, 0.40f, 0.38f), TAabb(kStand - TVector3(100, 100, 100), kStand + TVector3(100, 100, 100)),
                        lightflag::kOn, 0.0f);
  View view;
  const TVector3 forward(std::cos(shot.fYaw) * std::cos(shot.fPitch), std::sin(shot.fYaw) * std::cos(shot.fPitch),
                         -std::sin(shot.fPitch));
  TTransform sunPlace = TTransform::Identity();
  // Five units back towards the viewer, six up and three to the left: for a view along +x the side
  // vector is +y.
  sunPlace.origin = kStand - forward * 5.0f + TVector3(0, 0, 6.0f) + TVector3(-forward.y, forward.x, 0) * 3.0f;
  sunPlace.LookAtWithUp(kStand + TVector3(0, 0, 1.0f), TVector3(0, 0, 1));
  CDirectionalLight sun(TVector3(0.75f, 0.72f, 0.66f), sunPlace, lightflag::kOn, 0, 0, 0, 0);
  if (lights) {
    // The two lights live on this stack frame, so the manager must drop them before the function
    // returns; the loop below therefore leaves by break on failure, not by return.
    lights->ClearActiveFlags();
    lights->AddLight(&ambient);
    lights->AddLight(&sun);
  }

  // Framing by drawing: wide first to find the model, then the whole of
  // it measured, then the part the picture holds.
  TVector3 target = kStand + TVector3(0, 0, 1.0f);
  view.fSize = 5.0f;
  const float aspect = float(shot.iWidth) / float(shot.iHeight);
  bool ok = true;
  for (int pass = 0; pass < 3 && ok; ++pass) {
    view.camera = TTransform::Identity();
    view.camera.origin = target - forward * kCameraDistance;
    view.camera.LookAtWithUp(target, TVector3(0, 0, 1));
    ok = Draw(model, view);
    const TextureBitmap* bitmap = pScratch->GetBitmap();
    if (!ok || !bitmap || !bitmap->HasPixels()) {
      ok = false;
      break;
    }
    const uint32_t* px = reinterpret_cast<const uint32_t*>(bitmap->GetMipData(0));
    const Box box = DrawnBox(px);
    if (box.Empty()) {
      ok = false;
      break;
    }
    if (pass == 2) break;
    // The part of the drawn box the next view holds, in target pixels.
    float x0 = float(box.x0), x1 = float(box.x1 + 1), y0 = float(box.y0), y1 = float(box.y1 + 1);
    const float fh = y1 - y0;
    float fit = aspect;
    if (pass == 1 && shot.eFraming != Framing::kWhole) {
      if (shot.eFraming == Framing::kHead) y1 = y0 + fh * 0.36f;
      // y1 builds on the y0 just moved, so the band runs from 17% to 45% of the height: rows 20 to
      // 220 give 54 to 110.
      if (shot.eFraming == Framing::kTorso) y0 = y0 + fh * 0.17f, y1 = y0 + fh * 0.28f;
      // Centred on the crown of the head (the top rows drawn), not on the
      // middle of a figure whose arms or weapon reach out to one side.
      const float mid = CrownColumn(px, box.y0, box.y0 + int(fh * 0.06f) + 1, (x0 + x1) * 0.5f);
      const float half = std::min(x1 - x0, (y1 - y0) * aspect) * 0.5f;
      x0 = mid - half, x1 = mid + half;
    }
    // The second view is measured over the whole square target, so the first pass fits the box to
    // the square and not to the crop.
    if (pass == 0) fit = 1.0f;
    const float unit = view.fSize / float(kTarget);
    const float cx = ((x0 + x1) * 0.5f - kTarget * 0.5f) * unit, cy = ((y0 + y1) * 0.5f - kTarget * 0.5f) * unit;
    // Image right is the camera's -left, image down its -up.
    target = target - view.camera.rot.rows[1] * cx - view.camera.rot.rows[2] * cy;
    // The crop keeps min(1, aspect) of the view across and min(1, 1 / aspect)
    // of it down: both must hold the box.
    const float across = std::min(1.0f, fit), down = std::min(1.0f, 1.0f / fit);
    // At aspect 0.835 the crop keeps 0.835 of the width, so a box 1 unit wide asks for a view of
    // about 1.2 units.
    const float needed = std::max((y1 - y0) * unit / down, (x1 - x0) * unit / across);
    // A margin of 20% for the measuring view, 8% for the final one; the floor keeps the view from
    // shrinking to nothing when the box is tiny.
    view.fSize = std::max(0.05f, needed * (pass == 0 ? 1.2f : 1.08f));
  }
  if (lights) {
    lights->RemoveLight(&sun);
    lights->RemoveLight(&ambient);
    lights->SetActiveFlags();
  }
  if (!ok) {
    DebugPrintf("artbake: nothing of %s was drawn.\n", shot.sMesh.c_str());
    return false;
  }
  // The centred crop of the picture's aspect.
  const uint32_t* px = reinterpret_cast<const uint32_t*>(pScratch->GetBitmap()->GetMipData(0));
  // 96 by 115 keeps columns 21 to 233 of the 256 and every row, so the picture is 213 by 256: the
  // shot's sizes only set the shape.
  const int cw = aspect < 1.0f ? std::max(1, int(float(kTarget) * aspect)) : kTarget;
  const int ch = aspect < 1.0f ? kTarget : std::max(1, int(float(kTarget) / aspect));
  const int ox = (kTarget - cw) / 2, oy = (kTarget - ch) / 2;
  out.iWidth = cw;
  out.iHeight = ch;
  out.vPixels.assign(size_t(cw) * size_t(ch), 0u);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) out.vPixels[size_t(y) * size_t(cw) + size_t(x)] = px[size_t(oy + y) * kTarget + size_t(ox + x)];
  return CountDrawnPixels(out) > 0;
}

int CountDrawnPixels(const ArtPicture& picture) {
  int n = 0;
  for (uint32_t p : picture.vPixels) n += (p >> 24) != 0;
  return n;
}

bool WriteTarga(const std::string& path, const ArtPicture& picture) {
  // Width and height have two bytes each in the header, low byte first, which caps a side at
  // 65535.
  if (picture.iWidth <= 0 || picture.iHeight <= 0 || picture.iWidth > 65535 || picture.iHeight > 65535) return false;
  std::vector<uint8_t> bytes(18, 0);
  bytes[2] = 2;  // uncompressed true colour
  bytes[12] = uint8_t(picture.iWidth), bytes[13] = uint8_t(picture.iWidth >> 8);
  bytes[14] = uint8_t(picture.iHeight), bytes[15] = uint8_t(picture.iHeight >> 8);
  bytes[16] = 32;
  bytes[17] = 0x28;  // eight alpha bits, top row first
  for (uint32_t p : picture.vPixels) {
    // 0xAARRGGBB goes out from the low end as blue, green, red, alpha.
    bytes.push_back(uint8_t(p));
    bytes.push_back(uint8_t(p >> 8));
    bytes.push_back(uint8_t(p >> 16));
    bytes.push_back(uint8_t(p >> 24));
  }
  return plat::WriteWholeFileAtomic(path, bytes.data(), bytes.size());
}

}  // namespace artbake
