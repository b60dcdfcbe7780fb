// A lit, textured, skinned mesh instance drawn on OpenGL and compared with
// the stored image tests/device/gl/data/mesh.bmp, on a device held to
// software vertex processing: the instance goes through the render
// manager's software path (transform, light, clip) onto the device's
// screen-space triangles. SARVOK_WRITE_REFERENCE=1 writes the stored image
// again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "GlDisplay.h"
#include "GlImage.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/shaders/DynamicShader.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/render/RenderManager.h"
#include "support/SkinnedSheet.h"
#include "support/TempDir.h"

namespace {

// Returns tight BGR rows, top row first, or an empty vector. A file that cannot be opened yields
// no bytes, fails the length check and leaves w and h at 0, which the caller's size checks catch;
// when the size test refuses a file, w and h keep the header's values.
std::vector<uint8_t> ReadBgr(const std::string& file, uint32_t& w, uint32_t& h) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  w = h = 0;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || b[28] != 24) return {};
  auto u32 = [&](size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
  };
  w = u32(18), h = u32(22);
  uint32_t offset = u32(10), row = (w * 3 + 3) & ~3u;
  if (w > 4096 || h > 4096 || offset + size_t(row) * h > b.size()) return {};
  std::vector<uint8_t> out(size_t(w) * h * 3);
  for (uint32_t y = 0; y < h; ++y)
    std::copy_n(b.begin() + offset + size_t(h - 1 - y) * row, w * 3, out.begin() + size_t(y) * w * 3);
  return out;
}

}  // namespace

TEST(GlMesh, SkinnedLitInstanceMatchesTheStoredImage) {
  if (!CGlDisplay::Get().Open(320, 240)) GTEST_SKIP() << "no display for OpenGL";
  SetD3DSystem(nullptr);
  auto raster = std::make_unique<CD3DRasterizer>();
  DisplaySettings ds;
  ds.uWidth = 320, ds.uHeight = 240, ds.uBitsPerPixel = 32, ds.uFullScreen = 0;
  ds.fDetail[5] = 1.0f;
  ASSERT_TRUE(raster->Init(gfx::GetMainWindowHandle(), ds, false, false));
  // Without hardware transform the mesh gets no device buffers.
  raster->SetSoftwareVertexProcessing(true);

  auto mesh = std::make_unique<ShadedMesh>();
  ASSERT_TRUE(BuildMesh(BentSheet(), *mesh));
  CLightManager lights(nullptr);
  CAmbientLight ambient(TVector3(0.3f, 0.3f, 0.3f), TAabb(TVector3(-100, -100, -100), TVector3(100, 100, 100)),
                        lightflag::kOn, 0.0f);
  CDirectionalLight sun(TVector3(0.5f, 0.5f, 0.45f), TTransform::Identity(), lightflag::kOn, 0, 0, 0, 0);
  CPointLight lamp(TVector3(0.9f, 0.1f, 0.1f), TVector3(4.5f, 1.5f, 0.0f),
                   lightflag::kOn | lightflag::kExplicitRanges, 4.0f, 1.0f, 0);
  lights.AddLight(&ambient);
  lights.AddLight(&sun);
  lights.AddLight(&lamp);

  {
    // The block destroys the instance before the mesh it was built from.
    CMeshInstance inst;
    ASSERT_TRUE(inst.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, false, nullptr));
    // Turns the second node by 0.6 radians, about 34 degrees, around z and shifts it, so vertices
    // tied to it leave their rest position. In the rest pose the picture could match even if
    // skinning did nothing.
    TTransform bend = TTransform::Identity();
    bend.rot.RotateAboutZ(0.6f);
    bend.origin.Set(-0.8f, 0.4f, 0.0f);
    inst.GetSkeletonNodes()[1].SetAnimatedTransform(bend, false);

    CRenderManager rm;
    CameraView camera;
    camera.near = 1.0f;
    camera.far = 100.0f;
    camera.SetFov(1.2f);
    CTempDir dir;
    std::string shot = dir.File("mesh.bmp");
    raster->SetScreenshotFileName(shot.c_str());
    // The camera is set up before Attach receives it, and Attach comes before BeginScene. The
    // flush after DrawMesh sends out what was held back for sorting while the scene is still open.
    rm.Attach(raster.get(), camera, nullptr, &lights, 0);
    ASSERT_TRUE(rm.BeginScene(nullptr, nullptr, true));
    // In the file's blue, green, red order this colour is 0x30, 0x20, 0x10, the bytes that the
    // coverage count below takes as background.
    rm.Clear(true, true, TColor(0xFF102030u));
    rm.DrawMesh(&inst);
    rm.FlushSortedPrimitives();
    rm.EndScene();
    ASSERT_TRUE(raster->EndFrame());
    raster.reset();
    SetD3DSystem(nullptr);

    uint32_t gw, gh, ww, wh;
    std::vector<uint8_t> got = ReadBgr(shot, gw, gh);
    ASSERT_EQ(gw, 320u);
    ASSERT_EQ(gh, 240u);
    const char* source = std::getenv("SARVOK_SOURCE_DIR");
    std::string reference = std::string(source ? source : ".") + "/tests/device/gl/data/mesh.bmp";
    // Comes after the size checks on the new picture, so a shot that failed or has the wrong size
    // cannot overwrite the reference.
    if (const char* w = std::getenv("SARVOK_WRITE_REFERENCE"); w && *w == '1') {
      std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
      GTEST_SKIP() << "reference written to " << reference;
    }
    std::vector<uint8_t> want = ReadBgr(reference, ww, wh);
    // A reference that cannot be opened gives ww = 0 and stops here. Equal sizes also let one
    // index run through both arrays.
    ASSERT_EQ(ww, gw) << reference;
    ASSERT_EQ(wh, gh);
    size_t off = 0, covered = 0;
    for (size_t i = 0; i < got.size(); i += 3) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(got[i + c]) - int(want[i + c])));
      if (worst > 8) ++off;
      // Adds 1 for a pixel that differs from the clear colour in at least one byte. More than
      // 15360 of the 76800 pixels have to be covered, so an empty frame fails even against an
      // equally empty reference.
      covered += got[i] != 0x30 || got[i + 1] != 0x20 || got[i + 2] != 0x10;
    }
    // The sheet covers a good part of the frame, and matches up to edges.
    EXPECT_GT(covered, got.size() / 3 / 5);
    // One pixel in 200 may be off, 384 at this size.
    EXPECT_LE(off, got.size() / 3 / 200) << off << " pixels differ";
  }
}

// The same lights and bend on a two-textured sheet, drawn on the device from
// its batched buffers through the linked skinned program (stored image
// tests/device/gl/data/mesh_device.bmp).
TEST(GlMesh, InstanceThroughTheRenderManagerDrawsFromDeviceBuffers) {
  if (!CGlDisplay::Get().Open(320, 240)) GTEST_SKIP() << "no display for OpenGL";
  SetD3DSystem(nullptr);
  auto raster = std::make_unique<CD3DRasterizer>();
  DisplaySettings ds;
  ds.uWidth = 320, ds.uHeight = 240, ds.uBitsPerPixel = 32, ds.uFullScreen = 0;
  ds.fDetail[5] = 1.0f;
  ASSERT_TRUE(raster->Init(gfx::GetMainWindowHandle(), ds, false, false));
  // Both have to be set before InitFromMesh, which enters the instance in the target's pending
  // list. Attach later empties that list, and from then on the mesh has its device data.
  SetMeshInstanceDeviceRegistration(true);
  SetMeshInstanceRegistrationTarget(raster.get());

  auto mesh = std::make_unique<ShadedMesh>();
  ASSERT_TRUE(BuildMesh(BentSheet(true), *mesh));
  CLightManager lights(nullptr);
  CAmbientLight ambient(TVector3(0.3f, 0.3f, 0.3f), TAabb(TVector3(-100, -100, -100), TVector3(100, 100, 100)),
                        lightflag::kOn, 0.0f);
  // A sun shining along its first axis, down and across the sheet.
  auto unit = [](TVector3 v) {
    v.Normalize();
    return v;
  };
  TTransform sunAt = TTransform::Identity();
  // Builds perpendicular unit axes around the light's direction. Crossing z with (0.6, -0.5,
  // -0.62) gives (0.5, 0.6, 0), which needs normalising; the third axis has length 1 already, as
  // the product of two perpendicular unit vectors. A direction along z would leave no second axis.
  sunAt.rot.rows[0] = unit(TVector3(0.6f, -0.5f, -0.62f));
  sunAt.rot.rows[1] = unit(Cross(TVector3(0, 0, 1), sunAt.rot.rows[0]));
  sunAt.rot.rows[2] = Cross(sunAt.rot.rows[0], sunAt.rot.rows[1]);
  CDirectionalLight sun(TVector3(0.7f, 0.7f, 0.6f), sunAt, lightflag::kOn, 0, 0, 0, 0);
  lights.AddLight(&ambient);
  lights.AddLight(&sun);

  {
    CMeshInstance inst;
    ASSERT_TRUE(inst.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, false, nullptr));
    EXPECT_EQ(raster->PendingInstances().size(), 1u);
    TTransform bend = TTransform::Identity();
    bend.rot.RotateAboutZ(0.6f);
    bend.origin.Set(-0.8f, 0.4f, 0.0f);
    inst.GetSkeletonNodes()[1].SetAnimatedTransform(bend, false);

    CRenderManager rm;
    CameraView camera;
    camera.near = 1.0f;
    camera.far = 100.0f;
    camera.SetFov(1.2f);
    CTempDir dir;
    std::string shot = dir.File("mesh_device.bmp");
    raster->SetScreenshotFileName(shot.c_str());
    rm.Attach(raster.get(), camera, nullptr, &lights, 0);
    EXPECT_TRUE(raster->PendingInstances().empty());
    ASSERT_NE(mesh->pDeviceData, nullptr);
    ASSERT_TRUE(rm.BeginScene(nullptr, nullptr, true));
    rm.Clear(true, true, TColor(0xFF102030u));
    rm.DrawMesh(&inst);
    rm.FlushSortedPrimitives();
    // Asked while the scene is open, right after the drawing. The cast gives null for a shader of
    // another class, so a fall back to another path shows here and not just in the picture.
    auto* shader = dynamic_cast<CDynamicShader*>(raster->CurrentShader());
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->bHardware);
    rm.EndScene();
    ASSERT_TRUE(raster->EndFrame());
    // Registration and its target are not tied to this test's scope, so both are reset before the
    // rasterizer is destroyed; otherwise the target would be left pointing at a dead object.
    SetMeshInstanceDeviceRegistration(false);
    SetMeshInstanceRegistrationTarget(nullptr);
    raster.reset();
    SetD3DSystem(nullptr);
    ExpectMatchesReference(shot, "mesh_device.bmp");
  }
}
