/*
 * Chooses a subdivision level for each patch from the camera, turns the levels into segment counts
 * for the four sides and triangulates a patch from those counts. Update picks between one view
 * measure for the whole object and a measure per patch; SetLevels stores the levels, and
 * UpdateSideSegments must run after it because a side also depends on the neighbour's level.
 * BuildPatchTriangles serves both to count and, when given buffers, to write indices and
 * parameters. The remaining functions compute world bounds, test textures for transparency, tie
 * the state to its mesh instance and find the patch object that holds a face.
 */
#include "scene/patch/PatchLOD.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshSection.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureBitmap.h"
#include "scene/texture/TextureFlags.h"

namespace {
// Scales a stored bend so that 256 becomes pi; 64 gives about 0.785.
constexpr float kBendUnit = 3.14159265f / 256.0f;

// The length estimate every level-of-detail measure uses.
float Metric(const TVector3& d) { return ApproxVectorLength(d); }

// 2^e with the exponent held to 0 .. 4: a neighbour's offset larger than
// its level would otherwise ask for a fraction of a segment.
uint8_t Segments(int e) { return uint8_t(1u << std::clamp(e, 0, int(PatchLODState::kMaxLevel))); }

float BendOf(const PatchRecord& p) { return float(std::max(p.auBend[0], p.auBend[1])) * kBendUnit; }
}  // namespace

// ---------------------------------------------------------------- state

void PatchLODState::Init(const PatchMeshData* patches, CMeshInstance* instance, bool faceLevel) {
  pInstance = instance;
  pPatches = patches;
  const size_t n = patches ? patches->vPatches.size() : 0;
  PatchLODRecord start;
  start.uLevel = 3;
  vRecords.assign(n, start);
  // Must follow the assignment of the start level and precede the copy below, so that the
  // face-level records also begin with valid sides and counts.
  UpdateSideSegments();
  if (faceLevel) {
    vFaceLevelRecords = vRecords;
    vCacheSlots.assign(n, kNoCacheSlot);
  }
}

// Each extra level halves the estimated error until it is at most 0.1 or the top level is reached.
// A close-up value of 0.5 goes 0.25, 0.125, 0.0625 and ends at level 3. The object-level case
// starts at 3, so a distant object gets level 3 or 4 even where a patch is flat.
void PatchLODState::SetLevels(bool objectLevel, float scale, float u, const TVector3& localCamera,
                              float tanHalfFov) {
  for (size_t n = 0; n < vRecords.size(); ++n) {
    const PatchRecord& p = pPatches->vPatches[n];
    const TVector3& c00 = pPatches->GetControlVertex(uint32_t(n), 0, 0).position;
    // The distance between opposite corners stands for the patch's size.
    const float s = Metric(c00 - pPatches->GetControlVertex(uint32_t(n), 3, 3).position);
    const float b = BendOf(p);
    float value;
    uint32_t level;
    if (objectLevel) {
      level = 3;
      value = scale * b * s * u;
    } else {
      level = 0;
      // The distance is held to at least 32, so a camera close to the corner does not drive the
      // value up without bound.
      const float e = std::max(Metric(c00 - localCamera), 32.0f);
      const float k = tanHalfFov * e > 0.0f ? 1.0f / (tanHalfFov * e) : FLT_MAX;
      value = scale * b * k * s;
    }
    // The level cap also ends the loop when the value has overflowed to infinity, which halving
    // would never reduce.
    while (value > 0.1f && level < kMaxLevel) {
      value *= 0.5f;
      ++level;
    }
    vRecords[n].uLevel = uint16_t(level);
  }
}

void PatchLODState::Update(const CameraView& camera) {
  if (!pInstance || !pPatches || !pInstance->pMesh || vRecords.empty()) return;
  const TVector3& c = camera.view.origin;
  const float t = std::tan(camera.fov * 0.5f);
  const TTransform& world = pInstance->GetWorldTransform();
  const float d = Metric(world.origin - c);
  const float r = pInstance->pMesh->fRadius;
  const float scale = pInstance->GetWorldScale();
  // From three radii away the whole object shares one view factor; nearer than that, distances
  // differ too much between patches and each is measured from the camera.
  if (d >= 3.0f * r) {
    const float denominator = (d - r) * t;
    // Written as a negated test so that NaN is caught along with zero and negative values; the
    // levels then stay as they were.
    if (!(denominator > 0.0f)) return;
    const float u = 1.0f / denominator;
    // Small changes in apparent size are ignored. With r = 10 and t = 1, d = 50 gives 0.25 and d =
    // 70 gives about 0.167, which keeps the levels, while d = 110 gives 0.1 and recomputes them.
    if (std::fabs(r * u - fLastObjectValue) <= 0.1f) return;
    DebugPrintf("Patch Updating Object-Level LOD: CamFOV = %f\n", double(camera.fov));
    fLastObjectValue = r * u;
    // The next close-up view recomputes whatever the camera did meanwhile.
    vLastCamera.Set(1e30f, 1e30f, 1e30f);
    DebugPrintf("Patch Updating Mesh-Level LOD\n");
    SetLevels(true, scale, u, TVector3(0, 0, 0), t);
  } else {
    // The limit is a squared distance: the camera has to move more than 32 units from where the
    // last close-up pass ran.
    if ((c - vLastCamera).LengthSquared() <= 1024.0f) return;
    DebugPrintf("Patch Updating Face-Level LOD: CamFOV = %f\n", double(camera.fov));
    vLastCamera = c;
    // A negative value differs from any object-level measure by more than 0.1, so the next distant
    // view recomputes.
    fLastObjectValue = -1.0f;
    TVector3 local;
    // Control positions are in mesh space, so the camera is brought there before distances are
    // taken.
    world.InverseTransformPoint(local, c);
    SetLevels(false, scale, 0.0f, local, t);
  }
  UpdateSideSegments();
}

void PatchLODState::UpdateSideSegments() {
  if (!pPatches) return;
  for (size_t n = 0; n < vRecords.size(); ++n) {
    const PatchRecord& p = pPatches->vPatches[n];
    PatchLODRecord& rec = vRecords[n];
    const int L = rec.uLevel;
    for (int j = 0; j < 4; ++j) {
      const uint16_t nb = p.auNeighbour[j];
      const int o = p.auLevelOffset[j];
      if (nb == PatchMeshData::kBorder) {
        rec.auSides[j] = Segments(L);
      } else if (nb == PatchMeshData::kSpecialEdge) {
        // The stored offset acts as a minimum level for this side.
        rec.auSides[j] = Segments(std::max(L, o));
      } else if (nb >= vRecords.size()) {
        // An index past the records is treated like a border, and has to be caught before the
        // cases below index vRecords with it.
        rec.auSides[j] = Segments(L);
      } else if (o > 0) {
        // Two bits per side name the neighbour's matching side. The neighbour's level there is
        // found with the same maximum as for a special edge, then reduced by o: level 4 with o = 1
        // gives 8 segments, half of the neighbour's 16.
        const int side = (p.uSharedSides >> (2 * j)) & 3;
        const int other = std::max<int>(vRecords[nb].uLevel, pPatches->vPatches[nb].auLevelOffset[side]);
        rec.auSides[j] = Segments(other - o);
      } else {
        // The average is symmetric, so two patches that both take this branch across an edge get
        // equal counts and their vertices meet. Levels 2 and 3 give 5 / 2 = 2, hence 4 segments on
        // both.
        rec.auSides[j] = Segments((vRecords[nb].uLevel + L) / 2);
      }
    }
    // Without buffers this just refreshes the vertex and triangle counts for the new sides.
    BuildPatchTriangles(rec, nullptr, 0, nullptr, 0);
  }
}

// ---------------------------------------------------------------- triangulation

namespace {
// Numbers vertices in the order they are emitted and writes to whichever buffers are present.
// Strides are in bytes, and memcpy is used so that the records need no particular alignment.
struct CTriangleSink {
  uint8_t* pIndex;
  size_t uIndexStride;
  uint8_t* pParam;
  size_t uParamStride;
  uint32_t uVertices = 0, uTriangles = 0;

  uint32_t Vertex(float u, float v) {
    if (pParam) {
      float uv[2] = {u, v};
      std::memcpy(pParam + uParamStride * uVertices, uv, sizeof uv);
    }
    return uVertices++;
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    if (pIndex) {
      uint16_t t[3] = {uint16_t(a), uint16_t(b), uint16_t(c)};
      std::memcpy(pIndex + uIndexStride * uTriangles, t, sizeof t);
    }
    ++uTriangles;
  }
};

// A strip between a border sequence and the interior row or column next to
// it: border[k] at parameter bp0 + k × bstep, interior[k] at ip0 + k × istep.
void Zip(CTriangleSink& out, const uint32_t* border, int borderCount, float borderStep, const uint32_t* interior,
         int interiorCount, float interiorStep, bool interiorFirst) {
  // Each step advances the sequence that gives the shorter cross edge, measured by parameter, and
  // emits one triangle, so a strip has borderCount + interiorCount - 2 of them. The interior
  // starts one step in because its first point is not on the patch's edge.
  int b = 0, i = 0;
  float bp = 0.0f, ip = interiorStep;
  while (b < borderCount - 1 || i < interiorCount - 1) {
    // FLT_MAX rules out a sequence that is used up, so the other one finishes the strip.
    const float advanceBorder = b < borderCount - 1 ? std::fabs(bp + borderStep - ip) : FLT_MAX;
    const float advanceInterior = i < interiorCount - 1 ? std::fabs(ip + interiorStep - bp) : FLT_MAX;
    uint32_t next;
    const uint32_t curB = border[b], curI = interior[i];
    if (advanceBorder < advanceInterior) {
      next = border[++b];
      bp += borderStep;
    } else {
      next = interior[++i];
      ip += interiorStep;
    }
    // Strips on opposite sides are mirror images, so the flag swaps two corners to keep the same
    // winding.
    if (interiorFirst)
      out.Triangle(curI, curB, next);
    else
      out.Triangle(curB, curI, next);
  }
}

// Corners in order round the patch: side j joins corner j and corner (j + 1) % 4, giving 0 bottom,
// 1 right, 2 top, 3 left.
constexpr float kCorner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

void WalkPoint(float out[2], int from, int to, uint32_t k, uint32_t n) {
  if (k >= n) {
    out[0] = kCorner[to][0], out[1] = kCorner[to][1];
    return;
  }
  const float t = float(k) / float(n);
  out[0] = kCorner[from][0] + (kCorner[to][0] - kCorner[from][0]) * t;
  out[1] = kCorner[from][1] + (kCorner[to][1] - kCorner[from][1]) * t;
}

// Handles patches too narrow for interior vertices: one side has 1 segment and the opposite side i
// has 1 or 2. The two long sides, P and Q, are walked from side i towards the single-segment side
// and stitched together. Side Q is walked against its corner order so that both advance in the
// same direction.
bool Thin(CTriangleSink& out, const uint32_t s[4]) {
  int j = 0;
  while (j < 4 && !(s[j] < 2 && s[(j + 2) % 4] < 3)) ++j;
  if (j == 4) return false;
  const int i = (j + 2) % 4, P = (i + 1) % 4, Q = (i + 3) % 4;
  const int pFrom = (i + 1) % 4, pTo = (i + 2) % 4, qFrom = i, qTo = (i + 3) % 4;
  const uint32_t sP = s[P], sQ = s[Q];
  const float g = 1.0f / float(sP), f = 1.0f / float(sQ);
  uint32_t curP, curQ, p = 0, q = 0;
  float pt[2];
  // With two segments on side i, its midpoint takes part in three opening triangles that use the
  // first step of P and Q, so the walk continues from 1 on both.
  if (s[i] == 2) {
    uint32_t v0 = out.Vertex(kCorner[i][0], kCorner[i][1]);
    uint32_t v1 = out.Vertex(0.5f * (kCorner[i][0] + kCorner[(i + 1) % 4][0]),
                             0.5f * (kCorner[i][1] + kCorner[(i + 1) % 4][1]));
    uint32_t v2 = out.Vertex(kCorner[(i + 1) % 4][0], kCorner[(i + 1) % 4][1]);
    WalkPoint(pt, qFrom, qTo, 1, sQ);
    uint32_t v3 = out.Vertex(pt[0], pt[1]);
    WalkPoint(pt, pFrom, pTo, 1, sP);
    uint32_t v4 = out.Vertex(pt[0], pt[1]);
    out.Triangle(v0, v1, v3);
    out.Triangle(v1, v2, v4);
    out.Triangle(v1, v4, v3);
    curQ = v3, curP = v4, p = q = 1;
  } else {
    curQ = out.Vertex(kCorner[i][0], kCorner[i][1]);
    curP = out.Vertex(kCorner[(i + 1) % 4][0], kCorner[(i + 1) % 4][1]);
  }
  // Each pass adds one vertex and one triangle, preferring the shorter cross edge. With sP = 4 and
  // sQ = 2 the order is P, Q, P, P, Q, P. The last branch is reached when Q is finished, and the
  // loop condition then guarantees that P is not.
  while (!(p >= sP && q >= sQ)) {
    const float first = std::fabs(float(p + 1) * g - float(q) * f);
    const float second = std::fabs(float(q + 1) * f - float(p) * g);
    const uint32_t oldQ = curQ, oldP = curP;
    uint32_t fresh;
    if (first < second && p < sP) {
      WalkPoint(pt, pFrom, pTo, ++p, sP);
      fresh = curP = out.Vertex(pt[0], pt[1]);
    } else if (q < sQ) {
      WalkPoint(pt, qFrom, qTo, ++q, sQ);
      fresh = curQ = out.Vertex(pt[0], pt[1]);
    } else {
      WalkPoint(pt, pFrom, pTo, ++p, sP);
      fresh = curP = out.Vertex(pt[0], pt[1]);
    }
    out.Triangle(oldQ, oldP, fresh);
  }
  return true;
}
}  // namespace

bool PatchLODState::BuildPatchTriangles(PatchLODRecord& rec, void* indexOut, size_t indexStride, void* paramOut,
                                        size_t paramStride) const {
  const uint32_t s[4] = {rec.auSides[0], rec.auSides[1], rec.auSides[2], rec.auSides[3]};
  // The local arrays are sized for kMaxSide, and a zero count would lead to a division by zero.
  for (uint32_t k : s)
    if (k == 0 || k > kMaxSide) {
      rec.uVertexCount = rec.uTriangleCount = 0;
      return false;
    }
  // The interior grid takes the average of opposite sides, less one, so sides of 4 and 2 give two
  // interior columns.
  const int nc = int((s[2] + s[0]) / 2) - 1, nr = int((s[3] + s[1]) / 2) - 1;
  const uint32_t sum = s[0] + s[1] + s[2] + s[3];
  // These totals must match what the code below emits. Four sides of 4 give a 3 × 3 interior, so
  // 16 + 9 = 25 vertices and 16 + 18 - 2 = 32 triangles.
  if (nc > 0 && nr > 0) {
    rec.uVertexCount = uint16_t(sum + uint32_t(nc * nr));
    rec.uTriangleCount = uint16_t(sum + 2u * uint32_t(nc * nr) - 2u);
  } else {
    rec.uVertexCount = uint16_t(sum);
    rec.uTriangleCount = uint16_t(sum - 2);
  }
  if (!indexOut && !paramOut) return true;

  CTriangleSink out{static_cast<uint8_t*>(indexOut), indexStride, static_cast<uint8_t*>(paramOut), paramStride};
  // Here one pair of opposite sides adds up to at most 3, which is the condition Thin searches
  // for.
  if (nc <= 0 || nr <= 0) return Thin(out, s);

  // Vertex numbers of the border sequences and the interior grid.
  uint32_t bottom[kMaxSide + 1], top[kMaxSide + 1], left[kMaxSide + 1], right[kMaxSide + 1];
  uint32_t grid[(kMaxSide - 1) * (kMaxSide - 1)];
  for (uint32_t i = 0; i < s[0]; ++i) bottom[i] = out.Vertex(float(i) / float(s[0]), 0.0f);
  bottom[s[0]] = out.Vertex(1.0f, 0.0f);
  for (int k = 1; k <= nr; ++k)
    for (int i = 1; i <= nc; ++i)
      grid[(k - 1) * nc + (i - 1)] = out.Vertex(float(i) / float(nc + 1), float(k) / float(nr + 1));
  for (uint32_t i = 0; i < s[2]; ++i) top[i] = out.Vertex(float(i) / float(s[2]), 1.0f);
  top[s[2]] = out.Vertex(1.0f, 1.0f);
  // The left and right sequences reuse the corner vertices of the bottom and top rows; new ones
  // would break the vertex count above.
  left[0] = bottom[0];
  for (uint32_t i = 1; i < s[3]; ++i) left[i] = out.Vertex(0.0f, float(i) / float(s[3]));
  left[s[3]] = top[0];
  right[0] = bottom[s[0]];
  for (uint32_t i = 1; i < s[1]; ++i) right[i] = out.Vertex(1.0f, float(i) / float(s[1]));
  right[s[1]] = top[s[2]];

  // Interior cells are split into two triangles each; a single row or column has no cells, and the
  // strips below cover the patch.
  for (int k = 0; k + 1 < nr; ++k)
    for (int i = 0; i + 1 < nc; ++i) {
      const uint32_t a = grid[k * nc + i], above = grid[(k + 1) * nc + i];
      out.Triangle(a, above + 1, above);
      out.Triangle(above + 1, a, a + 1);
    }

  // Zip needs contiguous sequences, so the outer rows and columns of the grid are gathered first.
  // With one interior row, firstRow and lastRow are the same vertices.
  uint32_t firstRow[kMaxSide], lastRow[kMaxSide], firstColumn[kMaxSide], lastColumn[kMaxSide];
  for (int i = 0; i < nc; ++i) firstRow[i] = grid[i], lastRow[i] = grid[(nr - 1) * nc + i];
  for (int k = 0; k < nr; ++k) firstColumn[k] = grid[k * nc], lastColumn[k] = grid[k * nc + nc - 1];
  const float colStep = 1.0f / float(nc + 1), rowStep = 1.0f / float(nr + 1);
  Zip(out, bottom, int(s[0]) + 1, 1.0f / float(s[0]), firstRow, nc, colStep, true);
  Zip(out, top, int(s[2]) + 1, 1.0f / float(s[2]), lastRow, nc, colStep, false);
  Zip(out, left, int(s[3]) + 1, 1.0f / float(s[3]), firstColumn, nr, rowStep, false);
  Zip(out, right, int(s[1]) + 1, 1.0f / float(s[1]), lastColumn, nr, rowStep, true);
  return true;
}

// ---------------------------------------------------------------- bounds and textures

TAabb PatchLODState::GetPatchBounds(uint32_t patch) const {
  if (!pPatches || !pInstance || patch >= pPatches->vPatches.size()) return TAabb(TVector3(0, 0, 0), TVector3(0, 0, 0));
  const TTransform& w = pInstance->GetWorldTransform();
  TVector3 q;
  w.TransformPoint(q, pPatches->GetControlVertex(patch, 0, 0).position);
  // The box starts at a real point so that it does not take in the world origin. A Bezier patch
  // lies within the hull of its control points, so the box encloses the surface but may be larger
  // than it.
  TAabb box(q, q);
  for (uint32_t j = 0; j < 4; ++j)
    for (uint32_t i = 0; i < 4; ++i) box.AddPoint(w.TransformPoint(q, pPatches->GetControlVertex(patch, i, j).position));
  return box;
}

TAabb PatchLODState::GetWorldBounds() const {
  // The empty check is needed because the first control vertex seeds the box.
  if (!pPatches || !pInstance || pPatches->vControl.empty()) return TAabb(TVector3(0, 0, 0), TVector3(0, 0, 0));
  const TTransform& w = pInstance->GetWorldTransform();
  TVector3 q;
  w.TransformPoint(q, pPatches->vControl[0].position);
  TAabb box(q, q);
  for (const PatchControlVertex& c : pPatches->vControl) box.AddPoint(w.TransformPoint(q, c.position));
  return box;
}

bool PatchLODState::HasAlphaLayer(uint32_t textureEntry) const {
  if (!pPatches || !pInstance || !pInstance->pMesh || textureEntry >= pPatches->vTextureEntries.size()) return false;
  // Textures are looked up through the top mesh, which owns the slots.
  const ShadedMesh* top = pInstance->pMesh->GetTop();
  for (uint16_t slot : pPatches->vTextureEntries[textureEntry].auSlots) {
    if (slot >= top->uFaceTextureCount) continue;
    CTexture* t = top->GetFaceTexture(slot);
    if (!t) continue;
    TextureBitmap* b = t->GetBitmap();
    // A texture without pixels is loaded before its flags are tested, so this query can cause a
    // load.
    if (!b || !b->HasPixels()) t->Load(nullptr, true);
    if (t->uFlags & texflag::kTransparency) return true;
  }
  return false;
}

// ---------------------------------------------------------------- the instance's side

PatchLODState* CreatePatchLODState(CMeshInstance* instance, float, int) {
  // Gives null for a mesh without patch data. The state keeps plain pointers to the instance and
  // the patch data, so it must not be used after either is gone; the caller owns it.
  if (!instance || !instance->pMesh || !instance->pMesh->pPatch) return nullptr;
  auto* state = new PatchLODState;
  state->Init(instance->pMesh->pPatch.get(), instance, true);
  return state;
}

void UpdatePatchLOD(CMeshInstance* instance, CRenderManager* rm) {
  if (instance && rm && instance->pPatchState) instance->pPatchState->Update(rm->GetCamera());
}

void ReleasePatchLODState(CMeshInstance* instance) {
  if (!instance) return;
  delete instance->pPatchState;
  // Clearing the pointer makes a second release do nothing and keeps UpdatePatchLOD away from the
  // deleted state.
  instance->pPatchState = nullptr;
}

CMeshSection* CMeshInstance::FindPatchForFace(uint32_t face) const {
  const PatchMeshData* data = pMesh ? pMesh->pPatch.get() : nullptr;
  if (!data) return nullptr;
  auto range = [data](const CMeshSection* s, uint32_t& first, uint32_t& end) {
    if (s->iIndex < 0 || size_t(s->iIndex) >= data->vSections.size()) return false;
    first = data->vSections[size_t(s->iIndex)].uFirstFace;
    end = data->vSections[size_t(s->iIndex)].uEndFace;
    return true;
  };
  // The patch objects follow the sections' face order.
  size_t lo = 0, hi = vPatchObjects.size();
  // Binary search over half-open face ranges. With [0, 10), [10, 25) and [25, 30), face 25 is not
  // below the end of the middle range, so the search moves right and finds the third.
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    uint32_t first = 0, end = 0;
    // An object without a valid section has no range to steer by, so the search gives up.
    if (!range(vPatchObjects[mid].get(), first, end)) return nullptr;
    if (face < first)
      hi = mid;
    else if (face >= end)
      lo = mid + 1;
    else
      return vPatchObjects[mid].get();
  }
  return nullptr;
}
