/*
 * Checks patch level of detail in layers: triangle lists built from given side counts, side counts
 * worked out from levels, and levels that Update chooses from a camera. TwoPatches supplies one
 * small terrain, which CPatchFixture wraps in a mesh and an instance for the camera-driven tests.
 * The state reads the patch data in place, so tests edit that data between calls and then look at
 * the records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/ByteStream.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/patch/PatchLOD.h"

namespace {
// Two patches side by side over a 7 × 4 grid of control vertices spanning
// size × size/2 in the plane z = 0 (bumped by bend at the inner points).
std::unique_ptr<PatchMeshData> TwoPatches(float size, uint8_t bend0, uint8_t bend1) {
  auto p = std::make_unique<PatchMeshData>();
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 7; ++i)
      p->vControl.push_back({TVector3(size * i / 6.0f, size * j / 6.0f, 0.0f), i / 6.0f, j / 3.0f});
  // Patch 0 takes grid columns 0 to 3 and patch 1 columns 3 to 6, so their common edge is the same
  // four points. The row length of 7 is the width of the whole grid.
  PatchRecord a, b;
  a.uFirst = 0, b.uFirst = 3;
  a.uRowLength = b.uRowLength = 7;
  a.auNeighbour[1] = 1, b.auNeighbour[3] = 0;
  // Two bits per side hold the number of the neighbour's matching side: 3 << 2 fills bits 2 and 3
  // for side 1, and 1 << 6 fills bits 6 and 7 for side 3.
  a.uSharedSides = 3 << 2;  // side 1 touches the neighbour's side 3
  b.uSharedSides = 1 << 6;
  a.auBend[0] = bend0, b.auBend[1] = bend1;
  p->vPatches = {a, b};
  return p;
}

struct CPatchFixture {
  // Declared before inst, so it is destroyed after the instance that was given its raw pointer.
  std::unique_ptr<ShadedMesh> mesh = std::make_unique<ShadedMesh>();
  CMeshInstance inst;
  explicit CPatchFixture(uint8_t bend0 = 64, uint8_t bend1 = 0, float size = 60.0f) {
    MeshDescription d;
    d.sName = "terrain";
    d.AddVertex(0, 0, 0), d.AddVertex(1, 0, 0), d.AddVertex(0, 1, 0);
    d.AddFace(0, 1, 2, -1, 0, 0, 0);
    d.AddUv(0, 0);
    d.pPatch = TwoPatches(size, bend0, bend1);
    EXPECT_TRUE(BuildMesh(d, *mesh));
    mesh->fRadius = 40.0f;
    EXPECT_TRUE(inst.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, false, nullptr));
  }
  PatchLODState& State() { return *inst.pPatchState; }
};

CameraView At(float x, float y, float z) {
  CameraView c;
  c.view.origin.Set(x, y, z);
  c.SetFov(1.5707964f);
  return c;
}

// Half the cross product of two edges, positive for counter-clockwise uvs. The corners (1,1),
// (0,1), (1,0) give 0.5 · ((−1)(−1) − 0 · 0) = 0.5.
float SignedArea(const float* uv, const uint16_t* t) {
  const float* a = uv + 2 * t[0];
  const float* b = uv + 2 * t[1];
  const float* c = uv + 2 * t[2];
  return 0.5f * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
}
}  // namespace

// Runs 5^4 = 625 mixes of 1, 2, 4, 8 and 16 segments. Positive areas rule out flipped triangles,
// and a hole or an overlap would move their sum away from the unit square's 1.
TEST(PatchTriangulationTest, EverySideCombinationTilesTheSquareWithOneWinding) {
  PatchLODState state;
  std::vector<uint16_t> idx(3 * PatchLODState::kMaxTriangles);
  std::vector<float> uv(2 * PatchLODState::kMaxVertices);
  for (int s0 = 0; s0 <= 4; ++s0)
    for (int s1 = 0; s1 <= 4; ++s1)
      for (int s2 = 0; s2 <= 4; ++s2)
        for (int s3 = 0; s3 <= 4; ++s3) {
          PatchLODRecord r;
          r.auSides[0] = uint8_t(1 << s0), r.auSides[1] = uint8_t(1 << s1);
          r.auSides[2] = uint8_t(1 << s2), r.auSides[3] = uint8_t(1 << s3);
          ASSERT_TRUE(state.BuildPatchTriangles(r, idx.data(), 6, uv.data(), 8));
          PatchLODRecord counted = r;
          state.BuildPatchTriangles(counted, nullptr, 0, nullptr, 0);
          EXPECT_EQ(counted.uVertexCount, r.uVertexCount);
          float total = 0.0f;
          for (int t = 0; t < r.uTriangleCount; ++t) {
            for (int k = 0; k < 3; ++k) ASSERT_LT(idx[3 * t + k], r.uVertexCount);
            float a = SignedArea(uv.data(), &idx[3 * t]);
            EXPECT_GT(a, 0.0f) << int(r.auSides[0]) << int(r.auSides[1]) << int(r.auSides[2]) << int(r.auSides[3])
                               << " triangle " << t;
            total += a;
          }
          EXPECT_NEAR(total, 1.0f, 1e-4f);
        }
}

TEST(PatchTriangulationTest, SmallestPatchesAndRefusedSides) {
  PatchLODState state;
  uint16_t idx[3 * PatchLODState::kMaxTriangles];
  float uv[2 * PatchLODState::kMaxVertices];
  PatchLODRecord ones;
  ASSERT_TRUE(state.BuildPatchTriangles(ones, idx, 6, uv, 8));
  const float expectUv[8] = {1, 1, 0, 1, 1, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(uv[i], expectUv[i]);
  const uint16_t expectIdx[6] = {0, 1, 2, 2, 1, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(idx[i], expectIdx[i]);

  PatchLODRecord twos;
  for (uint8_t& s : twos.auSides) s = 2;
  // Null buffers ask for the counts alone. Two segments a side make 3 × 3 = 9 vertices and 2 · 2 ·
  // 2 = 8 triangles.
  state.BuildPatchTriangles(twos, nullptr, 0, nullptr, 0);
  EXPECT_EQ(twos.uVertexCount, 9);
  EXPECT_EQ(twos.uTriangleCount, 8);

  // Zero segments and counts above 16 are refused; one bad side is enough, and the record ends
  // with zero counts.
  for (uint8_t bad : {uint8_t(0), uint8_t(17), uint8_t(255)}) {
    PatchLODRecord r;
    r.auSides[2] = bad;
    EXPECT_FALSE(state.BuildPatchTriangles(r, idx, 6, uv, 8));
    EXPECT_EQ(r.uVertexCount, 0);
    EXPECT_EQ(r.uTriangleCount, 0);
  }
}

TEST(PatchLODTest, NeighboursAgreeAndLargeOffsetsNeverGoBelowOneSegment) {
  auto data = TwoPatches(60, 0, 0);
  PatchLODState state;
  state.Init(data.get(), nullptr, true);
  EXPECT_EQ(state.vRecords[0].uLevel, 3);
  EXPECT_EQ(state.vCacheSlots, std::vector<uint16_t>(2, PatchLODState::kNoCacheSlot));
  state.vRecords[0].uLevel = 2;
  state.vRecords[1].uLevel = 3;
  // A shared side uses half the sum of both levels, rounded down: (2 + 3) / 2 = 2 gives 2^2 = 4
  // from either patch. Unequal counts would open cracks along the edge.
  state.UpdateSideSegments();
  EXPECT_EQ(state.vRecords[0].auSides[1], 4);
  EXPECT_EQ(state.vRecords[1].auSides[3], 4);
  EXPECT_EQ(state.vRecords[0].auSides[0], 4);  // border: 2^level
  EXPECT_EQ(state.vRecords[1].auSides[0], 8);

  // An offset above the neighbour's level would ask for 2^-3 segments.
  data->vPatches[0].auLevelOffset[1] = 4;
  state.vRecords[1].uLevel = 1;
  state.UpdateSideSegments();
  EXPECT_EQ(state.vRecords[0].auSides[1], 1);
  // A special edge with offset 4 gets 16 segments, where the patch's own level of 2 would give a
  // plain border 4.
  data->vPatches[0].auNeighbour[2] = PatchMeshData::kSpecialEdge;
  data->vPatches[0].auLevelOffset[2] = 4;
  state.UpdateSideSegments();
  EXPECT_EQ(state.vRecords[0].auSides[2], 16);
}

TEST(PatchLODTest, ObjectAndFaceLevelsFollowTheCamera) {
  CPatchFixture f(64, 0);
  PatchLODState& s = f.State();
  // Far away: object level; the flat patch keeps 3, the bent one rises.
  f.inst.pPatchState->Update(At(-2000, 0, 0));
  EXPECT_EQ(s.vRecords[1].uLevel, 3);
  const uint16_t farLevel = s.vRecords[0].uLevel;
  EXPECT_GE(farLevel, 3);

  // Close: face level; the flat patch drops to 0, the bent one is finer
  // than far away.
  f.inst.pPatchState->Update(At(10, 10, 5));
  EXPECT_EQ(s.vRecords[1].uLevel, 0);
  EXPECT_EQ(s.vRecords[0].uLevel, 4);
  EXPECT_EQ(s.vRecords[0].auSides[1], 4);  // shared side: 2^((4 + 0) / 2)

  // Moving 30 units changes nothing; bending the patch away shows it.
  f.mesh->pPatch->vPatches[0].auBend[0] = 0;
  f.inst.pPatchState->Update(At(40, 10, 5));
  EXPECT_EQ(s.vRecords[0].uLevel, 4);
  f.inst.pPatchState->Update(At(80, 10, 5));
  EXPECT_EQ(s.vRecords[0].uLevel, 0);

  // Back far away the object rule recomputes at once, even at the same
  // distance as before.
  f.mesh->pPatch->vPatches[0].auBend[0] = 64;
  f.inst.pPatchState->Update(At(-2000, 0, 0));
  EXPECT_EQ(s.vRecords[0].uLevel, farLevel);
  EXPECT_EQ(s.vRecords[1].uLevel, 3);
}

TEST(PatchLODTest, CameraOnThePatchIsClampedAndBoundsCoverTheControlGrid) {
  CPatchFixture f(255, 255, 6.0f);
  f.mesh->fRadius = 4.0f;
  f.inst.pPatchState->Update(At(0, 0, 0));
  // e is held at 32: a small patch under the camera is not cut finer than
  // one 32 units away.
  EXPECT_LT(f.State().vRecords[0].uLevel, 4);
  TAabb b = f.State().GetWorldBounds();
  EXPECT_EQ(b.max.x, 6.0f);
  EXPECT_EQ(b.max.y, 3.0f);
  TAabb p1 = f.State().GetPatchBounds(1);
  EXPECT_EQ(p1.min.x, 3.0f);
}

TEST(PatchLODTest, PointsOnThePatch) {
  auto data = TwoPatches(60, 0, 0);
  const TVector3 corner = data->GetControlVertex(0, 0, 3).position;
  // A patch corner is a control vertex itself, so it is compared exactly. The middle of patch 1
  // lies halfway along x 30 to 60 and y 0 to 30, hence (45, 15).
  EXPECT_EQ(data->EvaluatePoint(0, 0.0f, 1.0f), corner);
  TVector3 mid = data->EvaluatePoint(1, 0.5f, 0.5f);
  EXPECT_NEAR(mid.x, 45.0f, 1e-3f);
  EXPECT_NEAR(mid.y, 15.0f, 1e-3f);
  data->vPatches[1].uFlags = 1;
  EXPECT_EQ(data->EvaluatePoint(1, 0.5f, 0.5f), TVector3(0, 0, 0));
}

TEST(PatchBlockTest, SideOffsetsAboveFourAreRefused) {
  auto data = TwoPatches(60, 0, 0);
  for (uint8_t offset : {uint8_t(4), uint8_t(5)}) {
    data->vPatches[1].auLevelOffset[0] = offset;
    CByteWriter w;
    data->Write(w);
    // The limit is enforced on reading. The reader points into w's buffer, so w has to outlive it.
    CByteReader r(w.Buffer().data(), w.Size());
    PatchMeshData back;
    EXPECT_EQ(back.Read(r, 0), offset <= 4);
  }
}
