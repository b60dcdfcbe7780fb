// Meshes drawn on OpenGL through our linked vertex programs: a skinned
// 24-bone strip and a height-fogged terrain, compared with stored images
// (tests/device/gl/data/skinned.bmp, terrain_fog.bmp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "GlDisplay.h"
#include "GlImage.h"
#include "core/math/CameraView.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/shaders/DynamicShader.h"
#include "scene/render/Fog.h"
#include "scene/texture/Texture.h"
#include "support/DeviceMeshFixture.h"
#include "support/TempDir.h"

namespace {
// Squares of 8 texels, four each way. Texel (0, 0) gives an even sum and takes b, (8, 0) an odd
// one and takes a. The caller owns the texture and hands meshes a bare pointer to it, so it has to
// outlive the drawing.
std::unique_ptr<CTexture> Checker(uint32_t a, uint32_t b) {
  std::vector<uint32_t> p(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) p[size_t(y * 32 + x)] = ((x / 8 + y / 8) % 2) ? a : b;
  auto t = std::make_unique<CTexture>();
  t->CreateFromPixels(p.data(), 4, 32, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0x10, "checker", true);
  t->uFlags = 0;
  return t;
}

std::unique_ptr<CD3DRasterizer> OpenRasterizer() {
  // Drops a system left over from another test, so that this rasterizer does not run on it. The
  // main window has to be open already, since Init takes its handle; null comes back when Init
  // fails.
  SetD3DSystem(nullptr);
  auto r = std::make_unique<CD3DRasterizer>();
  DisplaySettings d;
  d.uWidth = 320, d.uHeight = 240, d.uBitsPerPixel = 32, d.uFullScreen = 0;
  d.fDetail[5] = 1.0f;
  if (!r->Init(gfx::GetMainWindowHandle(), d, false, false)) return nullptr;
  return r;
}

// Looking along +y from (x, y, z), up +z.
CameraView LookNorth(float x, float y, float z, float pitch = 0.0f) {
  CameraView c;
  // Row 0 is the viewing direction, row 1 left and row 2 up. A positive pitch tilts the view down:
  // 0.35 gives row 0 as about (0, 0.94, -0.34).
  c.view.rot.rows[0] = TVector3(0, std::cos(pitch), -std::sin(pitch));
  c.view.rot.rows[1] = TVector3(-1, 0, 0);
  c.view.rot.rows[2] = TVector3(0, std::sin(pitch), std::cos(pitch));
  c.view.origin = TVector3(x, y, z);
  return c;
}
}  // namespace

TEST(GlMesh, SkinnedMeshMatchesTheStoredImage) {
  if (!CGlDisplay::Get().Open(320, 240)) GTEST_SKIP() << "no display for OpenGL";
  auto r = OpenRasterizer();
  ASSERT_NE(r, nullptr);
  auto mesh = MakeStripMesh({2, 24, 1, 0.25f, 1.5f, 24});
  mesh->ComputeFaceNormals();
  mesh->ComputeVertexNormals();
  auto a = Checker(0xFFE0C040u, 0xFF2040A0u), b = Checker(0xFFFFFFFFu, 0xFFA02020u);
  mesh->SetFaceTexture(0, a.get());
  mesh->SetFaceTexture(1, b.get());
  // A wave along the strip: bone k lifts its vertices and turns them a little.
  std::vector<TTransform> bones(24);
  for (uint32_t k = 0; k < 24; ++k) {
    // t runs from 0 to 1 over the 24 bones, so the angle makes one full swing of up to 0.6 radians
    // and is back near 0 at bone 23. Row 1 stays as it was, which makes this a turn about y, the
    // line of sight.
    float t = float(k) / 23.0f, angle = 0.6f * std::sin(t * 6.28318f);
    bones[k] = TTransform::Identity();
    bones[k].rot.rows[0] = TVector3(std::cos(angle), 0, std::sin(angle));
    bones[k].rot.rows[2] = TVector3(-std::sin(angle), 0, std::cos(angle));
    bones[k].origin = TVector3(0, 0, 1.2f * std::sin(t * 9.0f));
  }
  DeviceLightSource lights[2];
  lights[0].iType = 1, lights[0].fColor[0] = lights[0].fColor[1] = lights[0].fColor[2] = 0.35f;
  lights[1].iType = 2, lights[1].vDirection = TVector3(0.3f, 1.0f, -0.4f);
  int token = 0;
  DeviceMeshDraw d;
  // The address of a local int: good as an identity for the draw, but not to be read as a
  // CMeshInstance.
  d.pInstance = reinterpret_cast<CMeshInstance*>(&token);
  d.pMesh = mesh.get();
  d.world.origin = TVector3(-6, 0, -0.7f);
  d.facts.bSkinned = true;
  d.pSkinMatrices = bones.data();
  d.uSkinMatrixCount = 24;
  d.bOwnLights = true;
  d.pLights = lights;
  d.iLightCount = 2;

  CTempDir dir;
  std::string shot = dir.File("skinned.bmp");
  r->SetScreenshotFileName(shot.c_str());
  CameraView camera = LookNorth(0, -9, 0.5f);
  ASSERT_TRUE(r->BeginFrame());
  r->Clear(true, true, 0xFF102030u);
  r->SetCamera(camera, nullptr);
  EXPECT_FALSE(r->DrawMesh(d, 3));
  // Asked before EndScene, right after the draw, so that the current shader is the mesh's. A
  // palette of 24 takes the strip's 24 bones at once.
  auto* shader = dynamic_cast<CDynamicShader*>(r->CurrentShader());
  ASSERT_NE(shader, nullptr);
  EXPECT_TRUE(shader->bHardware);  // built as a GLSL program
  EXPECT_EQ(shader->GetPaletteSize(), 24);
  r->EndScene();
  ASSERT_TRUE(r->EndFrame());
  // Released by hand because the mesh and textures were made after the rasterizer and would
  // otherwise be destroyed before it.
  r.reset();
  SetD3DSystem(nullptr);
  ExpectMatchesReference(shot, "skinned.bmp");
}

TEST(GlMesh, HeightFoggedTerrainMatchesTheStoredImage) {
  if (!CGlDisplay::Get().Open(320, 240)) GTEST_SKIP() << "no display for OpenGL";
  auto r = OpenRasterizer();
  ASSERT_NE(r, nullptr);
  // Heights wave by up to 1.5 and climb by 0.08 per unit of y, so crests can stand clear of the
  // fog, which ends at elevation 1.0, while valleys lie in it.
  auto terrain = MakeGridMesh(24, [](float x, float y) {
    return 1.5f * std::sin(x * 0.45f) * std::cos(y * 0.35f) + 0.08f * y;
  });
  auto grass = Checker(0xFF60A040u, 0xFF407830u);
  terrain->SetFaceTexture(0, grass.get());
  FogSettings settings;
  settings.bConstantFog = false;
  settings.fStartElevation = -1.5f;
  settings.fEndElevation = 1.0f;
  settings.fZeroVisibilityDistance = 18.0f;
  CFog fog;
  fog.SetSettings(settings);
  CameraView camera = LookNorth(12, -4, 4.0f, 0.35f);
  // Needs the settings in place, and takes the same camera that the rasterizer gets below.
  fog.UpdateForCamera(camera);
  r->SetFog(&fog);
  r->SetFogEnable(true);
  r->SetFogColor(0xFFB0B8C8u);
  int token = 0;
  DeviceMeshDraw d;
  d.pInstance = reinterpret_cast<CMeshInstance*>(&token);
  d.pMesh = terrain.get();
  d.facts.bReachesFog = true;
  d.facts.bPrelit = true;

  CTempDir dir;
  std::string shot = dir.File("terrain.bmp");
  r->SetScreenshotFileName(shot.c_str());
  ASSERT_TRUE(r->BeginFrame());
  r->Clear(true, true, 0xFF303848u);
  r->SetCamera(camera, nullptr);
  r->DrawMesh(d, 3);
  ASSERT_NE(r->CurrentShader(), nullptr);
  EXPECT_EQ(r->CurrentShader()->GetShaderId(), 6);
  EXPECT_TRUE(r->CurrentShader()->bHardware);
  r->EndScene();
  ASSERT_TRUE(r->EndFrame());
  // fog is a local made after the rasterizer and would be destroyed first, so it is detached here.
  r->SetFog(nullptr);
  r.reset();
  SetD3DSystem(nullptr);
  ExpectMatchesReference(shot, "terrain_fog.bmp");
}
