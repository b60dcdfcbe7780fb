/*
 * Checks what a mesh instance derives from its shared mesh: level of detail choice, corner
 * colours, skinning, clips, texture animation, world-space vertices, fog, lights, sections and
 * attached children. Most tests shape a description, build a mesh from it, initialise an instance
 * and compare the instance's state with values worked out by hand. Changes to the description or
 * the mesh's section table come before initialisation, because the instance sets itself up from
 * them there. Several tests also check that per-instance changes leave the shared mesh data usable
 * by other instances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "InstanceTestUtil.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshSection.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/light/Light.h"
#include "scene/render/Fog.h"
#include "scene/texture/Texture.h"

using namespace insttest;

TEST(MeshInstance, LevelOfDetailPickTable) {
  auto mesh = Build(WithLevels({30.0f, 100.0f}));
  CMeshInstance inst;
  Init(inst, mesh.get());
  ASSERT_EQ(inst.GetLODCount(), 3);
  const auto& list = inst.GetLODList();
  EXPECT_EQ(list[0].pInstance, &inst);
  // The description gives 30 before 100, but the list holds the levels by falling threshold after
  // the full mesh in entry 0.
  EXPECT_FLOAT_EQ(list[1].fThreshold, 100.0f);
  EXPECT_FLOAT_EQ(list[2].fThreshold, 30.0f);
  CMeshInstance* l100 = list[1].pInstance;
  CMeshInstance* l30 = list[2].pInstance;
  EXPECT_EQ(l100->GetLODOwner(), &inst);
  EXPECT_EQ(inst.GetLODOwner(), &inst);
  // A level takes over once the metric is at or below its threshold. So 100.5 keeps the full mesh,
  // 100 moves to the first level, 50 stays there because it is above 30, and 30 moves to the last.
  // Below the lowest threshold, as with 5, the last level remains.
  struct Case {
    float metric;
    CMeshInstance* pick;
  } cases[] = {{300, &inst}, {100.5f, &inst}, {100, l100}, {50, l100}, {30, l30}, {20, l30}, {5, l30}};
  for (const Case& c : cases) EXPECT_EQ(inst.PickLOD(c.metric), c.pick) << c.metric;
  // A bias of 1 moves the choice away from the full mesh even at a metric of 1000, far above both
  // thresholds.
  inst.iLodBias = 1;
  for (float m : {1000.0f, 50.0f}) EXPECT_NE(inst.PickLOD(m), &inst) << m;
  inst.iLodBias = 0;
  inst.PickRepresentativeLOD();
  EXPECT_EQ(inst.pRepresentative, l30);
}

TEST(MeshInstance, LevelThresholdsAreReadOnlyWhenTheAttributeHoldsOne) {
  MeshDescription d = WithLevels({50.0f});
  // Two bytes cannot hold a float. The level is still created and counted, but its threshold falls
  // back to 1.0 and the short data is not read.
  d.vAttributes[0].vData.resize(2);  // too short for a threshold
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  ASSERT_EQ(inst.GetLODCount(), 2);
  EXPECT_FLOAT_EQ(inst.GetLODList()[1].fThreshold, 1.0f);
}

TEST(MeshInstance, OpacityBecomesCornerAlpha) {
  auto mesh = Build(Square());
  CMeshInstance inst;
  Init(inst, mesh.get());
  auto alpha = [&] { return inst.GetCornerColour(1, 2) >> 24; };
  EXPECT_EQ(alpha(), 255u);
  inst.SetOpacity(0.5f, false);
  // The product is truncated, not rounded: 0.5 * 255 = 127.5 becomes 127. The colour bits below
  // the alpha stay white.
  EXPECT_EQ(alpha(), 127u);
  EXPECT_EQ(inst.GetCornerColour(1, 2) & 0xFFFFFFu, 0xFFFFFFu);
  // Values outside 0 to 1 are clamped when set, so 1.5 is stored as 1 and -1 gives alpha 0.
  inst.SetOpacity(1.5f, false);
  EXPECT_FLOAT_EQ(inst.GetOpacity(), 1.0f);
  EXPECT_EQ(alpha(), 255u);
  inst.SetOpacity(-1.0f, false);
  EXPECT_EQ(alpha(), 0u);

  // A divisor of 0 would divide by zero: refused, nothing changes.
  inst.SetOpacity(1.0f, false);
  EXPECT_FALSE(inst.SetOpacityDivisor(0, false));
  EXPECT_FLOAT_EQ(inst.GetOpacity(), 1.0f);
  EXPECT_EQ(inst.uOpacityDivisor, 0u);
  // A divisor of 1 already halves the opacity: setting 1.0 afterwards reads back as 0.5, and alpha
  // becomes 127.
  ASSERT_TRUE(inst.SetOpacityDivisor(1, false));
  inst.SetOpacity(1.0f, false);
  EXPECT_FLOAT_EQ(inst.GetOpacity(), 0.5f);
  EXPECT_EQ(alpha(), 127u);
}

TEST(MeshInstance, AVertexWeightedHalfToTwoBonesLandsHalfway) {
  auto mesh = Build(SkinnedSquare());
  CMeshInstance inst;
  Init(inst, mesh.get());
  CSkeletonNodeInstance* nodes = inst.GetSkeletonNodes();
  ASSERT_NE(nodes, nullptr);
  EXPECT_STREQ(nodes[1].GetName(), "tip");
  EXPECT_EQ(nodes[0].GetParent(), &inst);
  EXPECT_EQ(nodes[1].GetParent(), &nodes[0]);
  // Pose the tip 2 units along x from the root.
  TTransform moved = TTransform::Identity();
  moved.origin.Set(2, 0, 0);
  nodes[1].SetAnimatedTransform(moved, false);
  TVector3 p;
  const TVector3 rest = mesh->GetPositions()[1];
  inst.GetVertexFetch()->GetPosition(1, p);
  // The root stays at rest and the tip moves by 2, so the blend is 0.5 * 0 + 0.5 * 2 = 1 along x.
  // The position is read straight after posing; no separate skinning call is needed in between.
  EXPECT_NEAR(p.x, rest.x + 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, rest.y, 1e-5f);
  EXPECT_NEAR(p.z, rest.z, 1e-5f);
  // A vertex of the root alone does not move.
  inst.GetVertexFetch()->GetPosition(0, p);
  EXPECT_EQ(p, mesh->GetPositions()[0]);
  // Moving the root moves the tip with it: the skin follows the hierarchy.
  TTransform lifted = TTransform::Identity();
  lifted.origin.Set(0, 0, 3);
  nodes[0].SetAnimatedTransform(lifted, false);
  inst.GetVertexFetch()->GetPosition(1, p);
  // The tip keeps its offset of 2 relative to the root, so x is still 1 past rest. Both bones rise
  // by 3, and the two halves add up to the full 3 in z.
  EXPECT_NEAR(p.x, rest.x + 1.0f, 1e-5f);
  EXPECT_NEAR(p.z, rest.z + 3.0f, 1e-5f);
  // The normals of two bones with the same frame keep their direction.
  TVector3 n;
  inst.GetVertexFetch()->GetVertexNormal(1, n);
  EXPECT_NEAR(n.x, -1.0f, 1e-5f);
}

TEST(MeshInstance, IdleClipPlaysAtInitialisation) {
  MeshDescription d = Square();
  d.vClips.push_back(AnimationClip::Make("Idle", AnimationClip::kVertexFrames, AnimationClip::kLoop, 0, 1, 1.0f, 1.0f, -1));
  d.vClips.push_back(AnimationClip::Make("walk", AnimationClip::kVertexFrames, AnimationClip::kLoop, 0, 1, 1.0f, 1.0f, -1));
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  ASSERT_NE(inst.operations.GetCurrentClip(), nullptr);
  EXPECT_STREQ(inst.operations.GetCurrentClip()->GetName(), "Idle");
  // Clip names are matched without regard to case, so WALK finds the clip named walk.
  inst.PlayAnimationByName("WALK", true);
  EXPECT_STREQ(inst.operations.GetCurrentClip()->GetName(), "walk");

  auto plain = Build(Square());
  CMeshInstance still;
  Init(still, plain.get());
  // A mesh without clips accepts the call and simply goes on having no current clip.
  still.PlayAnimationByName("walk", true);
  EXPECT_EQ(still.operations.GetCurrentClip(), nullptr);
}

TEST(MeshInstance, TextureAnimationFramesStayWithinTheAttribute) {
  MeshDescription d = Square();
  d.vTextures.push_back({"second", 8, 8, 0xff00ff00u, {}});
  MeshDescription::Attribute a;
  a.iType = meshattr::kTextureAnimation;
  // Leaves 8 bytes after the frame offset, room for two 32-bit entries, while the count written
  // below claims 5. The usable count has to be limited by the size of the data, or frames 2 to 4
  // would be read past its end.
  a.vData.assign(meshattr::kTexAnimFramesAt + 8, 0);
  std::memcpy(a.vData.data(), "flicker", 7);
  const uint32_t words[] = {5, 0, 0};  // counts 5 frames, holds 2
  std::memcpy(a.vData.data() + meshattr::kTexAnimFrameCountAt, words, sizeof words);
  uint32_t frames[2] = {0, 1};
  std::memcpy(a.vData.data() + meshattr::kTexAnimFramesAt, frames, sizeof frames);
  d.vAttributes.push_back(a);
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  // The search accepts the beginning of a name and ignores case: FLICK finds flicker.
  int anim = inst.FindTextureAnimation("FLICK");
  ASSERT_EQ(anim, 0);
  EXPECT_EQ(inst.vTextureAnimations[0].GetFrameCount(), 2u);
  inst.SetTextureAnimationFrame(anim, 1, false);
  // A frame entry is a texture slot number. Frame 1 holds 1, so slot 0 of the instance now shows
  // the mesh's slot 1.
  EXPECT_EQ(inst.GetTexture(0), mesh->GetSlotTexture(1));
  EXPECT_TRUE(inst.vTextureAnimations[0].IsHandChosen());
  inst.SetTextureAnimationFrame(anim, 4, false);  // counted but not held: ignored
  EXPECT_EQ(inst.GetTexture(0), mesh->GetSlotTexture(1));
  EXPECT_EQ(inst.vTextureAnimations[0].uFrame, 1u);
}

TEST(MeshInstance, SelfLitTexturesWhitenTheirCorners) {
  auto mesh = Build(Square());
  CMeshInstance inst;
  Init(inst, mesh.get());
  const uint32_t stored = inst.GetCornerColour(0, 0);
  CTexture lit;
  std::vector<uint32_t> px(16, 0xffffffffu);
  lit.CreateFromPixels(px.data(), 4, 4, 4, 0xff0000, 0xff00, 0xff, 0xff000000u, 0, "lit", true);
  lit.uFlags |= texflag::kSelfLit;
  CTexture* original = inst.GetTexture(0);
  inst.SetTexture(0, &lit);
  EXPECT_EQ(inst.GetCornerColour(0, 0), 0xFFFFFFFFu);
  // The stored corner colours return with the old texture, so the white was not written over them
  // for good. Putting the original back also matters for lifetime: lit is declared after the
  // instance and is destroyed first.
  inst.SetTexture(0, original);
  EXPECT_EQ(inst.GetCornerColour(0, 0), stored);
}

TEST(MeshInstance, RelightRangeAndFaceTexels) {
  auto mesh = Build(Square());
  CMeshInstance inst;
  Init(inst, mesh.get());
  // The 8 exceeds the 2 that follows it, so both bounds end at 2 and the span between them is 0
  // rather than negative.
  inst.SetRelightRange(true, 8, 2, false, false);
  EXPECT_FLOAT_EQ(inst.fRelightLarge, 2.0f);
  EXPECT_FLOAT_EQ(inst.fRelightSmall, 2.0f);
  EXPECT_FLOAT_EQ(inst.fRelightSpan, 0.0f);
  inst.SetRelightRange(false, 1, 2, false, false);
  // Switching relighting off is expressed as a very long interval.
  EXPECT_FLOAT_EQ(inst.fRelightInterval, 10000000.0f);

  uint32_t* c = inst.GetCornerColours();
  c[0] = 0xFF102030u, c[1] = 0xFF405060u, c[2] = 0xFF708090u;
  // The two numbers weight the second and third corners of the face, and the first corner takes
  // the rest. (0, 0) is therefore corner 0, (1, 0) corner 1 and (0, 1) corner 2.
  struct Case {
    float a, b;
    uint32_t want;
  } cases[] = {{0, 0, 0xFF102030u}, {1, 0, 0xFF405060u}, {0, 1, 0xFF708090u}};
  for (const Case& k : cases) {
    TColor out;
    EXPECT_EQ(inst.GetFaceTexel(out, 0, k.a, k.b, false, true).GetPacked(), k.want);
  }
  TColor out;
  // White is the neutral answer: it is returned when both texture and light are left out, and also
  // for a face number beyond the mesh.
  EXPECT_EQ(inst.GetFaceTexel(out, 0, 0, 0, false, false).GetPacked(), 0xFFFFFFFFu);
  EXPECT_EQ(inst.GetFaceTexel(out, 99, 0, 0, false, true).GetPacked(), 0xFFFFFFFFu);
  // With the texture: the texel (0x808080) modulated by the light colour.
  inst.GetFaceTexel(out, 0, 0, 0, true, true);
  // Worked through for red: 128 * 16 / 256 = 8.
  EXPECT_EQ(out.r, uint8_t(0x80 * 0x10 / 256));
}

TEST(MeshInstance, PartialRenderListsFollowTheFaceGroups) {
  MeshDescription d = Square();
  d.bFaceGroups = true;
  auto mesh = Build(d);
  ASSERT_TRUE(mesh->pFaceGroups);
  {
    CMeshInstance inst;
    ASSERT_TRUE(inst.InitFromMesh(mesh.get(), true, false, false, 0, 0, nullptr, true, nullptr));
    auto& list = GetPartialRenderList();
    EXPECT_EQ(std::count(list.begin(), list.end(), &inst), 1);
    EXPECT_EQ(inst.vActiveFaceCounts.size(), mesh->pFaceGroups->uGroupCount);
    // Called twice on purpose: removing an instance that is no longer listed must do no harm.
    inst.SetPartialRender(false);
    inst.SetPartialRender(false);
    EXPECT_EQ(std::count(list.begin(), list.end(), &inst), 0);
    // Puts the instance back on the global list just before the scope ends, so the check after the
    // scope shows that destruction takes it off.
    inst.SetPartialRender(true);
  }
  EXPECT_TRUE(GetPartialRenderList().empty());
}

TEST(MeshInstance, WorldVerticesOfAMirroredScaledInstanceFaceTheSameSide) {
  auto mesh = Build(Square());
  TMatrix4 m;
  TTransform t = TTransform::Identity();
  t.rot.Set(2, 0, 0, 0, -2, 0, 0, 0, 2);  // scaled and mirrored in y
  t.origin.Set(1, 2, 3);
  t.ToMatrix4(m);
  CMeshInstance inst;
  ASSERT_TRUE(inst.InitFromMesh(mesh.get(), false, false, false, 0, 0, &m, true, nullptr));
  inst.CacheWorldVertices();
  ASSERT_NE(inst.pWorldFaceNormals, nullptr);
  // Mirroring reverses the winding of the triangles, so a normal computed from the moved corners
  // alone would point to the other side. A positive dot product with the carried mesh normal shows
  // that this has been allowed for.
  for (uint32_t f = 0; f < mesh->uFaceCount; ++f) {
    TVector3 carried;
    t.TransformVector(carried, mesh->GetFaceNormals()[f]);
    EXPECT_GT(carried.Dot(inst.pWorldFaceNormals[f]), 0.0f) << f;
  }
  // Vertex 0 is (10, 1, 1) in the mesh: 10 * 2 + 1 = 21, 1 * -2 + 2 = 0 and 1 * 2 + 3 = 5.
  EXPECT_EQ(inst.pWorldPositions[0], TVector3(21, 0, 5));
  TAabb box;
  inst.GetWorldBounds(box, false);
  // The negative y scale swaps the ends: y = 1 lands on 0 and y = -1 on 4. The bounds must be
  // sorted again after the transform or min would exceed max.
  EXPECT_EQ(box.min, TVector3(21, 0, 1));
  EXPECT_EQ(box.max, TVector3(21, 4, 5));
  // An unplaced instance reads the mesh's own arrays.
  CMeshInstance plain;
  Init(plain, mesh.get());
  // Pointers are compared, not contents. The array belongs to the mesh, so the mesh has to outlive
  // the instance.
  EXPECT_EQ(plain.pWorldPositions, mesh->GetPositions());
}

TEST(MeshInstance, FogFactorsAndTheFogBandBox) {
  auto mesh = Build(Square());
  CMeshInstance inst;
  Init(inst, mesh.get());
  CFog fog;
  inst.UpdateFogFactors(&fog);
  for (const MeshVertexCache& c : inst.vVertexCache) EXPECT_EQ(c.fFogFactor, 1.0f);
  FogSettings s;
  s.bConstantFog = false;
  // The fog band runs from z = 0 to 10. The square spans -1 to 1 and overlaps it; raised by 50 it
  // spans 49 to 51 and lies clear above.
  s.fStartElevation = 0.0f;
  s.fEndElevation = 10.0f;
  fog.SetSettings(s);
  fog.bEnabled = true;
  EXPECT_TRUE(fog.OverlapsFog(&inst));
  inst.SetLocalTransform([] {
    TTransform t = TTransform::Identity();
    t.origin.Set(0, 0, 50);
    return t;
  }(), true);
  EXPECT_FALSE(fog.OverlapsFog(&inst));
}

TEST(MeshInstance, AttributeLightsAreMadeFromACopyOfTheDescription) {
  MeshDescription d = Square();
  LightDesc desc;
  desc.iType = kLightAmbient;
  desc.uFlags = lightflag::kOn;
  desc.afColour[0] = -0.5f;
  desc.afColour[1] = 0.5f;
  desc.box = TAabb(TVector3(-1, -1, -1), TVector3(1, 1, 1));
  MeshDescription::Attribute a;
  a.iType = meshattr::kLight;
  a.transform.origin.Set(10, 0, 0);
  a.vData.resize(LightDesc::kSize);
  desc.Write(a.vData.data());
  d.vAttributes.push_back(a);
  // The first attribute was copied into the description above, so reusing the same buffer for the
  // attached variant does not alter it.
  desc.uFlags |= lightflag::kAttached;
  desc.Write(a.vData.data());
  d.vAttributes.push_back(a);
  auto mesh = Build(d);
  // Declared before the instances so that it is destroyed after them, as their destructors remove
  // lights from it.
  CLightManager lm(nullptr);
  CMeshInstance first, second;
  Init(first, mesh.get());
  Init(second, mesh.get());
  first.CreateAttributeLights(&lm, true);
  second.CreateAttributeLights(&lm, true);
  ASSERT_EQ(lm.GetEntries().size(), 2u);
  for (const LightEntry& e : lm.GetEntries()) {
    // The box minimum is -1 + 10 = 9 for both instances. Had the first instance moved the
    // description held in the shared mesh, the second would have started from 9 and reached 19.
    // The negative red is raised to 0.
    EXPECT_EQ(e.pLight->box.min.x, 9.0f);
    EXPECT_EQ(e.pLight->colour.x, 0.0f);
  }
  // Each instance has two light attributes but adds one manager entry. The light flagged as
  // attached is kept in the instance's own list, from which CollectLights gathers it.
  ASSERT_EQ(first.GetAttachedLights().size(), 1u);
  EXPECT_EQ(second.GetAttachedLights()[0].pLight->box.max.x, 11.0f);
  std::vector<CLight*> collected;
  first.CollectLights(collected);
  EXPECT_EQ(collected.size(), 1u);
  {
    CMeshInstance third;
    Init(third, mesh.get());
    third.CreateAttributeLights(&lm, false);
    EXPECT_EQ(lm.GetEntries().size(), 3u);
  }
  // A destroyed instance takes its lights out of the manager.
  EXPECT_EQ(lm.GetEntries().size(), 2u);
}

TEST(MeshInstance, SectionsAndTheirFaces) {
  MeshDescription d = Square();
  auto mesh = Build(d);
  // Three start faces bound two sections: the last entry closes the second one. It is replaced
  // before Init, ahead of the section objects being made.
  mesh->pSections->vStartFaces = {0, 1, 2};
  CMeshInstance inst;
  Init(inst, mesh.get());
  inst.CreateSectionObjects(nullptr);
  ASSERT_EQ(inst.GetSectionObjects().size(), 2u);
  EXPECT_EQ(inst.FindSectionObject(0), inst.GetSectionObjects()[0].get());
  EXPECT_EQ(inst.FindSectionObject(1), inst.GetSectionObjects()[1].get());
  EXPECT_EQ(inst.FindSectionObject(2), nullptr);
  const CMeshSection& s = *inst.GetSectionObjects()[1];
  EXPECT_NE(s.uObjectFlags & ObjectFlags::Renderable, 0u);
  // Section 1 holds a single triangle, yet its corners reach both limits in y and z. The box is
  // flat because the square lies in the plane x = 10.
  EXPECT_EQ(s.box.min, TVector3(10, -1, -1));
  EXPECT_EQ(s.box.max, TVector3(10, 1, 1));

  // A patch number beyond the section table reads nothing.
  CMeshSection patch;
  patch.Init(&inst, true, 7);
  EXPECT_EQ(patch.GetFirstFaceTexture(), nullptr);
  EXPECT_NE(patch.uObjectFlags & 0x20000000u, 0u);

  // A texture marked not to collide makes its section unrenderable.
  mesh->GetFaceTexture(0)->uFlags |= 0x400;
  CMeshSection hidden;
  hidden.Init(&inst, false, 0);
  EXPECT_EQ(hidden.uObjectFlags & ObjectFlags::Renderable, 0u);

  auto one = Build(d);
  // One start entry bounds no section, so no section objects are made.
  one->pSections->vStartFaces = {0};
  CMeshInstance single;
  Init(single, one.get());
  single.CreateSectionObjects(nullptr);
  EXPECT_TRUE(single.GetSectionObjects().empty());
}

TEST(MeshInstance, ChildMeshHangsFromTheBoneItsAttributeNames) {
  MeshDescription d = SkinnedSquare();
  MeshDescription::Attribute a;
  a.iType = 9;
  const char name[] = "tip";
  // The size of the array includes the terminating zero, so the stored name is a complete C
  // string.
  a.vData.assign(name, name + sizeof name);
  a.transform.origin.Set(0, 0, 1);
  d.vAttributes.push_back(a);
  MeshDescription part = Square("sword");
  part.vTextures.clear();
  for (auto& f : part.vFaces) f.iTexture = 0;
  d.vChildren.push_back(std::move(part));
  // The child refers to its attachment by attribute index. It is taken from the end of the list,
  // so it stays right whatever attributes SkinnedSquare already holds.
  d.vChildAttachment.push_back(uint32_t(d.vAttributes.size() - 1));
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  ASSERT_EQ(inst.GetChildren().size(), 1u);
  CMeshInstance* child = inst.GetChildren()[0].pInstance;
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetParent(), &inst.GetSkeletonNodes()[1]);
  TTransform moved = TTransform::Identity();
  moved.origin.Set(4, 0, 0);
  inst.GetSkeletonNodes()[1].SetAnimatedTransform(moved, false);
  // The attribute's own offset (0, 0, 1) is applied in the bone's frame, so moving the bone by 4
  // in x gives (4, 0, 1).
  EXPECT_EQ(child->GetWorldTransform().origin, TVector3(4, 0, 1));
}
