/*
 * Projects layers onto a wall mesh held in an octree and checks their shape, lifetime and drawing.
 * BuildMeshLayers gathers receivers from the tree and fills a list of layers belonging to the
 * caller, while GetPooledLayer hands out layers from a shared ring. Either way the instance lists
 * the layers attached to it, so the tests look at both sides of that link. The last test follows a
 * decal from ProjectDecal through the scene walk to the triangles that reach the recording
 * rasterizer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "scene/decal/MeshLayer.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "spatial/convex/CameraFrustum.h"
#include "spatial/octree/Octree.h"
#include "support/RecordingRasterizer.h"

namespace {
class CSoftwareRasterizer : public CRecordingRasterizer {
public:
  // Answering true keeps drawing on the software path, where finished vertices and indices arrive
  // in the recorded draws instead of one call for the whole mesh.
  bool PrepareMeshBuffers(CMeshInstance*) override { return true; }
};

// A wall of side 20 in the plane x = 10, facing −x, two triangles, in an
// octree as a collider.
struct CWallFixture {
  // Members are destroyed in reverse order, so the mesh outlives the instance that was initialised
  // from it.
  std::unique_ptr<ShadedMesh> mesh = std::make_unique<ShadedMesh>();
  CMeshInstance inst;
  COctree tree;
  CBoundedObject holder;
  CWallFixture() {
    MeshDescription d;
    d.sName = "wall";
    d.vTextures.push_back({"wall_tex", 8, 8, 0xff808080u, {}});
    d.AddVertex(10, 10, 10), d.AddVertex(10, -10, 10), d.AddVertex(10, -10, -10), d.AddVertex(10, 10, -10);
    uint32_t u0 = d.AddUv(0, 0), u1 = d.AddUv(1, 0), u2 = d.AddUv(1, 1), u3 = d.AddUv(0, 1);
    d.AddFace(0, 1, 2, 0, u0, u1, u2);
    d.AddFace(0, 2, 3, 0, u0, u2, u3);
    EXPECT_TRUE(BuildMesh(d, *mesh));
    EXPECT_TRUE(inst.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, false, nullptr));
    tree.CreateRoot(TAabb(TVector3(-64, -64, -64), TVector3(64, 64, 64)));
    holder.pMeshInstance = &inst;
    // ColliderObject is the flag the tests pass to BuildMeshLayers, so the wall needs it to be
    // found as a receiver.
    holder.uObjectFlags = ObjectFlags::ColliderObject | ObjectFlags::Renderable;
    holder.box = TAabb(TVector3(9.9f, -10, -10), TVector3(10.1f, 10, 10));
    EXPECT_TRUE(tree.Insert(&holder));
  }
  // The holder is declared after the tree and so destroyed before it; it has to leave the tree
  // first, or the tree would keep a pointer to a dead object.
  ~CWallFixture() { tree.Remove(&holder); }

  // A layer vertex stores weights on its mesh face, not a position: fTriU runs along the edge from
  // corner 0 to 1 and fTriV along the edge from 0 to 2. Weights (0.5, 0) give the middle of the
  // first edge. The result is in mesh space, which equals world space here because the wall is
  // never moved.
  TVector3 PointOf(const CMeshLayer& layer, const MeshLayerFace& f, const MeshLayerVertex& v) const {
    const TVector3* p = mesh->GetPositions();
    const TVector3 a = p[mesh->GetFaceVertex(uint32_t(f.iFace), 0)], b = p[mesh->GetFaceVertex(uint32_t(f.iFace), 1)],
                   c = p[mesh->GetFaceVertex(uint32_t(f.iFace), 2)];
    (void)layer;
    return a + (b - a) * v.fTriU + (c - a) * v.fTriV;
  }
  // The area the layer's polygons cover on the wall.
  float Area(const CMeshLayer& layer) const {
    float total = 0.0f;
    for (const MeshLayerFace& f : layer.vFaces) {
      TVector3 o = PointOf(layer, f, layer.vVertices[size_t(f.iFirst)]);
      // Each face owns the vertices from iFirst up to but not including iEnd, taken as a fan
      // around the first. Five vertices make three triangles, and fewer than three add nothing.
      for (int32_t k = f.iFirst + 2; k < f.iEnd; ++k) {
        TVector3 p = PointOf(layer, f, layer.vVertices[size_t(k - 1)]) - o;
        TVector3 q = PointOf(layer, f, layer.vVertices[size_t(k)]) - o;
        total += 0.5f * Cross(p, q).Length();
      }
    }
    return total;
  }
};

// An orthographic projector at x = 5 looking along ±x.
CameraView Projector(float x, bool backwards, float width = 4.0f) {
  CameraView c;
  c.view.origin.Set(x, 0, 0);
  if (backwards) {
    // Negating both the x and y rows is a half turn about z. Negating x alone would mirror the
    // view.
    c.view.rot.rows[0].Set(-1, 0, 0);
    c.view.rot.rows[1].Set(0, -1, 0);
    c.view.rot.rows[2].Set(0, 0, 1);
  }
  // A depth of 10 carries the view past the wall from either side: from x = 5 to 15, or from x =
  // 15 back to 5.
  c.far = 10.0f;
  c.SetOrthographic();
  c.SetOrthographicSize(width);
  BuildFrustum(c, true);
  c.UpdateProjection();
  return c;
}
}  // namespace

TEST(MeshLayerTest, ProjectedLayerIsClippedToTheProjectorOnEachFace) {
  CWallFixture w;
  std::vector<CMeshLayer*> own;
  BuildMeshLayers(Projector(5, false), &w.tree, ObjectFlags::ColliderObject, nullptr, 0xff00ff00u, 0xff00ff00u, 0.0f,
                  &own, false, nullptr);
  ASSERT_EQ(own.size(), 1u);
  CMeshLayer& layer = *own[0];
  EXPECT_EQ(layer.pMeshInstance, &w.inst);
  EXPECT_FLOAT_EQ(layer.fProjectionWidth, 4.0f);
  // The projection is centred on the wall's diagonal, so both triangles receive a piece.
  ASSERT_EQ(layer.vFaces.size(), 2u);
  // 4 wide and 4 / (4/3) high.
  EXPECT_NEAR(w.Area(layer), 12.0f, 1e-3f);
  for (const MeshLayerFace& f : layer.vFaces)
    for (int32_t k = f.iFirst; k < f.iEnd; ++k) {
      const MeshLayerVertex& v = layer.vVertices[size_t(k)];
      TVector3 p = w.PointOf(layer, f, v);
      EXPECT_LE(std::fabs(p.y), 2.0f + 1e-4f);
      EXPECT_LE(std::fabs(p.z), 1.5f + 1e-4f);
      // Texture coordinates run 0 to 1 across the projected rectangle, from its left edge at y = 2
      // to its right at y = −2. V likewise goes from z = 1.5 down to −1.5.
      EXPECT_NEAR(v.fTexU, 0.5f - p.y / 4.0f, 1e-4f);
      EXPECT_NEAR(v.fTexV, 0.5f - p.z / 3.0f, 1e-4f);
      EXPECT_EQ(v.uColor, 0xff00ff00u);
    }
  EXPECT_EQ(w.inst.GetLayers().size(), 1u);

  // From behind the wall every face looks away: the layer stays empty.
  BuildMeshLayers(Projector(15, true), &w.tree, ObjectFlags::ColliderObject, nullptr, 0, 0, 0.0f, &own, false, nullptr);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_TRUE(own[0]->vFaces.empty());
  // The list holds plain pointers that the caller must delete; deleting a layer also takes it off
  // its instance.
  delete own[0];
  EXPECT_TRUE(w.inst.GetLayers().empty());
}

TEST(MeshLayerTest, ABuildThatFindsFewerReceiversDropsTheSurplusLayers) {
  CWallFixture w;
  // Three layers go in but the tree holds one receiver, so the list must shrink to one.
  std::vector<CMeshLayer*> own = {new CMeshLayer, new CMeshLayer, new CMeshLayer};
  BuildMeshLayers(Projector(5, false), &w.tree, ObjectFlags::ColliderObject, nullptr, 0, 0, 0.0f, &own, true, nullptr);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_TRUE(own[0]->uObjectFlags & ObjectFlags::InOctree);
  // The excluded instance gets none, and the build empties the list.
  BuildMeshLayers(Projector(5, false), &w.tree, ObjectFlags::ColliderObject, nullptr, 0, 0, 0.0f, &own, true, &w.inst);
  EXPECT_TRUE(own.empty());
  EXPECT_TRUE(w.inst.GetLayers().empty());
}

// The ring may stand anywhere when the test starts, since it needs just kDecalRingSize distinct
// layers in a row and then the first one again.
TEST(MeshLayerTest, TheRingComesRoundAndOldSplatsFade) {
  CWallFixture w;
  std::vector<CMeshLayer*> got;
  for (int i = 0; i < kDecalRingSize; ++i) {
    got.push_back(GetPooledLayer());
    got.back()->Attach(&w.inst, -1, nullptr, 0.0f, 1.0f);
  }
  EXPECT_EQ(std::set<CMeshLayer*>(got.begin(), got.end()).size(), size_t(kDecalRingSize));
  CMeshLayer* again = GetPooledLayer();
  EXPECT_EQ(again, got[0]);
  again->Attach(&w.inst, -1, nullptr, 0.0f, 1.0f);
  // The newest layer has 0.99 of full strength, 252 after truncation. got[1] is now the oldest in
  // the ring and has faded to 0.
  EXPECT_EQ(again->GetFade(), uint8_t(0.99f * 255.0f));
  EXPECT_EQ(got[1]->GetFade(), 0);
  // Attaching the reused layer again must not list it twice, so the count stays at the ring size.
  EXPECT_EQ(w.inst.GetLayers().size(), size_t(kDecalRingSize));
  w.inst.SetOpacity(0.5f, false);
  // The fade also follows the instance's opacity: 0.5 · 0.99 · 255 truncates to 126.
  EXPECT_EQ(again->GetFade(), uint8_t(0.5f * 0.99f * 255.0f));
  // Removal clears each layer's pointer back to the instance, so the pooled layers no longer refer
  // to it when the fixture goes.
  w.inst.RemoveAllLayers();
  for (CMeshLayer* l : got) EXPECT_EQ(l->pMeshInstance, nullptr);
}

TEST(MeshLayerTest, SplatsAreDrawnOverTheirFaceOnlyWhenTheSceneWalkReachedThem) {
  CWallFixture w;
  CSoftwareRasterizer raster;
  CRenderManager rm;
  CameraView eye;
  eye.near = 1.0f;
  eye.far = 1000.0f;
  rm.Attach(&raster, eye, nullptr, nullptr, 0);
  CTexture paint;
  ProjectDecal(&w.tree, TVector3(10, 0, 0), TVector3(-1, 0, 0), TVector3(0.958f, 0.287f, 0.0f), &paint, 4.0f, 2.0f,
               3.0f, 0xc0ff0000u, 0.0f);
  ASSERT_EQ(w.inst.GetLayers().size(), 1u);
  CMeshLayer* splat = w.inst.GetLayers().front();
  EXPECT_TRUE(splat->uObjectFlags & ObjectFlags::InOctree);
  EXPECT_EQ(paint.uMaterial & texmat::kBlendMask, CMeshLayer::kTextureBlend);
  // Turned to 3 radians from the normal, the splat lies a little aslant.
  EXPECT_NEAR(w.Area(*splat), 12.0f / std::cos(3.14159265f - 3.0f), 1e-3f);

  rm.BeginScene(nullptr, nullptr, true);
  rm.DrawMeshInstance(&w.inst);
  // The splat's own Render has not run in this scene, so drawing the wall must leave the paint
  // out.
  for (const auto& d : raster.draws) EXPECT_NE(d.first, &paint);

  raster.draws.clear();
  // Render comes before the wall is drawn: it lets the following DrawMeshInstance add the splat,
  // which then comes last, over the wall.
  splat->Render(&rm);
  rm.DrawMeshInstance(&w.inst);
  ASSERT_FALSE(raster.draws.empty());
  const auto& d = raster.draws.back();
  EXPECT_EQ(d.first, &paint);
  size_t fanTriangles = 0;
  // A polygon of n vertices is drawn as n − 2 triangles with three indices each.
  for (const MeshLayerFace& f : splat->vFaces) fanTriangles += size_t(f.iEnd - f.iFirst - 2);
  EXPECT_EQ(d.indices.size(), 3 * fanTriangles);
  const uint8_t fade = splat->GetFade();
  // Paint modulates the grey wall: red halved, alpha by the fade.
  for (const TLVertex& v : d.vertices) {
    // Integer arithmetic truncates here: a fade of 252 gives 192 · 252 / 255 = 189.
    EXPECT_EQ(v.diffuse >> 24, uint32_t(0xc0 * fade / 255)) << int(fade);
    EXPECT_NEAR(double((v.diffuse >> 16) & 0xff), 127.0, 2.0);
    EXPECT_EQ(v.diffuse & 0xffff, 0u);
  }
  rm.EndScene();
  // The splat comes off the instance while the wall and the paint texture still exist.
  w.inst.RemoveAllLayers();
}
