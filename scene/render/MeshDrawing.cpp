// Mesh instances on screen: the level-of-detail choice, the light selection,
// the device path and the software path (transform, light, cull, clip at
// the near plane, then draw at once or defer the translucent triangles).
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/DebugLog.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceHooks.h"
#include "scene/instance/MeshInstanceLinks.h"
#include "scene/instance/MeshSection.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/lightmap/Lightmaps.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/patch/PatchLOD.h"
#include "scene/render/Fog.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/DDTexture.h"
#include "scene/texture/Texture.h"

namespace {
TMatrix4 ToMatrix(const TTransform& t) {
  TMatrix4 m;
  t.ToMatrix4(m);
  return m;
}

float TexelSize(const CMeshInstance* inst, int32_t faceTexture) {
  const ShadedMesh* top = inst->pMesh->GetTop();
  return faceTexture >= 0 && size_t(faceTexture) < top->vCoverage.size() ? top->vCoverage[size_t(faceTexture)]
                                                                          : 1.0f;
}

bool IsBlended(const CTexture* t) { return t && t->GetBlendKind() == texmat::kBlend300; }

// Each channel × 255, truncated, limited to 0..255 (NaN gives 0).
uint8_t ToByte(float v) {
  float x = v * 255.0f;
  // The test is negated because NaN fails every comparison; it leaves here instead of reaching the
  // cast.
  if (!(x > 0.0f)) return 0;
  return x >= 255.0f ? 255 : static_cast<uint8_t>(x);
}
}  // namespace

// ---------------------------------------------------------------- the chain

void CRenderManager::DrawMeshInstance(CMeshInstance* I) {
  if (!I) return;
  auto visible = [I] { return !I->bHidden && I->GetOpacity() > 0.0f; };
  CMeshInstance* L = nullptr;
  if (visible()) {
    if (I->iForcedLOD >= 0) {
      // A forced level bypasses SelectLOD, and with it the minimum screen size and the update of
      // the relight interval.
      if (I->iForcedLOD < I->GetLODCount())
        L = I->GetLODList()[size_t(I->iForcedLOD)].pInstance;
      else
        DebugPrintf("Could not render non-existent LOD.\n");
    } else {
      L = SelectLOD(I);
    }
  }
  if (L && L->pMesh && L->pMesh->uFaceCount > 0) {
    L->pMesh->SetFrame(static_cast<uint32_t>(std::max(I->iMorphFrame, 0)));
    const TTransform& iw = I->GetWorldTransform();
    TVector3 centre;
    iw.TransformPoint(centre, L->pMesh->vCentre);

    if (pLightManager) {
      if (!I->bSinglePointLighting && pCurrentRasterizer && pCurrentRasterizer->PrepareMeshBuffers(L))
        I->pDrawnInstance = L;
      LightSelection* record = I->GetLightSelection();
      uint32_t include = I->bLightMask ? ObjectFlags::CastsShadows : 0u;
      uint32_t gather = I->bStaticLighting ? 3u : 1u;
      pLightManager->SelectLights(*record, centre, GetMeshGameTime(), include, gather);
      pLightManager->SelectFromCache(*record);
      pLightManager->AddLightsOf(I->GetRoot()->GetAttachedLights());
    }
    I->pDrawnInstance = I;

    if (visible()) {
      const TTransform& lw = L->GetWorldTransform();
      // This must come before the faces are drawn: the projection, the object-space culling and
      // the vertex cache all work against the current object transform.
      SetObjectTransform(ToMatrix(lw));
      bool software = pCurrentRasterizer ? pCurrentRasterizer->PrepareMeshBuffers(L) : true;
      if (!software) {
        // The device reads the face textures from the mesh: the overrides
        // stand there for this draw only.
        I->ApplyTextureOverrides(vSavedTextures);
        DrawInstanceByDevice(L);
        I->RestoreTextures(vSavedTextures);
      } else {
        // The fog factors have to be in place before the faces are drawn, since each vertex is
        // projected with the factor held in its cache entry.
        L->UpdateFogFactors(pFog);
        const ShadedMesh* mesh = L->pMesh;
        const bool sorting = (uRenderFlags & kSortTranslucent) != 0;
        const float opacity = I->GetOpacity();
        // Runs of consecutive faces of one texture; each goes out as soon as
        // the texture changes.
        uint32_t first = 0;
        // Faces with textures 3, 3, 5 give the runs 0 to 2 and 2 to 3, the end not included. Faces
        // are not reordered, so a texture that comes back later starts a new run.
        while (first < mesh->uFaceCount) {
          const int32_t ti = mesh->vFaces[first].iTexture;
          uint32_t end = first + 1;
          // A light-mapped run also keeps to one page.
          const LightmapFaceEntry* page = L->GetLightmapEntry(first);
          while (end < mesh->uFaceCount && mesh->vFaces[end].iTexture == ti &&
                 (!page || (L->GetLightmapEntry(end) && L->GetLightmapEntry(end)->iPage == page->iPage)))
            ++end;
          CTexture* texture = ti >= 0 ? I->GetTexture(uint32_t(ti)) : nullptr;
          CTexture* lightmap = page ? L->GetFaceLightmapTexture(first) : nullptr;
          FaceRun run{first, end, texture, lightmap};
          // Deferral needs sorting to be on and a level not marked to draw at once; then either a
          // blended texture or an opacity below 1 is enough.
          bool translucent = sorting && !L->bDrawAtOnce && (IsBlended(texture) || opacity < 1.0f);
          DrawFacesSoftware(L, &run, 1, !translucent);
          // DrawFacesSoftware left the triangles in the immediate batch. They must be moved out
          // before the next run adds faces with another texture.
          if (translucent) DeferImmediateTriangles(texture, lightmap);
          first = end;
        }
        DrawMeshLayers(L);
      }
    }
  }
  for (const MeshChildEntry& c : I->GetChildren())
    if (c.pInstance && c.pInstance->pMesh && (c.pInstance->pMesh->uFlags & meshflag::kOrdinary))
      DrawMeshInstance(c.pInstance);
}

CMeshInstance* CRenderManager::SelectLOD(CMeshInstance* I) {
  if (!I || !I->pMesh) return nullptr;
  TVector3 pos = I->GetWorldTransform().origin;
  // The lower limit of 0.1 keeps the division by D finite when the camera sits on the instance's
  // origin.
  float D = std::max(ApproxVectorLength(pos - ownCamera.view.origin), 0.1f);
  // The size is the diameter as projected: a radius of 2 at world scale 1, a focal length of 400
  // and a distance of 100 give 16. An orthographic camera ignores the distance.
  float size = 2.0f * I->pMesh->fCentreRadius * I->GetWorldScale();
  size *= ownCamera.orthographic ? fOrthoScale : fFocalLength / D;
  fProjectedSize = size;
  if (static_cast<float>(I->iMinScreenSize) > size) return nullptr;

  if (!I->pOwner && I->bSinglePointLighting && I->fRelightLarge != I->fRelightSmall) {
    // f places the size between the two relight ends, and outside 0 to 1 the nearer end applies.
    // With a large-end value of 100, a span of -60 and f = 0.5 the interval is 70.
    float f = (size - fRelightSizeLarge) * fRelightSlope;
    float interval;
    if (f <= 0.0f)
      interval = I->fRelightLarge;
    else if (f >= 1.0f)
      interval = I->fRelightSmall;
    else
      interval = I->fRelightLarge + std::trunc(f * I->fRelightSpan);
    // Only the interval follows the size: the two ends stay, so that it can
    // follow again next frame.
    interval = std::trunc(interval);
    // Every level gets the interval because DrawFacesSoftware reads it from the level it draws,
    // which need not be I.
    for (const MeshLODEntry& e : I->GetLODList())
      if (e.pInstance) e.pInstance->fRelightInterval = interval;
  }

  CMeshInstance* pick = I;
  if (I->GetLODCount() > 1 && !(uRenderFlags & kNoLodScale)) pick = I->PickLOD(size * fLodScale);
  if (!pick) {
    DebugPrintf("Invalid LOD Mesh Instance in DrawMesh.  \n");
    return nullptr;
  }
  if (!pick->pMesh) {
    DebugPrintf("Invalid LOD Source Mesh in DrawMesh.  \n");
    return nullptr;
  }
  return pick;
}

// ---------------------------------------------------------------- device path

void CRenderManager::DrawInstanceByDevice(CMeshInstance* L) {
  bool blended = RequestMaterialTextures(L);
  float o = L->GetOpacity();
  // The patch levels are updated before the choice below, so both a direct draw and a deferred
  // entry follow this camera.
  if (bPatchFlag && L->pPatchState) UpdatePatchLOD(L, this);
  // Sectioned instances go straight to the rasterizer even when translucent; what remains is
  // queued whole with one depth.
  if ((o >= 1.0f && !blended) || L->IsSectioned() || L->bDrawAtOnce) {
    L->pMesh->SetFrame(static_cast<uint32_t>(std::max(L->GetRoot()->iMorphFrame, 0)));
    if (pCurrentRasterizer) pCurrentRasterizer->DrawMeshInstance(L, 1);
    DrawMeshLayers(L);
    return;
  }
  int e = BeginDeferredEntry();
  // This reference holds only until vDeferred grows, so the entry is filled before anything else
  // can be added.
  DeferredPrimitive& d = vDeferred[static_cast<size_t>(e)];
  d.uKind = DeferredKind::MeshInstance;
  d.pObject = L;
  // The depth is measured along the camera's forward axis, not as straight distance, and is
  // negative behind the camera.
  d.fSortDepth = (L->GetWorldTransform().origin - ownCamera.view.origin).Dot(ownCamera.view.rot.rows[0]);
}

void CRenderManager::RequestInstanceTexture(CTexture* texture, float texel, float distance) {
  if (!texture) return;
  TextureBitmap* b = texture->GetBitmap();
  if (!b || (!b->HasPixels() && !b->pDeviceTexture)) texture->Load(nullptr, true);
  if (pCurrentRasterizer) pCurrentRasterizer->PrepareTexture(texture);
  float wanted = texel * fDoubleScale;
  // The wanted scale falls with distance: a texel size of 2 and a double scale of 1 at distance 50
  // ask for 0.04. Callers subtract a bounding size, so the distance can be zero or negative;
  // anything inside the near distance uses the near reciprocal instead.
  if (!ownCamera.orthographic) wanted *= distance > fNear ? 1.0f / distance : fRecipNear;
  RequestTextureScale(texture, wanted);
}

bool CRenderManager::RequestMaterialTextures(CMeshInstance* L) {
  CMeshInstance* root = L->GetRoot();
  ShadedMesh* top = L->pMesh->GetTop();
  bool blended = false;
  if (L->IsSectioned()) {
    for (const auto& s : L->GetSectionObjects()) {
      RequestSectionTexture(s.get());
      blended |= IsBlended(s->GetFirstFaceTexture());
    }
    return blended;
  }
  // The root's scene stamp limits the requests to one round per scene. A repeated call still has
  // to work out whether a texture blends, because the caller chooses between drawing and deferring
  // by it.
  if (root->uLastRequestScene == uSceneCount) {
    for (uint32_t n = 0; n < top->uFaceTextureCount; ++n) blended |= IsBlended(top->GetFaceTexture(n));
    return blended;
  }
  root->uLastRequestScene = uSceneCount;
  // Taking off the bounding radius measures to the nearest part of the mesh; the result is
  // negative when the camera is inside the sphere.
  float D = ApproxVectorLength(L->GetWorldTransform().origin - ownCamera.view.origin) -
            L->pMesh->fRadius * L->GetWorldScale();
  for (uint32_t n = 0; n < top->uFaceTextureCount; ++n) {
    CTexture* t = top->GetFaceTexture(n);
    if (!t) continue;
    RequestInstanceTexture(t, TexelSize(L, int32_t(n)), D);
    blended |= IsBlended(t);
  }
  return blended;
}

void CRenderManager::RequestSectionTexture(CMeshSection* section) {
  CTexture* t = section ? section->GetFirstFaceTexture() : nullptr;
  if (!t) return;
  const TAabb& b = section->box;
  // Half the box diagonal is taken off for the same reason: a centre 120 away and a diagonal of
  // 100 give 70.
  float D = ApproxVectorLength(b.GetCentre() - ownCamera.view.origin) - 0.5f * ApproxVectorLength(b.max - b.min);
  // The section knows its texture but not the slot, so the slot is searched for; the last match
  // wins. With no match, -1 makes TexelSize return 1.
  int32_t ti = -1;
  if (CMeshInstance* inst = section->pMeshInstance)
    for (uint32_t n = 0; n < inst->pMesh->GetTop()->uFaceTextureCount; ++n)
      if (inst->GetTexture(n) == t) ti = int32_t(n);
  RequestInstanceTexture(t, section->pMeshInstance ? TexelSize(section->pMeshInstance, ti) : 1.0f, D);
}

void CRenderManager::DrawSectionByDevice(CMeshSection* section) {
  if (!section || !pCurrentRasterizer || !pCurrentRasterizer->UseHardwareTnL()) return;
  section->CollectLights(pLightManager);
  RequestSectionTexture(section);
  if (bPatchFlag && section->pMeshInstance && section->pMeshInstance->pPatchState)
    UpdatePatchLOD(section->pMeshInstance, this);
  // The rasterizer may append translucent primitives to vDeferred. The old size marks where they
  // begin, and each new one gets its entry in the draw order: growing from 8 to 10 adds 8 and 9.
  size_t before = vDeferred.size();
  pCurrentRasterizer->DrawMeshSection(section, &vDeferred);
  for (size_t i = before; i < vDeferred.size(); ++i) vDeferredOrder.push_back(static_cast<int32_t>(i));
}

// ---------------------------------------------------------------- software path

void CRenderManager::ProjectMeshVertex(int viewIndex, const TVector3& p, float elevationFactor) {
  // The matrix is laid out for row vectors, with the translation in elements 12 to 14.
  const float* m = objectToView.m;
  TVector3 v(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
             p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
  SetViewVertex(viewIndex, v, FogSpecular(FogVisibilityWithElevation(v, elevationFactor)));
}

void CRenderManager::LightVertexSoftware(CMeshInstance* inst, uint32_t c) {
  if (!pLightManager) return;
  ShadedMesh* mesh = inst->pMesh;
  // c numbers a light normal, not a vertex. One normal may serve many face corners, and ln.uVertex
  // leads to its position.
  if (c >= mesh->vLightNormals.size()) return;
  const MeshLightNormal& ln = mesh->vLightNormals[c];
  const TTransform& world = inst->GetWorldTransform();
  if (!bObjectLightsReady) {
    pLightManager->TransformSelectedLights(world);
    bObjectLightsReady = true;
  }
  // Without single-point lighting the selection made for the whole instance is replaced by one
  // gathered around this vertex, through a box of zero size at its sample point.
  if (!inst->bSinglePointLighting) {
    TVector3 sample;
    inst->GetLightSamplePoint(sample, ln.uVertex);
    pLightManager->GatherLights(TAabb(sample, sample), inst->pLightmapTable ? 3u : 1u);
    pLightManager->AddLightsOf(inst->GetRoot()->GetAttachedLights());
    pLightManager->UpdateInfluences(sample, true, inst->bLightMask ? ObjectFlags::CastsShadows : 0u);
    // The new selection is carried into the object's frame as well.
    pLightManager->TransformSelectedLights(world);
  }
  TVector3 n, p;
  inst->GetVertexFetch()->GetCornerNormal(c, n);
  // Skinned positions are used when they exist, so the light falls on the posed surface and not on
  // the rest shape.
  p = inst->pSkeletonNodes && ln.uVertex < inst->vSkinnedPositions.size() ? inst->vSkinnedPositions[ln.uVertex]
                                                                          : mesh->GetPositions()[ln.uVertex];
  TVector3 colour;
  pLightManager->LightPoint(colour, n, p);
  const float scale = GetRenderGlobals().fLightScale;
  TColor lit(ToByte(colour.x * scale), ToByte(colour.y * scale), ToByte(colour.z * scale), 255);
  uint32_t rgb = lit.GetPacked() & 0x00FFFFFFu;
  uint32_t* corners = inst->GetCornerColours();
  for (uint32_t k = ln.uFirst; k < ln.uEnd && k < mesh->vLightNormalCorners.size(); ++k) {
    uint32_t code = mesh->vLightNormalCorners[k];
    // A code packs the face above two corner bits: 41 is face 10, corner 1. The two bits can also
    // hold 3, which no triangle has, hence the check below.
    uint32_t face = code >> 2, corner = code & 3u;
    if (face >= mesh->uFaceCount || corner > 2) continue;
    // The alpha byte keeps carrying the instance's opacity.
    uint32_t& cc = corners[face * 3 + corner];
    cc = (cc & 0xFF000000u) | rgb;
  }
}

void CRenderManager::DrawFacesSoftware(CMeshInstance* inst, const FaceRun* runs, int runCount, bool drawAtOnce) {
  ShadedMesh* mesh = inst->pMesh;
  const TVector3* positions = mesh->GetPositions();
  const TVector3* faceNormals = mesh->GetFaceNormals();
  const bool skinned = inst->pSkeletonNodes && mesh->pSkin;
  const bool ortho = ownCamera.orthographic;
  const float now = GetMeshGameTime();
  // Skinned vertices are worked out all at once, once per object transform.
  if (skinned && inst->uSkinnedStamp != uObjectStamp) {
    inst->SkinVertices();
    inst->uSkinnedStamp = uObjectStamp;
  }
  const TVector3* source = skinned && inst->vSkinnedPositions.size() >= mesh->uVertexCount
                               ? inst->vSkinnedPositions.data()
                               : positions;
  // Starting from the far plane's reciprocal, this grows to that of the nearest vertex in front,
  // which decides how fine the texture must be.
  float maxRhw = fRecipFar;
  CTexture* lastTexture = nullptr;
  CTexture* lastLightmap = nullptr;
  float lastTexel = 1.0f;

  for (int r = 0; r < runCount; ++r) {
    const FaceRun& run = runs[r];
    CTexture* texture = run.pTexture;
    // Untextured faces are always culled. Textured ones need face normals, no blend flag and a
    // rasterizer with culling on, so blended surfaces show both sides.
    const bool cull = !texture || (faceNormals && !(texture->uFlags & texflag::kBlendOn) && pCurrentRasterizer &&
                                   pCurrentRasterizer->GetCulling());
    const bool light = !(texture && (texture->uFlags & texflag::kSelfLit)) && !inst->pLightmapTable;
    const int32_t ti = run.uFirst < mesh->uFaceCount ? mesh->vFaces[run.uFirst].iTexture : -1;
    const TTransform& uvShift = ti >= 0 && size_t(ti) < inst->vTextureTransforms.size()
                                    ? inst->vTextureTransforms[size_t(ti)]
                                    : TTransform::Identity();
    // A new stamp for each run keeps projected vertices but stops screen vertices of an earlier
    // run from being reused.
    ++uStampCounter;
    for (uint32_t f = run.uFirst; f < run.uEnd && f < mesh->uFaceCount; ++f) {
      const MeshFace& face = mesh->vFaces[f];
      uint32_t vi[3] = {mesh->GetFaceVertex(f, 0), mesh->GetFaceVertex(f, 1), mesh->GetFaceVertex(f, 2)};
      // A mesh without face normals can only be culled in view space.
      if (!skinned && cull && faceNormals) {
        const TVector3& n = faceNormals[f];
        // This test runs in object space before any vertex is projected, so culled faces stay
        // cheap. Skinned meshes skip it because their stored normals belong to the unposed shape.
        if (ortho ? n.Dot(vObjectCameraAxis) > 0.0f : (positions[vi[0]] - vObjectCameraPos).Dot(n) > 0.0f) continue;
      }
      int view[3];
      for (int k = 0; k < 3; ++k) {
        MeshVertexCache& cache = inst->vVertexCache[vi[k]];
        // Three cases, with the object stamp at 10 and the counter at 12: an entry stamped 9 is
        // projected anew, one stamped 11 keeps its projection but drops its screen vertex, and one
        // stamped 12 keeps both.
        if (cache.uStamp < uObjectStamp || cache.iViewVertex < 0) {
          cache.iViewVertex = AllocViewVertex();
          ProjectMeshVertex(cache.iViewVertex, source[vi[k]], cache.fFogFactor);
          cache.uStamp = uStampCounter;
        } else if (cache.uStamp != uStampCounter) {
          vViewVertices[size_t(cache.iViewVertex)].iTLIndex = -1;
          cache.uStamp = uStampCounter;
        }
        view[k] = cache.iViewVertex;
      }
      if ((skinned || !faceNormals) && cull) {
        const ViewVertex &a = vViewVertices[size_t(view[0])], &b = vViewVertices[size_t(view[1])],
                         &c = vViewVertices[size_t(view[2])];
        TVector3 V0(a.x, a.y, a.z), e1(b.x - a.x, b.y - a.y, b.z - a.z), e2(c.x - a.x, c.y - a.y, c.z - a.z);
        TVector3 cr = Cross(e1, e2);
        // In view space the camera is the origin and x the depth axis, so the cross product of the
        // edges stands in for the missing or unposed normal.
        if (ortho ? cr.x < 0.0f : V0.Dot(cr) < 0.0f) continue;
      }
      int behind = 0;
      for (int k = 0; k < 3; ++k) {
        const MeshCorner& corner = face.corners[k];
        if (light && corner.uLightNormal < inst->vRelightTimes.size()) {
          float& last = inst->vRelightTimes[corner.uLightNormal];
          // A light time of 5 and an interval of 2 relight from 7 on. The time is stored first, so
          // other corners sharing the normal find it fresh; an interval of 0 relights at every
          // use. This has to precede the colour read below, because relighting rewrites the corner
          // colours.
          if (!(last + inst->fRelightInterval > now)) {
            last = now;
            LightVertexSoftware(inst, corner.uLightNormal);
          }
        }
        const uint32_t diffuse = inst->GetCornerColour(f, uint32_t(k));
        MeshUv uv = corner.uUv < mesh->vUvs.size() ? mesh->vUvs[corner.uUv] : MeshUv{0, 0};
        uv.u += uvShift.origin.x;
        uv.v += uvShift.origin.y;
        ViewVertex& vv = vViewVertices[size_t(view[k])];
        // A vertex shared by faces with other texture coordinates or colours
        // gets a vertex of its own for each.
        bool reuse = vv.iTLIndex >= 0;
        if (reuse) {
          const TLVertex& t = vImmediateVertices[size_t(vv.iTLIndex)];
          reuse = t.u0 == uv.u && t.v0 == uv.v && t.diffuse == diffuse;
        }
        if (!reuse) {
          int tl = AllocTLVertex();
          EmitTLVertex(tl, view[k]);
          TLVertex& t = vImmediateVertices[size_t(tl)];
          t.u0 = uv.u;
          t.v0 = uv.v;
          const LightmapFaceEntry* lm = inst->GetLightmapEntry(f);
          t.u1 = lm ? lm->afUV[k][0] : 0.0f;
          t.v1 = lm ? lm->afUV[k][1] : 0.0f;
          t.diffuse = diffuse;
        }
        if (IsBehind(vv))
          ++behind;
        else
          maxRhw = std::max(maxRhw, vv.rhw);
      }
      // With all three corners behind the near plane nothing is left to draw; otherwise the count
      // tells the clipper how many to cut off.
      if (behind < 3) EmitNearClippedTriangle(view[0], view[1], view[2], behind);
      // The reuse test above does not compare light map coordinates. A new stamp after each face
      // keeps the next one from taking over a vertex with the wrong pair.
      if (inst->pLightmapTable) ++uStampCounter;
      // The batch's indices are 16-bit: hand it on before it outgrows them.
      if (uImmediateVertexCount > 65000) {
        if (drawAtOnce)
          FlushImmediate(texture, run.pLightmap);
        else
          DeferImmediateTriangles(texture, run.pLightmap);
        // The batch has been handed on, so screen vertex numbers held in the cache no longer fit;
        // the new stamp makes the next faces emit their own.
        ++uStampCounter;
      }
    }
    lastTexture = texture;
    lastLightmap = run.pLightmap;
    lastTexel = TexelSize(inst, ti);
  }
  if (lastTexture) {
    if (pCurrentRasterizer) pCurrentRasterizer->PrepareTexture(lastTexture);
    RequestTextureScale(lastTexture, lastTexel * fDoubleScale * (ortho ? 1.0f : maxRhw));
  }
  // When not drawing at once, the triangles stay in the batch for the caller to defer.
  if (drawAtOnce && uImmediateTriangleCount > 0) FlushImmediate(lastTexture, lastLightmap);
}

void CRenderManager::DrawMeshLayers(CMeshInstance* inst) {
  // Both paths call this after the mesh's own faces, and the layers follow in list order.
  for (CMeshLayer* layer : inst->GetLayers()) DrawMeshLayer(layer);
}
