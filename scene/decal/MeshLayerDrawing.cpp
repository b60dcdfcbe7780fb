// The render manager's side of decal layers: each layer point is found on
// its face of the instance as it is posed now, projected with the
// instance's fog, and the layer's polygons go out as fans, pulled towards
// the viewer so they win the depth test against their own face.
#include <algorithm>

#include "scene/decal/MeshLayer.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureBitmap.h"

namespace {
// The mix slides between the layer colour multiplied by the face's own texel and the plain layer
// colour: 0 is fully modulated, 1 keeps the colour and skips the texel lookup. With own 200,
// surface 128 and mix 0.5, modulated is 100 and the result 150.
uint32_t LayerColour(CMeshInstance* inst, const MeshLayerVertex& v, uint32_t face, float mix, uint8_t fade) {
  TColor c(v.uColor);
  if (mix != 1.0f) {
    TColor texel;
    inst->GetFaceTexel(texel, face, v.fTriU, v.fTriV, true, true);
    auto ch = [mix](uint8_t own, uint8_t surface) {
      const float modulated = float(own) * float(surface) / 256.0f;
      const float x = modulated + (float(own) - modulated) * mix;
      return uint8_t(std::clamp(int(x), 0, 255));
    };
    c = TColor(ch(c.r, texel.r), ch(c.g, texel.g), ch(c.b, texel.b), c.a);
  }
  // Fade scales the alpha in whole numbers, rounding down: 128 at fade 128 becomes 16384 / 255 =
  // 64, while fade 255 leaves it unchanged.
  c.a = uint8_t(uint32_t(c.a) * fade / 255u);
  return ApplyColorHook(c.GetPacked());
}
}  // namespace

void CRenderManager::DrawMeshLayer(CMeshLayer* layer) {
  if (!layer || !layer->pMeshInstance || layer->vFaces.empty()) return;
  CMeshInstance* inst = layer->pMeshInstance;
  if (inst->bHidden || !inst->pMesh || !inst->GetVertexFetch() || !layer->WasDrawn(this)) return;
  const uint8_t fade = layer->GetFade();
  if (fade == 0) return;
  const ShadedMesh* mesh = inst->pMesh;
  TMatrix4 objectToWorld;
  inst->GetWorldTransform().ToMatrix4(objectToWorld);
  SetObjectTransform(objectToWorld);
  ++uStampCounter;
  CVertexFetchInterface* fetch = inst->GetVertexFetch();
  float maxRhw = fRecipFar;

  // Runs when index room gets short and once more after the loop. Depth writing is off just for
  // this batch, so the overlay is tested against the depth buffer without changing it. maxRhw is
  // captured by reference, so the texture scale follows the nearest point in front of the viewer
  // met so far.
  auto flush = [&]() {
    if (uImmediateTriangleCount == 0) {
      uImmediateVertexCount = 0;
      return;
    }
    if (pCurrentRasterizer) pCurrentRasterizer->SetZWrite(false);
    OffsetImmediateDepth(0.0036f);
    float texel = 1.0f;
    if (layer->pTexture) {
      const TextureBitmap* b = layer->pTexture->GetBitmap();
      if (b && b->uWidth > 0 && layer->fProjectionWidth > 0.0f) texel = layer->fProjectionWidth / float(b->uWidth);
    }
    RequestTextureScale(layer->pTexture, texel * fDoubleScale * maxRhw);
    FlushImmediate(layer->pTexture, nullptr);
    if (pCurrentRasterizer) pCurrentRasterizer->SetZWrite(true);
  };

  for (const MeshLayerFace& part : layer->vFaces) {
    if (part.iFace < 0 || uint32_t(part.iFace) >= mesh->uFaceCount || part.iFirst < 0 || part.iEnd - part.iFirst < 3 ||
        size_t(part.iEnd) > layer->vVertices.size())
      continue;
    // Room for the whole fan and its near-plane splits in 16-bit indices.
    if (uImmediateVertexCount + 2u * uint32_t(part.iEnd - part.iFirst) > 65000u) flush();
    const uint32_t face = uint32_t(part.iFace);
    const uint32_t v0 = mesh->GetFaceVertex(face, 0);
    TVector3 a, b, c;
    fetch->GetPosition(v0, a);
    fetch->GetPosition(mesh->GetFaceVertex(face, 1), b);
    fetch->GetPosition(mesh->GetFaceVertex(face, 2), c);
    // One fog factor, from the face's first corner, serves the whole polygon; 1 is used when the
    // vertex cache does not reach that corner.
    const float elevation = v0 < inst->vVertexCache.size() ? inst->vVertexCache[v0].fFogFactor : 1.0f;
    const int firstView = int(uViewVertexCount);
    for (int32_t k = part.iFirst; k < part.iEnd; ++k) {
      const MeshLayerVertex& lv = layer->vVertices[size_t(k)];
      // The layer keeps weights on the face, not positions, so it follows a posed or morphed mesh:
      // u 0.25 and v 0.5 give a quarter of a, a quarter of b and half of c.
      const TVector3 p = a + (b - a) * lv.fTriU + (c - a) * lv.fTriV;
      const int view = AllocViewVertex();
      ProjectMeshVertex(view, p, elevation);
      const int tl = AllocTLVertex();
      EmitTLVertex(tl, view);
      TLVertex& t = vImmediateVertices[size_t(tl)];
      t.u0 = lv.fTexU;
      t.v0 = lv.fTexV;
      t.u1 = t.v1 = 0.0f;
      t.diffuse = LayerColour(inst, lv, face, layer->fMixFactor, fade);
      const ViewVertex& vv = vViewVertices[size_t(view)];
      if (!IsBehind(vv)) maxRhw = std::max(maxRhw, vv.rhw);
    }
    const int n = part.iEnd - part.iFirst;
    // A polygon of n points gives n − 2 triangles around its first: five points give 0-1-2, 0-2-3
    // and 0-3-4. The indices count on from firstView, so the points' view vertices must be
    // allocated in one unbroken run.
    for (int j = 2; j < n; ++j) {
      const int i0 = firstView, i1 = firstView + j - 1, i2 = firstView + j;
      const int behind = int(IsBehind(vViewVertices[size_t(i0)])) + int(IsBehind(vViewVertices[size_t(i1)])) +
                         int(IsBehind(vViewVertices[size_t(i2)]));
      if (behind < 3) EmitNearClippedTriangle(i0, i1, i2, behind);
    }
  }
  flush();
}
