/*
 * Turns world-space geometry into screen vertices and hands them to the current rasterizer, either
 * at once or sorted by depth. BeginScene picks the rasterizer, has SetCamera derive the projection
 * values and empties the lists; drawing follows, then EndScene. Geometry passes through view
 * vertices, where clipping works, into the immediate batch, which FlushImmediate draws and
 * DeferImmediateTriangles moves to the deferred list. FlushSortedPrimitives draws that list
 * farthest first by aiming the same batch at each stored primitive, so the batch's base pointers
 * must return to the manager's own storage afterwards.
 */
#include "scene/render/RenderManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/DebugLog.h"
#include "core/math/Checked.h"
#include "scene/instance/MeshInstance.h"
#include "scene/render/Fog.h"

namespace {
// Two triangles, 0-2-1 and 1-2-3, share the edge between corners 1 and 2 and wind the same way, so
// the four corners must be stored row by row, not around the rim.
const uint16_t kQuadTable[6] = {0, 2, 1, 1, 2, 3};
const uint16_t kTriangleTable[3] = {0, 1, 2};

// Never shrinks, and at least doubles when it grows, so adding one element at a time stays cheap:
// with 256 elements and 257 needed, the new size is 513. Growth may move the storage, which makes
// pointers and references into it invalid.
template <typename T>
void GrowTo(std::vector<T>& v, size_t needed) {
  if (needed > v.size()) v.resize(std::max(needed, 2 * v.size() + 1));
}
}  // namespace

RenderGlobals& GetRenderGlobals() {
  // Built on the first call, so it does not depend on the order in which other statics are
  // initialised.
  static RenderGlobals globals;
  return globals;
}

// Assigns defaults into the same object, so references obtained earlier stay valid.
void ResetRenderGlobals() { GetRenderGlobals() = RenderGlobals(); }

// The step is truncated towards zero, so results lean to the start colour: halfway from 10 to 13
// gives 11, and halfway from 13 to 10 gives 12. A factor outside 0 to 1 is allowed, since each
// channel is clamped to a byte.
TColor LerpColorTowards(const TColor& from, const TColor& to, float t) {
  auto mix = [t](uint8_t a, uint8_t b) {
    // A factor that is not a number (a clip of a degenerate edge) keeps the
    // start colour.
    const int v = SaturatingCast<int>(static_cast<float>(a) + std::trunc(static_cast<float>(b - a) * t), a);
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
  };
  return TColor(mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a));
}

uint32_t LerpColorWord(uint32_t from, uint32_t to, float t) {
  return LerpColorTowards(TColor(from), TColor(to), t).GetPacked();
}

CRenderManager::CRenderManager() {
  vImmediateVertices.resize(256);
  vImmediateIndices.resize(3 * 256);
  // The base pointers normally aim at the manager's own vectors; the sorted flush aims them
  // elsewhere for a moment.
  pImmediateVertexBase = vImmediateVertices.data();
  pImmediateIndexBase = vImmediateIndices.data();
  viewMatrix.SetIdentity();
  objectToView.SetIdentity();
}

bool CRenderManager::Attach(CRasterizerInterface* rasterizer, const CameraView& camera, CFog* fog,
                            CLightManager* lights, uint32_t renderFlags) {
  pDefaultRasterizer = rasterizer;
  pCurrentRasterizer = rasterizer;
  // Only stores the camera. The view matrix and projection values are not derived until SetCamera
  // runs, which BeginScene sees to.
  ownCamera.Assign(camera);
  pFog = fog;
  pLightManager = lights;
  if (rasterizer) {
    rasterizer->SetFog(fog);
    rasterizer->BeginFrame();
    rasterizer->EndScene();
  }
  SetDefaultStates(renderFlags);
  return true;
}

void CRenderManager::SetDefaultStates(uint32_t renderFlags) {
  uRenderFlags = renderFlags;
  if (CRasterizerInterface* r = pCurrentRasterizer) {
    r->SetAuxiliaryState(true);
    r->SetFogEnable(true);
    r->SetTextureFiltering(true);
    r->SetCulling(true);
    r->SetZEnable(true);
    r->SetZWrite(true);
  }
}

void CRenderManager::SetTranslucencySorting(bool on) {
  uRenderFlags = on ? (uRenderFlags | kSortTranslucent) : (uRenderFlags & ~kSortTranslucent);
}

void CRenderManager::EnableDepthTest(bool on) {
  if (pCurrentRasterizer) pCurrentRasterizer->SetZEnable(on);
}

void CRenderManager::SetCamera(const CameraView& camera, const float* viewport) {
  // BeginScene passes ownCamera itself, which needs no copying.
  if (&camera != &ownCamera) ownCamera.Assign(camera);
  pCurrentCamera = &ownCamera;
  if (viewport) {
    std::copy(viewport, viewport + 6, aViewport);
  } else {
    // Without a viewport the whole current surface is used, and 640 by 480 when there is no
    // rasterizer or no surface description. The result therefore depends on the render target that
    // is current at the time of the call.
    float w = 640.0f, h = 480.0f;
    if (pCurrentRasterizer)
      if (SurfaceDesc* d = pCurrentRasterizer->GetSurfaceDesc()) {
        w = static_cast<float>(d->uWidth);
        h = static_cast<float>(d->uHeight);
      }
    const float box[6] = {0, 0, 0, w, h, 1};
    std::copy(box, box + 6, aViewport);
  }
  fViewportOriginX = aViewport[0];
  fViewportOriginY = aViewport[1];
  fViewportWidth = aViewport[3] - aViewport[0];
  fViewportHeight = aViewport[4] - aViewport[1];
  // The field of view and the orthographic width span the larger side of the viewport, and both
  // axes share one scale, so pixels stay square.
  fHalfExtent = std::max(fViewportWidth, fViewportHeight) * 0.5f;
  fCentreX = fViewportWidth * 0.5f;
  fCentreY = fViewportHeight * 0.5f;

  ownCamera.GetViewMatrix(viewMatrix);
  fFar = ownCamera.far;
  fNear = ownCamera.near;
  fRecipFar = fFar != 0.0f ? 1.0f / fFar : 0.0f;
  fRecipNear = fNear != 0.0f ? 1.0f / fNear : 0.0f;
  fDepthScale = 1.0f / (fFar - fNear);
  fNearTimesFar = fNear * fFar;
  fNearDepth = 0.0f;
  if (ownCamera.orthographic) {
    // Pixels per world unit: a 640-pixel side showing an orthoWidth of 1280 gives 0.5.
    fOrthoScale = 2.0f * fHalfExtent / ownCamera.orthoWidth;
    fNearPlaneScale = fOrthoScale;
    fDoubleScale = 2.0f * fOrthoScale;
  } else {
    fRecipTangent = 1.0f / std::tan(ownCamera.fov * 0.5f);
    // Pixels per unit at depth 1. With a 640 by 480 viewport and a 90 degree field of view the
    // half extent is 320 and the tangent is 1, so the focal length is 320. The field of view is in
    // radians.
    fFocalLength = fRecipTangent * fHalfExtent;
    fRecipFocalLength = fFocalLength != 0.0f ? 1.0f / fFocalLength : 0.0f;
    // The scale for points lying exactly on the near plane; MakeNearPlaneVertex uses it instead of
    // dividing by their depth.
    fNearPlaneScale = fNear != 0.0f ? fFocalLength / fNear : 0.0f;
    fDoubleScale = 2.0f * fFocalLength;
  }
  if (pCurrentRasterizer) pCurrentRasterizer->SetCamera(ownCamera, aViewport);
}

bool CRenderManager::BeginScene(const float* viewport, CRasterizerInterface* rasterizer, bool draw) {
  // With draw false there is no rasterizer for this scene: the geometry work still runs, nothing
  // is sent to a device, and the call succeeds. The choice has to precede SetCamera, which reads
  // the viewport from the chosen rasterizer's surface.
  pCurrentRasterizer = draw ? (rasterizer ? rasterizer : pDefaultRasterizer) : nullptr;
  SetCamera(ownCamera, viewport);
  if (CRasterizerInterface* r = pCurrentRasterizer) {
    r->SetCulling(true);
    r->SetZEnable(true);
    r->SetZWrite(true);
    r->SetFog(pFog);
  }
  // Only the count is reset, so the storage is reused. View vertex indices from an earlier scene
  // must not be kept.
  uViewVertexCount = 0;
  vDeferred.clear();
  vDeferredOrder.clear();
  vDeferredVertices.clear();
  vDeferredQuads.clear();
  iOpenGroup = -1;
  uSceneStamp = ++uStampCounter;
  if (pFog) {
    // The fog has to see the new camera before its scene colour is passed on.
    pFog->UpdateForCamera(ownCamera);
    if (pCurrentRasterizer) pCurrentRasterizer->SetFogColor(pFog->GetSceneColour());
  }
  return pCurrentRasterizer ? pCurrentRasterizer->BeginFrame() : true;
}

void CRenderManager::Clear(bool depth, bool target, TColor color) {
  if (pCurrentRasterizer) pCurrentRasterizer->Clear(depth, target, color.GetPacked());
}

bool CRenderManager::EndScene() {
  ++uSceneCount;
  if (pCurrentRasterizer) pCurrentRasterizer->EndScene();
  // Undoes the choice made in BeginScene, so that calls between scenes reach the default
  // rasterizer even after a scene without drawing.
  pCurrentRasterizer = pDefaultRasterizer;
  return true;
}

// ---------------------------------------------------------------- building blocks

int CRenderManager::AllocViewVertex() {
  // Growing may move the array, so a ViewVertex reference must not be held across this call; the
  // returned index stays good.
  GrowTo(vViewVertices, uViewVertexCount + 1);
  return static_cast<int>(uViewVertexCount++);
}

int CRenderManager::AllocTLVertex() {
  // Tells whether the base pointer aims at this vector before growth can move it. If so it follows
  // the storage; if it aims at deferred vertices it is left alone.
  bool moved = pImmediateVertexBase == vImmediateVertices.data();
  GrowTo(vImmediateVertices, uImmediateVertexCount + 1);
  if (moved) pImmediateVertexBase = vImmediateVertices.data();
  return static_cast<int>(uImmediateVertexCount++);
}

int CRenderManager::AllocTriangle() {
  bool moved = pImmediateIndexBase == vImmediateIndices.data();
  // Three indices per triangle, so the returned triangle number t owns the slots 3t to 3t + 2.
  GrowTo(vImmediateIndices, 3 * (uImmediateTriangleCount + 1));
  if (moved) pImmediateIndexBase = vImmediateIndices.data();
  return static_cast<int>(uImmediateTriangleCount++);
}

int CRenderManager::AddDeferredVertex() {
  vDeferredVertices.push_back(TLVertex{});
  return static_cast<int>(vDeferredVertices.size() - 1);
}

// Returns an index rather than a reference because later entries may move the list. The same index
// goes into the order list, which is what the flush reads.
int CRenderManager::BeginDeferredEntry() {
  vDeferred.push_back(DeferredPrimitive{});
  int index = static_cast<int>(vDeferred.size() - 1);
  vDeferredOrder.push_back(index);
  return index;
}

void CRenderManager::AddDeferredGroupQuad(int firstVertex, CTexture* texture, float depth) {
  vDeferredQuads.push_back({depth, firstVertex, texture});
  // iB of an open group counts its quads. The flush reads them as one run, so a group's quads must
  // be added one after another.
  if (iOpenGroup >= 0) ++vDeferred[static_cast<size_t>(iOpenGroup)].iB;
}

// Points are row vectors with the translation in the last matrix row. This uses the matrix made by
// SetCamera while ViewToWorld uses the stored camera, so the two are inverses only after SetCamera
// has run.
TVector3 CRenderManager::WorldToView(const TVector3& p) const {
  const float* m = viewMatrix.m;
  return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
          p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

TVector3 CRenderManager::ViewToWorld(const TVector3& v) const {
  TVector3 out;
  return ownCamera.view.TransformPoint(out, v);
}

float CRenderManager::ProjectionScale(float rhw) const {
  return ownCamera.orthographic ? fOrthoScale : fFocalLength * rhw;
}

void CRenderManager::SetViewVertex(int index, const TVector3& p, uint32_t specular) {
  ViewVertex& v = vViewVertices[static_cast<size_t>(index)];
  v.x = p.x;
  v.y = p.y;
  v.z = p.z;
  v.specular = specular;
  // Marks the vertex as not yet emitted; EmitTLVertex fills in the real index.
  v.iTLIndex = -1;
  // View x is the depth. A point on or before the near plane gets marker values instead of a
  // projection, which would divide by zero at the eye. Its view position is kept, because
  // NearPlaneT needs it to cut the edge.
  if (p.x <= fNear) {
    v.sx = 0.0f;
    v.sy = 0.0f;
    v.sz = kBehindDepth;
    v.rhw = kBehindRhw;
    return;
  }
  if (ownCamera.orthographic) {
    // View y grows to the left and view z upwards, while screen coordinates grow right and down,
    // hence both subtractions.
    v.sx = fCentreX - p.y * fOrthoScale + fViewportOriginX;
    v.sy = fCentreY - p.z * fOrthoScale + fViewportOriginY;
    v.sz = (p.x - fNear) * fDepthScale;
    v.rhw = fRecipNear;
  } else {
    float r = 1.0f / p.x;
    v.sx = fCentreX - p.y * fFocalLength * r + fViewportOriginX;
    v.sy = fCentreY - p.z * fFocalLength * r + fViewportOriginY;
    // Depth is 0 at the near plane and 1 at the far one, but not linear between: with near 10 and
    // far 1000, a point at 20 already gets (1000 - 500) / 990, about 0.505.
    v.sz = (fFar - r * fNearTimesFar) * fDepthScale;
    v.rhw = r;
  }
}

// Copies position and fog only; diffuse colour and texture coordinates are left to the caller. The
// recorded index is how the near clipping finds these attributes again, so corners behind the
// plane must be emitted too.
void CRenderManager::EmitTLVertex(int tlIndex, int viewIndex) {
  ViewVertex& v = vViewVertices[static_cast<size_t>(viewIndex)];
  TLVertex& t = vImmediateVertices[static_cast<size_t>(tlIndex)];
  t.sx = v.sx;
  t.sy = v.sy;
  t.sz = v.sz;
  t.rhw = v.rhw;
  t.specular = v.specular;
  v.iTLIndex = tlIndex;
}

void CRenderManager::FlushImmediate(CTexture* first, CTexture* second) {
  if (uImmediateTriangleCount > 0 && pCurrentRasterizer)
    pCurrentRasterizer->DrawTriangles(pImmediateVertexBase, static_cast<int>(uImmediateVertexCount),
                                      pImmediateIndexBase, static_cast<int>(uImmediateTriangleCount), first, second,
                                      fImmediateWeight);
  // The batch is emptied even when there is no rasterizer, so undrawn geometry does not pile up.
  // The base pointers stay where they are.
  uImmediateVertexCount = 0;
  uImmediateTriangleCount = 0;
}

void CRenderManager::DeferImmediateTriangles(CTexture* first, CTexture* second) {
  // Batch indices count from 0, so they are shifted by the number of vertices already stored: with
  // 12 stored, index 2 becomes 14.
  int base = static_cast<int>(vDeferredVertices.size());
  vDeferredVertices.insert(vDeferredVertices.end(), pImmediateVertexBase,
                           pImmediateVertexBase + uImmediateVertexCount);
  for (uint32_t t = 0; t < uImmediateTriangleCount; ++t) {
    int i0 = base + pImmediateIndexBase[3 * t], i1 = base + pImmediateIndexBase[3 * t + 1],
        i2 = base + pImmediateIndexBase[3 * t + 2];
    int e = BeginDeferredEntry();
    DeferredPrimitive& d = vDeferred[static_cast<size_t>(e)];
    d.uKind = DeferredKind::Triangle;
    d.iA = i0;
    d.iB = i1;
    d.iC = i2;
    d.pTexture1 = first;
    d.pTexture2 = second;
    float r = vDeferredVertices[static_cast<size_t>(i0)].rhw + vDeferredVertices[static_cast<size_t>(i1)].rhw +
              vDeferredVertices[static_cast<size_t>(i2)].rhw;
    // The reciprocal of the summed rhw grows with distance: three corners at depth 100 give 1 /
    // 0.03, about 33, and at depth 200 about 67, so the farther triangle is drawn first.
    d.fSortDepth = 1.0f / r;
  }
  uImmediateVertexCount = 0;
  uImmediateTriangleCount = 0;
}

// Pulls the batch towards the viewer. Perspective depth is crowded near 1, so the step shrinks
// with the room left: an amount of 0.1 takes 0.5 to 0.45, but 0.9 only to 0.89. Orthographic depth
// is linear and gets a constant step.
void CRenderManager::OffsetImmediateDepth(float amount) {
  TLVertex* v = vImmediateVertices.data();
  for (uint32_t i = 0; i < uImmediateVertexCount; ++i) {
    if (ownCamera.orthographic)
      v[i].sz -= amount * 0.01f;
    else
      v[i].sz -= amount * (1.0f - v[i].sz);
  }
}

void CRenderManager::SetObjectTransform(const TMatrix4& objectToWorld) {
  // Scene and object stamps come from one counter, so the new stamp differs from the previous
  // object's. The lights gathered for that object no longer count either.
  uObjectStamp = ++uStampCounter;
  bObjectLightsReady = false;
  objectToWorld.Multiply(objectToView, viewMatrix);
  // Camera position and forward axis in the object's frame, through the
  // inverse of the object's (affine) transform.
  TMatrix rot;
  for (int r = 0; r < 3; ++r) rot.rows[r].Set(objectToWorld.At(r, 0), objectToWorld.At(r, 1), objectToWorld.At(r, 2));
  TVector3 origin(objectToWorld.At(3, 0), objectToWorld.At(3, 1), objectToWorld.At(3, 2));
  TTransform t;
  t.rot = rot;
  t.origin = origin;
  t.InverseTransformPoint(vObjectCameraPos, ownCamera.view.origin);
  t.InverseTransformVector(vObjectCameraAxis, ownCamera.view.rot.rows[0]);
}

float CRenderManager::FogVisibilityWithElevation(const TVector3& p, float e) const {
  if (!pFog || !pFog->bEnabled) return 1.0f;
  // The fog amount grows with distance and elevation factor, never drops below the camera offset,
  // and is turned into visibility. With factor 1, length 500 and scale 0.001 the amount is 0.5; an
  // offset of 0.7 would raise it and leave a visibility of 0.3.
  float amount = e * ApproxVectorLength(p) * pFog->fDistanceScale;
  if (amount < pFog->fCameraOffset) amount = pFog->fCameraOffset;
  return 1.0f - std::clamp(amount, 0.0f, 1.0f);
}

float CRenderManager::FogVisibility(const TVector3& p, float worldZ) const {
  if (!pFog || !pFog->bEnabled) return 1.0f;
  return FogVisibilityWithElevation(p, pFog->GetElevationFactor(worldZ));
}

// Expects 0 to 1, as FogVisibility returns. The fraction is cut off, so 0.5 becomes 127 in the
// alpha byte.
uint32_t CRenderManager::FogSpecular(float visibility) {
  return static_cast<uint32_t>(visibility * 255.0f) << 24;
}

// Fraction of the way from the behind vertex to the front one: with the near plane at 10 and
// depths 4 and 16 it is 6 / 12 = 0.5. The front vertex lies beyond the plane, so the divisor is
// above zero.
float CRenderManager::NearPlaneT(int viewBehind, int viewFront) const {
  const ViewVertex& b = vViewVertices[static_cast<size_t>(viewBehind)];
  const ViewVertex& f = vViewVertices[static_cast<size_t>(viewFront)];
  return (fNear - b.x) / (f.x - b.x);
}

void CRenderManager::MakeNearPlaneVertex(int tlIndex, int viewBehind, int viewFront, float t) {
  const ViewVertex& a = vViewVertices[static_cast<size_t>(viewBehind)];
  const ViewVertex& b = vViewVertices[static_cast<size_t>(viewFront)];
  TVector3 p(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
  TLVertex& out = vImmediateVertices[static_cast<size_t>(tlIndex)];
  // A corner that was never emitted has index -1; the new vertex's own slot stands in, which keeps
  // the array access in range.
  const TLVertex ta = vImmediateVertices[static_cast<size_t>(a.iTLIndex < 0 ? tlIndex : a.iTLIndex)];
  const TLVertex tb = vImmediateVertices[static_cast<size_t>(b.iTLIndex < 0 ? tlIndex : b.iTLIndex)];
  out.sx = fCentreX - p.y * fNearPlaneScale + fViewportOriginX;
  out.sy = fCentreY - p.z * fNearPlaneScale + fViewportOriginY;
  out.sz = fNearDepth;
  out.rhw = fRecipNear;
  // Plain linear mixing is correct here because t was measured in view space, not on the screen.
  out.u0 = ta.u0 + (tb.u0 - ta.u0) * t;
  out.v0 = ta.v0 + (tb.v0 - ta.v0) * t;
  out.u1 = ta.u1 + (tb.u1 - ta.u1) * t;
  out.v1 = ta.v1 + (tb.v1 - ta.v1) * t;
  out.diffuse = LerpColorWord(ta.diffuse, tb.diffuse, t);
  uint32_t specularWord = LerpColorWord(ta.specular, tb.specular, t);
  TVector3 world = ViewToWorld(p);
  // Fog does not change evenly along an edge, so the mixed alpha is replaced by the visibility
  // computed at the cut point itself.
  specularWord = (specularWord & 0x00FFFFFFu) | FogSpecular(FogVisibility(p, world.z));
  out.specular = specularWord;
}

// clipCase is the number of corners behind the near plane: 0 emits the triangle as it is, 1 leaves
// a quad made of two triangles, 2 leaves one smaller triangle. A triangle wholly behind must be
// dropped by the caller.
void CRenderManager::EmitNearClippedTriangle(int v0, int v1, int v2, int clipCase) {
  auto tl = [this](int v) { return static_cast<uint16_t>(vViewVertices[static_cast<size_t>(v)].iTLIndex); };
  auto tri = [this](uint16_t a, uint16_t b, uint16_t c) {
    int t = AllocTriangle();
    uint16_t* idx = vImmediateIndices.data() + 3 * t;
    idx[0] = a;
    idx[1] = b;
    idx[2] = c;
  };
  const int v[3] = {v0, v1, v2};
  if (clipCase == 0) {
    tri(tl(v0), tl(v1), tl(v2));
    return;
  }
  auto marked = [this](int i) { return IsBehind(vViewVertices[static_cast<size_t>(i)]); };
  if (clipCase == 1) {
    // Turning the corners so that the odd one comes first keeps their cyclic order: if v1 is
    // behind, B, N1 and N2 are v1, v2 and v0. The new triangles thus wind like the old one, which
    // matters for culling.
    int k = marked(v0) ? 0 : (marked(v1) ? 1 : 2);
    int B = v[k], N1 = v[(k + 1) % 3], N2 = v[(k + 2) % 3];
    int g = AllocTLVertex();
    MakeNearPlaneVertex(g, B, N1, NearPlaneT(B, N1));
    int h = AllocTLVertex();
    MakeNearPlaneVertex(h, B, N2, NearPlaneT(B, N2));
    tri(tl(N2), static_cast<uint16_t>(h), tl(N1));
    tri(tl(N1), static_cast<uint16_t>(h), static_cast<uint16_t>(g));
    return;
  }
  int k = !marked(v0) ? 0 : (!marked(v1) ? 1 : 2);
  int F = v[k], N1 = v[(k + 1) % 3], N2 = v[(k + 2) % 3];
  int g = AllocTLVertex();
  MakeNearPlaneVertex(g, N1, F, NearPlaneT(N1, F));
  int h = AllocTLVertex();
  MakeNearPlaneVertex(h, N2, F, NearPlaneT(N2, F));
  tri(static_cast<uint16_t>(h), tl(F), static_cast<uint16_t>(g));
}

// Cuts the polygon by one plane after another, each pass reading the last one's output. Corners on
// a plane count as inside. The result lies in a member array that the next call overwrites;
// outCount is 0 when nothing is left or the input has fewer than 3 or more than 40 corners.
const int* CRenderManager::ClipPolygon(const int* viewIndices, int count, int& outCount) {
  outCount = 0;
  if (count < 3 || count > 40) return aClipOut;
  std::copy(viewIndices, viewIndices + count, aClipOut);
  outCount = count;
  for (const CClipPlane& plane : vClipPlanes) {
    std::copy(aClipOut, aClipOut + outCount, aClipIn);
    int inCount = outCount;
    outCount = 0;
    // One step can add two corners, so stopping at 39 keeps the total at 40 or below.
    for (int i = 0; i < inCount && outCount < 39; ++i) {
      const ViewVertex& a = vViewVertices[static_cast<size_t>(aClipIn[i])];
      const ViewVertex& b = vViewVertices[static_cast<size_t>(aClipIn[(i + 1) % inCount])];
      float d0 = plane.normal.x * a.x + plane.normal.y * a.y + plane.normal.z * a.z + plane.distance;
      float d1 = plane.normal.x * b.x + plane.normal.y * b.y + plane.normal.z * b.z + plane.distance;
      if (d0 >= 0.0f) aClipOut[outCount++] = aClipIn[i];
      if ((d0 >= 0.0f) != (d1 >= 0.0f)) {
        // The signs differ here, so the divisor cannot be zero. Distances of 3 and -1 put the cut
        // at 3 / 4 of the edge.
        float t = d0 / (d0 - d1);
        int n = AllocViewVertex();
        // Fetched again because AllocViewVertex may have moved the array, leaving a and b
        // dangling.
        const ViewVertex& a2 = vViewVertices[static_cast<size_t>(aClipIn[i])];
        const ViewVertex& b2 = vViewVertices[static_cast<size_t>(aClipIn[(i + 1) % inCount])];
        SetViewVertex(n, TVector3(a2.x + t * (b2.x - a2.x), a2.y + t * (b2.y - a2.y), a2.z + t * (b2.z - a2.z)),
                      a2.specular);
        aClipOut[outCount++] = n;
      }
    }
    if (outCount < 3) {
      outCount = 0;
      break;
    }
  }
  return aClipOut;
}

// ---------------------------------------------------------------- lines

void CRenderManager::DrawLine(const TVector3& from, const TVector3& to, TColor color) {
  DrawViewLine(WorldToView(from), WorldToView(to), color);
}

void CRenderManager::DrawViewLine(const TVector3& from, const TVector3& to, TColor color) {
  // Starts from an empty batch so that the two ends land in slots 0 and 1. Pending triangles are
  // dropped, so they must be flushed beforehand.
  uImmediateVertexCount = 0;
  uImmediateTriangleCount = 0;
  int va = AllocViewVertex(), vb = AllocViewVertex();
  SetViewVertex(va, from, 0xFF000000u);
  SetViewVertex(vb, to, 0xFF000000u);
  int ta = AllocTLVertex(), tb = AllocTLVertex();
  EmitTLVertex(ta, va);
  EmitTLVertex(tb, vb);
  uint32_t c = ApplyColorHook(color.GetPacked());
  // Set before the clipping, which mixes the diffuse colours of both ends.
  vImmediateVertices[static_cast<size_t>(ta)].diffuse = c;
  vImmediateVertices[static_cast<size_t>(tb)].diffuse = c;
  bool behindA = IsBehind(vViewVertices[static_cast<size_t>(va)]);
  bool behindB = IsBehind(vViewVertices[static_cast<size_t>(vb)]);
  if (!(behindA && behindB)) {
    if (behindA || behindB) {
      int behind = behindA ? va : vb, front = behindA ? vb : va;
      int n = AllocTLVertex();
      MakeNearPlaneVertex(n, behind, front, NearPlaneT(behind, front));
      // The cut point replaces the hidden end, so the visible line still occupies the first two
      // slots that the index pair names.
      vImmediateVertices[static_cast<size_t>(behindA ? ta : tb)] = vImmediateVertices[static_cast<size_t>(n)];
    }
    const uint16_t pair[2] = {0, 1};
    if (pCurrentRasterizer)
      pCurrentRasterizer->DrawLine(&vImmediateVertices[static_cast<size_t>(ta)], 2, pair, fImmediateWeight);
  }
  uImmediateVertexCount = 0;
  uImmediateTriangleCount = 0;
}

// ---------------------------------------------------------------- deferred list

void CRenderManager::FlushSortedPrimitives(int) {
  if (vDeferredOrder.empty()) return;
  // Sort (depth, index) pairs so the sort moves plain keys, farthest first.
  std::vector<std::pair<float, int32_t>>& keys = vSortKeys;
  keys.clear();
  keys.reserve(vDeferredOrder.size());
  for (int32_t i : vDeferredOrder) keys.emplace_back(vDeferred[static_cast<size_t>(i)].fSortDepth, i);
  // Entries of equal depth come out in no fixed order, as std::sort is not stable.
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  auto flushQuad = [this](int firstVertex, CTexture* texture) {
    // Draws straight from the deferred vertices without a copy, which is why the base pointers are
    // reset after each entry.
    pImmediateVertexBase = vDeferredVertices.data() + firstVertex;
    pImmediateIndexBase = kQuadTable;
    uImmediateVertexCount = 4;
    uImmediateTriangleCount = 2;
    FlushImmediate(texture, nullptr);
  };
  for (const auto& key : keys) {
    const DeferredPrimitive& d = vDeferred[static_cast<size_t>(key.second)];
    // The kind decides what iB means: first vertex of a quad, second corner of a triangle, number
    // of quads in a group, or face number.
    switch (d.uKind) {
      case DeferredKind::Quad:
        flushQuad(d.iB, d.pTexture1);
        break;
      case DeferredKind::Triangle: {
        if (vImmediateVertices.size() < 3) {
          DebugPrintf("Vertex Buffer not ready yet.\n");
          break;
        }
        // The corners may lie anywhere in the deferred list, so they are gathered into slots 0 to
        // 2 to suit the fixed index table.
        vImmediateVertices[0] = vDeferredVertices[static_cast<size_t>(d.iA)];
        vImmediateVertices[1] = vDeferredVertices[static_cast<size_t>(d.iB)];
        vImmediateVertices[2] = vDeferredVertices[static_cast<size_t>(d.iC)];
        pImmediateVertexBase = vImmediateVertices.data();
        pImmediateIndexBase = kTriangleTable;
        uImmediateVertexCount = 3;
        uImmediateTriangleCount = 1;
        FlushImmediate(d.pTexture1, d.pTexture2);
        break;
      }
      case DeferredKind::MeshInstance: {
        auto* inst = static_cast<CMeshInstance*>(d.pObject);
        if (inst && inst->pMesh) {
          inst->pMesh->SetFrame(static_cast<uint32_t>(inst->GetRoot()->iMorphFrame));
          inst->GetRoot()->ApplyTextureOverrides(vSavedTextures);
        }
        if (pCurrentRasterizer) pCurrentRasterizer->DrawMeshInstance(inst, 3);
        // The overrides last only for the instance's own draw; the layers drawn below see the
        // restored textures.
        if (inst) inst->GetRoot()->RestoreTextures(vSavedTextures);
        pImmediateVertexBase = vImmediateVertices.data();
        pImmediateIndexBase = vImmediateIndices.data();
        if (inst) DrawMeshLayers(inst);
        break;
      }
      case DeferredKind::QuadGroup:
        // A group is sorted as a whole by its entry's depth; its quads keep the order in which
        // they were added.
        for (int q = 0; q < d.iB; ++q) {
          const DeferredQuad& quad = vDeferredQuads[static_cast<size_t>(d.iA + q)];
          flushQuad(quad.iFirstVertex, quad.pTexture);
        }
        break;
      case DeferredKind::MeshFace:
        if (pCurrentRasterizer) pCurrentRasterizer->DrawMeshFace(static_cast<CMeshSection*>(d.pObject), d.iB);
        break;
      default:
        break;
    }
    pImmediateVertexBase = vImmediateVertices.data();
    pImmediateIndexBase = vImmediateIndices.data();
  }
  pImmediateVertexBase = vImmediateVertices.data();
  pImmediateIndexBase = vImmediateIndices.data();
  uImmediateVertexCount = 0;
  uImmediateTriangleCount = 0;
  ++uStampCounter;
  vDeferred.clear();
  vDeferredOrder.clear();
  vDeferredVertices.clear();
  vDeferredQuads.clear();
  // The group's entry is gone with the list, so a later quad must not count itself into it.
  iOpenGroup = -1;
}
