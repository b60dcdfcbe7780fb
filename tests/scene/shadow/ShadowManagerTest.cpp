#include "scene/shadow/ShadowManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scene/instance/InstanceTestUtil.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "scene/decal/MeshLayer.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "spatial/collision/CollisionHooks.h"
#include "spatial/octree/Octree.h"
#include "support/RenderTargetRasterizer.h"

using namespace insttest;

namespace {
// A cube of the given half size around the origin, faces outward.
MeshDescription Cube(float h) {
  MeshDescription d;
  d.sName = "cube";
  for (int i = 0; i < 8; ++i) d.AddVertex((i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h);
  uint32_t u = d.AddUv(0, 0);
  const uint16_t quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& q : quads)
    for (int t = 0; t < 2; ++t) {
      uint16_t a = q[0], b = q[t + 1], c = q[t + 2];
      const TVector3 &A = d.vPositions[a], &B = d.vPositions[b], &C = d.vPositions[c];
      // Outward means the normal (c − a) × (b − a) points away from the centre.
      if (Cross(C - A, B - A).Dot(A + B + C) < 0.0f) std::swap(b, c);
      d.AddFace(a, b, c, -1, u, u, u);
    }
  return d;
}

// Casters forward ray tests to their instance, as the movers do.
class CCaster : public CBoundedObject {
public:
  bool Intersect(GenericIntersection* q) override { return GetCollisionHooks().pfnIntersectRay(pMeshInstance, q); }
  void Hook(void* arg) override { hooks.push_back(arg != nullptr); }
  std::vector<bool> hooks;
};

// Receivers draw through the software path once mesh buffers are accepted.
class CShadowRasterizer : public CRenderTargetRasterizer {
public:
  bool PrepareMeshBuffers(CMeshInstance* instance) override {
    return bAcceptMeshBuffers || CRenderTargetRasterizer::PrepareMeshBuffers(instance);
  }
  bool bAcceptMeshBuffers = false;
};

TTransform At(const TVector3& p) {
  TTransform t = TTransform::Identity();
  t.origin = p;
  return t;
}

// A light shining straight down, a camera above the floor looking along x,
// and casters placed in front of it.
struct CShadowScene {
  CShadowScene() : lights(&tree) {
    RegisterMeshInstanceCollisionHooks();
    tree.CreateRoot(TAabb(TVector3(-64, -64, -64), TVector3(64, 64, 64)));
    TTransform down;
    down.Set(TVector3(0, 0, -1), TVector3(0, 1, 0), TVector3(1, 0, 0), TVector3(3, 0, 30));
    sun = std::make_unique<CDirectionalLight>(TVector3(1, 1, 1), down, lightflag::kOn | lightflag::kShadows, 0, 0, 0, 0);
    lights.AddLight(sun.get());
    CameraView camera;
    camera.view = At(TVector3(0, 0, 3));
    rm.Attach(&rast, camera, nullptr, &lights, 0);
    cube = Build(Cube(0.5f));
  }
  ~CShadowScene() {
    for (auto& c : casters) tree.Remove(c.get());
    lights.RemoveLight(sun.get());
  }
  CCaster& AddCaster(const TVector3& at) {
    auto inst = std::make_unique<CMeshInstance>();
    Init(*inst, cube.get());
    inst->SetLocalTransform(At(at), true);
    inst->bLightMask = 1;  // only shadow casters block its light tests
    auto c = std::make_unique<CCaster>();
    c->pMeshInstance = inst.get();
    c->uObjectFlags = ObjectFlags::ForegroundObject | ObjectFlags::Renderable | ObjectFlags::CastsShadows;
    c->box = TAabb(at - TVector3(0.5f, 0.5f, 0.5f), at + TVector3(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(tree.Insert(c.get()));
    instances.push_back(std::move(inst));
    casters.push_back(std::move(c));
    return *casters.back();
  }
  void Move(CCaster& c, const TTransform& t) {
    c.pMeshInstance->SetLocalTransform(t, true);
    c.box = TAabb(t.origin - TVector3(0.5f, 0.5f, 0.5f), t.origin + TVector3(0.5f, 0.5f, 0.5f));
    tree.Move(&c);
  }

  CClockHooks clock;
  COctree tree;
  CLightManager lights;
  std::unique_ptr<CDirectionalLight> sun;
  CShadowRasterizer rast;
  CRenderManager rm;
  std::unique_ptr<ShadedMesh> cube;
  std::vector<std::unique_ptr<CMeshInstance>> instances;
  std::vector<std::unique_ptr<CCaster>> casters;
  CShadowManager shadows;
};

TVector3 ToTexture(const CameraView& camera, const TVector3& p) {
  float out[4];
  TransformPointHomogeneous(out, camera.GetProjection(), p);
  if (out[3] != 0.0f) return TVector3(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
  return TVector3(out[0], out[1], out[2]);
}
}  // namespace

TEST(ShadowManager, ACasterAboveTheFloorProjectsTheExpectedQuad) {
  CShadowScene s;
  CCaster& caster = s.AddCaster(TVector3(3, 0, 1));
  CMeshInstance* I = caster.pMeshInstance;
  I->SetRelightRange(true, 0.25f, 0.75f, false, true);
  s.shadows.Init(&s.rm, &s.tree, {0, 0, 0, 0, 1}, 400.0f);
  ASSERT_EQ(s.shadows.GetPool().size(), 1u);
  s.shadows.Update();

  CProjectedShadow* shadow = s.shadows.GetPool()[0];
  ASSERT_EQ(shadow->pCaster, &caster);
  ASSERT_EQ(shadow->pLight, s.sun.get());
  const float r = s.cube->fRadius;
  const CameraView& cam = shadow->lightCamera;
  EXPECT_TRUE(cam.orthographic);
  EXPECT_NEAR(cam.orthoWidth, 2 * r, 1e-5f);
  EXPECT_NEAR(cam.view.origin.x, 3.0f, 1e-5f);
  EXPECT_NEAR(cam.view.origin.z, 1.0f + 2 * r, 1e-5f);
  EXPECT_NEAR(cam.near, r, 1e-5f);
  EXPECT_NEAR(cam.far, r + 2 * r * 1.5f, 1e-5f);

  // The square of side 2r under the caster fills the shadow texture: its
  // corners land on the texture's corners, its centre on the middle.
  CameraView projected(cam);
  projected.UpdateProjection();
  TVector3 centre = ToTexture(projected, TVector3(3, 0, 0));
  EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
  EXPECT_GT(centre.z, 0.0f);
  EXPECT_LT(centre.z, 1.0f);
  for (int i = 0; i < 4; ++i) {
    TVector3 corner(3 + ((i & 1) ? r : -r), (i & 2) ? r : -r, 0);
    TVector3 t = ToTexture(projected, corner);
    EXPECT_NEAR(std::min(std::fabs(t.x), std::fabs(t.x - 1)), 0.0f, 1e-4f) << i;
    EXPECT_NEAR(std::min(std::fabs(t.y), std::fabs(t.y - 1)), 0.0f, 1e-4f) << i;
  }

  // The silhouette went into the shadow texture, then the back buffer came back.
  EXPECT_EQ(s.rast.CountTargetsOf(shadow->pTexture), 1);
  ASSERT_FALSE(s.rast.targets.empty());
  EXPECT_EQ(s.rast.targets.back().pTexture, nullptr);
  EXPECT_GT(s.rast.TriangleCount(), 0);
  EXPECT_EQ(caster.hooks, (std::vector<bool>{true, false}));
  EXPECT_EQ(I->bSilhouette, 0);
  // The relight range comes back exactly, fractions included.
  EXPECT_EQ(I->bRelightRangeEnabled, 1);
  EXPECT_EQ(I->fRelightLarge, 0.25f);
  EXPECT_EQ(I->fRelightSmall, 0.75f);
}

TEST(ShadowManager, SmallMovesKeepTheProjectionAndTurnsRedraw) {
  CShadowScene s;
  CCaster& caster = s.AddCaster(TVector3(3, 0, 1));
  s.shadows.Init(&s.rm, &s.tree, {0, 0, 0, 0, 1}, 400.0f);
  s.shadows.Update();
  CProjectedShadow* shadow = s.shadows.GetPool()[0];
  const TVector3 projectedFrom = shadow->lightCamera.view.origin;
  const int drawn = s.rast.CountTargetsOf(shadow->pTexture);

  // Nothing changed: nothing is drawn again.
  Clock() = 0.1;
  s.shadows.Update();
  EXPECT_EQ(s.rast.CountTargetsOf(shadow->pTexture), drawn);

  // 0.5 % of the diameter a frame: below the reprojection threshold.
  const float step = 0.005f * 2 * s.cube->fRadius;
  for (int i = 1; i <= 3; ++i) {
    Clock() = 0.1 + 0.1 * i;
    s.Move(caster, At(TVector3(3 + step * static_cast<float>(i) * 0.3f, 0, 1)));
    s.shadows.Update();
  }
  EXPECT_EQ(shadow->lightCamera.view.origin, projectedFrom);
  EXPECT_EQ(s.rast.CountTargetsOf(shadow->pTexture), drawn);

  // A roll of 0.2 radians changes rotation elements against the light
  // camera by more than 0.05: the silhouette is drawn again, in place.
  TTransform turned = At(caster.pMeshInstance->GetWorldTransform().origin);
  const float c = std::cos(0.2f), sn = std::sin(0.2f);
  turned.rot.rows[1].Set(0, c, sn);
  turned.rot.rows[2].Set(0, -sn, c);
  Clock() = 1.0;
  s.Move(caster, turned);
  s.shadows.Update();
  EXPECT_EQ(s.rast.CountTargetsOf(shadow->pTexture), drawn + 1);
  EXPECT_EQ(shadow->lightCamera.view.origin, projectedFrom);
}

TEST(ShadowManager, OnlyTheBestRankedPairsGetTheLargestShadows) {
  CShadowScene s;
  CCaster& farCaster = s.AddCaster(TVector3(8, 3, 1));
  CCaster& nearCaster = s.AddCaster(TVector3(2, 0, 1));
  EXPECT_GT(ShadowCasterKey(&nearCaster, TVector3(0, 0, 3)), ShadowCasterKey(&farCaster, TVector3(0, 0, 3)));

  // One shadow for two pairs: the nearer caster has it.
  s.shadows.Init(&s.rm, &s.tree, {0, 0, 1}, 400.0f);
  s.shadows.Update();
  EXPECT_EQ(s.shadows.GetPool()[0]->pCaster, &nearCaster);

  // Two shadows of two sizes: each caster has one, the nearer the larger.
  s.shadows.Init(&s.rm, &s.tree, {0, 1, 1}, 400.0f);
  s.shadows.Update();
  const auto& pool = s.shadows.GetPool();
  ASSERT_EQ(pool.size(), 2u);
  for (CProjectedShadow* p : pool) EXPECT_EQ(p->GetSize(), p->pCaster == &nearCaster ? 4 : 2);
  EXPECT_NE(pool[0]->pCaster, pool[1]->pCaster);

  // A caster flagged as casting no shadow is passed over.
  nearCaster.pMeshInstance->bNoShadow = 1;
  s.shadows.Init(&s.rm, &s.tree, {0, 0, 1}, 400.0f);
  s.shadows.Update();
  EXPECT_EQ(s.shadows.GetPool()[0]->pCaster, &farCaster);
}

TEST(ShadowManager, ANewShadowFadesInOverOneSecond) {
  CShadowScene s;
  s.AddCaster(TVector3(3, 0, 1));
  s.shadows.Init(&s.rm, &s.tree, {0, 0, 1}, 400.0f);
  s.shadows.Update();
  CProjectedShadow* shadow = s.shadows.GetPool()[0];
  ASSERT_NE(shadow->pCaster, nullptr);
  struct Step {
    double t;
    uint32_t colour;
  } steps[] = {{0.0, 0xFF000000u}, {0.5, 0xFF7F7F7Fu}, {1.0, 0xFFFFFFFFu}, {3.0, 0xFFFFFFFFu}};
  for (const Step& st : steps) {
    Clock() = st.t;
    EXPECT_EQ(shadow->ComputeColour(), st.colour) << st.t;
  }
}

TEST(ShadowManager, ARefusedRenderTargetDrawsNothingAndRestoresNothing) {
  CShadowScene s;
  CCaster& caster = s.AddCaster(TVector3(3, 0, 1));
  s.rast.refuseTargets = true;
  s.shadows.Init(&s.rm, &s.tree, {0, 0, 1}, 400.0f);
  s.shadows.Update();
  EXPECT_EQ(s.rast.TriangleCount(), 0);
  EXPECT_TRUE(caster.hooks.empty());
  EXPECT_EQ(s.shadows.GetPool()[0]->bDirty, 0);
}

TEST(ShadowManager, FixedShadowTexturesAreNeverDrawn) {
  CShadowScene s;
  CCaster& caster = s.AddCaster(TVector3(3, 0, 1));
  CTexture fixed;
  caster.pMeshInstance->pShadowTexture = &fixed;
  s.shadows.Init(&s.rm, &s.tree, {0, 0, 1}, 400.0f);
  s.shadows.Update();
  EXPECT_EQ(s.shadows.GetPool()[0]->pCaster, &caster);
  EXPECT_TRUE(s.rast.targets.empty());
}

TEST(ShadowManager, AReceiverUnderTheCasterGetsALayerThatDrawsWithIt) {
  CShadowScene s;
  s.rast.bAcceptMeshBuffers = true;
  CCaster& caster = s.AddCaster(TVector3(3, 0, 1));
  // A floor of side 20 at z = 0 around the caster, facing the light, and a
  // second one that only collides (not a shadow receiver).
  auto floorMesh = [](const char* name, float z) {
    MeshDescription d;
    d.sName = name;
    d.AddVertex(-7, -10, z), d.AddVertex(-7, 10, z), d.AddVertex(13, -10, z), d.AddVertex(13, 10, z);
    uint32_t u = d.AddUv(0, 0);
    d.AddFace(0, 1, 2, -1, u, u, u);
    d.AddFace(1, 3, 2, -1, u, u, u);
    return Build(d);
  };
  std::unique_ptr<ShadedMesh> floor = floorMesh("floor", 0.0f), ledge = floorMesh("ledge", -0.5f);
  CMeshInstance floorInst, ledgeInst;
  Init(floorInst, floor.get());
  Init(ledgeInst, ledge.get());
  CBoundedObject receiver, collider;
  receiver.pMeshInstance = &floorInst;
  receiver.uObjectFlags = ObjectFlags::RecShadows | ObjectFlags::StaticTerrain | ObjectFlags::Renderable;
  receiver.box = TAabb(TVector3(-7, -10, -0.1f), TVector3(13, 10, 0.1f));
  collider.pMeshInstance = &ledgeInst;
  collider.uObjectFlags = ObjectFlags::StaticTerrain | ObjectFlags::Renderable;
  collider.box = TAabb(TVector3(-7, -10, -0.6f), TVector3(13, 10, -0.4f));
  ASSERT_TRUE(s.tree.Insert(&receiver));
  ASSERT_TRUE(s.tree.Insert(&collider));

  s.shadows.Init(&s.rm, &s.tree, {0, 0, 0, 0, 1}, 400.0f);
  Clock() = 2.0;  // past the fade-in
  s.shadows.Update();
  CProjectedShadow* shadow = s.shadows.GetPool()[0];
  ASSERT_EQ(shadow->pCaster, &caster);

  // One layer, on the receiver only, carrying the shadow texture and colour,
  // and kept out of the database: it draws whenever its receiver does.
  ASSERT_EQ(shadow->vLayers.size(), 1u);
  CMeshLayer* layer = shadow->vLayers[0];
  EXPECT_EQ(layer->pMeshInstance, &floorInst);
  EXPECT_EQ(layer->pTexture, shadow->pTexture);
  EXPECT_FALSE(layer->uObjectFlags & ObjectFlags::InOctree);
  ASSERT_FALSE(layer->vFaces.empty());
  EXPECT_EQ(floorInst.GetLayers().size(), 1u);
  EXPECT_TRUE(ledgeInst.GetLayers().empty());
  EXPECT_TRUE(caster.pMeshInstance->GetLayers().empty());
  // The layer covers the light camera's square of side 2r under the caster,
  // in the shadow's colour.
  const float r = s.cube->fRadius;
  auto extent = [&](TAabb& box) {
    float area = 0.0f;
    bool first = true;
    const TVector3* p = floor->GetPositions();
    for (const MeshLayerFace& f : layer->vFaces) {
      const uint32_t face = uint32_t(f.iFace);
      const TVector3 a = p[floor->GetFaceVertex(face, 0)], b = p[floor->GetFaceVertex(face, 1)],
                     c = p[floor->GetFaceVertex(face, 2)];
      auto at = [&](int32_t k) {
        const MeshLayerVertex& v = layer->vVertices[size_t(k)];
        return a + (b - a) * v.fTriU + (c - a) * v.fTriV;
      };
      for (int32_t k = f.iFirst; k < f.iEnd; ++k) {
        const TVector3 q = at(k);
        if (first) box = TAabb(q, q);
        else box.AddPoint(q);
        first = false;
        // Darker with depth: the near colour toward black at the far side.
        const MeshLayerVertex& v = layer->vVertices[size_t(k)];
        const uint32_t grey = uint32_t(float(shadow->uColour & 0xFF) * (1.0f - v.fDepth));
        EXPECT_NEAR(double(v.uColor & 0xFF), double(grey), 1.0);
        EXPECT_EQ(v.uColor >> 24, 0xFFu);
      }
      for (int32_t k = f.iFirst + 2; k < f.iEnd; ++k) area += 0.5f * Cross(at(k - 1) - at(f.iFirst), at(k) - at(f.iFirst)).Length();
    }
    return area;
  };
  TAabb box;
  EXPECT_NEAR(extent(box), 4 * r * r, 1e-3f);
  // The floor lies 1 + 2r below the light camera, whose depth runs from r
  // to 4r.
  EXPECT_NEAR(layer->vVertices[0].fDepth, (1.0f + r) / (3.0f * r), 1e-4f);
  // Half a second into the fade-in the layers are recoloured in place.
  EXPECT_EQ(shadow->uColour, 0xFF000000u);
  Clock() = 2.5;
  s.shadows.Update();
  ASSERT_EQ(shadow->vLayers.size(), 1u);
  EXPECT_EQ(shadow->vLayers[0], layer);
  EXPECT_EQ(shadow->uColour, 0xFF7F7F7Fu);
  extent(box);
  EXPECT_NEAR(box.min.x, 3 - r, 1e-3f);
  EXPECT_NEAR(box.max.x, 3 + r, 1e-3f);
  EXPECT_NEAR(box.min.y, -r, 1e-3f);
  EXPECT_NEAR(box.max.y, r, 1e-3f);

  // Moved well beyond the threshold, the shadow follows on the receiver.
  s.Move(caster, At(TVector3(5, 1, 1)));
  s.shadows.Update();
  ASSERT_EQ(shadow->vLayers.size(), 1u);
  layer = shadow->vLayers[0];
  EXPECT_NEAR(extent(box), 4 * r * r, 1e-3f);
  EXPECT_NEAR(box.min.x, 5 - r, 1e-3f);
  EXPECT_NEAR(box.max.y, 1 + r, 1e-3f);

  // Drawing the receiver draws the layer with the shadow texture after it.
  s.rast.draws.clear();
  s.rm.BeginScene(nullptr, nullptr, true);
  s.rm.DrawMeshInstance(&floorInst);
  s.rm.EndScene();
  bool drawn = false;
  for (const auto& d : s.rast.draws) drawn = drawn || d.first == shadow->pTexture;
  EXPECT_TRUE(drawn);

  // The caster leaves: its freed shadow clears the layer off the receiver.
  s.tree.Remove(&caster);
  s.shadows.Update();
  EXPECT_EQ(shadow->pCaster, nullptr);
  EXPECT_TRUE(layer->vFaces.empty());
  s.tree.Insert(&caster);
  s.shadows.Clear();
  EXPECT_TRUE(floorInst.GetLayers().empty());
  s.tree.Remove(&receiver);
  s.tree.Remove(&collider);
}
