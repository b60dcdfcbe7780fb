// Lighting faces texel by texel, for the tool and for relighting in place.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/DebugLog.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"
#include "platform/window/PlatformWindow.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceLinks.h"
#include "scene/lightmap/LightmapPacker.h"
#include "scene/lightmap/Lightmaps.h"
#include "scene/mesh/NormalTable.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "spatial/octree/SphereTree.h"

namespace {
constexpr uint32_t kGatherMask = 0x1;
constexpr uint32_t kInfluenceMask = 0x10000400;
constexpr int32_t kMaxBlockSide = 256;

void FaceWorldCorners(CMeshInstance& inst, uint32_t face, TVector3 out[3]) {
  const TTransform& w = inst.GetWorldTransform();
  const TVector3* p = inst.pMesh->GetPositions();
  for (int k = 0; k < 3; ++k) w.TransformPoint(out[k], p[inst.pMesh->GetFaceVertex(face, uint32_t(k))]);
}

uint8_t ChannelByte(float c) {
  // NaN and negative values give 0 and 1.0 or more gives 255; between them the fraction is cut, so
  // 0.25 gives 63.
  float x = 255.0f * c;
  if (!(x > 0.0f)) return 0;
  return x >= 255.0f ? 255 : uint8_t(x);
}

int32_t BlockSide(float length, float spacing) {
  // Length 10 at spacing 0.75 is 13.3 and becomes 14 texels. At least 2 are needed so that corners
  // placed on the first and last texel centres stay apart. The upper limit is applied before the
  // cast, so an infinite quotient is handled too.
  float n = std::ceil(length / spacing);
  if (!(n >= 2.0f)) return 2;  // also a NaN from a zero spacing over zero length
  return n > float(kMaxBlockSide) ? kMaxBlockSide : int32_t(n);
}

void SetTitle(const char* text) {
  DebugPrintf("%s", text);
  plat::SetWindowTitle(text);
}
}  // namespace

uint32_t LightmapTexelColor(const TVector3& c) {
  // Packed as alpha, red, green, blue from the top byte down, with full alpha: (1, 0.5, 0) gives
  // 0xFFFF7F00.
  return 0xFF000000u | uint32_t(ChannelByte(c.x)) << 16 | uint32_t(ChannelByte(c.y)) << 8 | ChannelByte(c.z);
}

void CMeshInstance::LightFaceTexels(CLightManager* L, uint32_t f, uint32_t* T, int32_t R, int32_t rows,
                                    const float c[3][2], int n) {
  // T is a block R texels wide and rows high, and c holds the face's corners in its texels. Each
  // texel in the corners' bounding rectangle averages n by n samples, including texels outside the
  // triangle. ComputeFaceLightmap passes a block of its own, RelightLightmapFace a whole page.
  if (!L || !pMesh || f >= pMesh->uFaceCount || !T || R <= 0 || rows <= 0 || n <= 0) return;
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3;
    // Coinciding corners span no area, so no mapping from texels to the world exists; the texels
    // keep their values.
    if (c[a][0] == c[b][0] && c[a][1] == c[b][1]) return;
  }
  const ShadedMesh& mesh = *pMesh;
  const TTransform& world = GetWorldTransform();
  TVector3 p[3], m[3], q[3];
  FaceWorldCorners(*this, f, p);
  const uint16_t* packed = mesh.GetPackedLightNormals();
  for (int k = 0; k < 3; ++k) {
    const uint32_t ln = mesh.vFaces[f].corners[k].uLightNormal;
    // Without a usable light normal the corner takes the local z axis.
    TVector3 local = packed && ln < mesh.vLightNormals.size() ? GetTableNormal(packed[ln]) : TVector3(0, 0, 1);
    world.TransformVector(m[k], local);
    GetLightSamplePoint(q[k], mesh.GetFaceVertex(f, uint32_t(k)));
  }
  // The texels the corners span, kept inside the block: page coordinates of
  // 1.0 times the page size would name the texel past the last.
  int32_t x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
  for (int k = 0; k < 3; ++k) {
    x0 = std::min(x0, int32_t(c[k][0])), x1 = std::max(x1, int32_t(c[k][0]));
    y0 = std::min(y0, int32_t(c[k][1])), y1 = std::max(y1, int32_t(c[k][1]));
  }
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  // Corners at 0.5 and 3.5 in a block four wide cover texels 0 to 3.
  x1 = std::min(x1, R - 1), y1 = std::min(y1, rows - 1);
  TMatrix G, F;
  TriangleUVToWorldMatrix(G, p, c);
  TriangleFrameInverse(F, p[0], p[1], p[2]);
  const TVector3 N = Cross(p[1] - p[0], p[2] - p[0]);
  const float inv = 1.0f / float(n);
  // Each texel sums n * n samples, so with n = 3 each one counts a ninth, times the global light
  // scale.
  const float scale = GetRenderGlobals().fLightScale / float(n * n);
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) {
      TVector3 sum(0, 0, 0);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          // Samples sit at the centres of an n by n grid: for x = 4 and n = 3 they fall at 4.17,
          // 4.5 and 4.83. The third component of 1 brings in the translation of G.
          TVector3 P = TVector3(float(x) + (float(i) + 0.5f) * inv, float(y) + (float(j) + 0.5f) * inv, 1.0f) * G;
          // A sample outside the face moves to the nearest point on its three edges, so texels
          // along the border get the colour of the face's edge and not that of a point off the
          // surface.
          if (!PointInTriangle(P, p[0], p[1], p[2], N)) {
            TVector3 best, e;
            float bestD = 0.0f;
            for (int k = 0; k < 3; ++k) {
              ClosestPointOnSegment(e, p[k], p[(k + 1) % 3], P);
              float d = (e - P).LengthSquared();
              if (k == 0 || d < bestD) best = e, bestD = d;
            }
            P = best;
          }
          // beta.x and beta.y are the weights of corners 1 and 2; corner 0 gets the rest.
          TVector3 beta = (P - p[0]) * F;
          float b1 = beta.x, b2 = beta.y;
          // Rounding can leave the point slightly outside. The excess is taken equally from both
          // weights: 0.7 and 0.5 become 0.6 and 0.4. With the clamps below, all three weights end
          // between 0 and 1 and add up to 1.
          if (b1 + b2 > 1.0f) {
            float n1 = (1.0f + b1 - b2) * 0.5f, n2 = (1.0f - b1 + b2) * 0.5f;
            b1 = n1, b2 = n2;
            if (b1 < 0.0f)
              b1 = 0.0f, b2 = 1.0f;
            else if (b2 < 0.0f)
              b1 = 1.0f, b2 = 0.0f;
          }
          if (b1 < 0.0f) {
            b1 = 0.0f;
            if (b2 > 1.0f) b2 = 1.0f;
          }
          if (b2 < 0.0f) {
            b2 = 0.0f;
            if (b1 > 1.0f) b1 = 1.0f;
          }
          const float b0 = 1.0f - b1 - b2;
          TVector3 X = p[0] * b0 + p[1] * b1 + p[2] * b2;
          TVector3 S = q[0] * b0 + q[1] * b1 + q[2] * b2;
          TVector3 normal = m[0] * b0 + m[1] * b1 + m[2] * b2;
          // Blended normals are shorter than unit length; a blend that cancels to zero is left
          // alone to avoid dividing by zero.
          float len = normal.Length();
          if (len != 0.0f) normal = normal * (1.0f / len);
          // Lights are chosen afresh for each sample at S, blended from the corners' light sample
          // points, while the shading uses the surface point X. The manager is left with the
          // selection of the last sample.
          L->GatherLights(TAabb(S, S), kGatherMask);
          L->UpdateInfluences(S, true, kInfluenceMask);
          TVector3 lit;
          sum += L->LightPointWorld(lit, normal, X);
        }
      T[size_t(y) * size_t(R) + size_t(x)] = LightmapTexelColor(sum * scale);
    }
}

int32_t CMeshInstance::ComputeFaceLightmap(CLightManager* L, LightmapPacker* P, uint32_t f, float d, int n,
                                           bool collapse) {
  if (!pMesh || !pLightmapTable || f >= uLightmapFaceCount || !P) return -1;
  TVector3 p[3];
  FaceWorldCorners(*this, f, p);
  float len[3];
  // The small addition keeps the length of a degenerate edge above zero.
  for (int k = 0; k < 3; ++k) len[k] = (p[(k + 1) % 3] - p[k]).Length() + 0.001f;
  int a = 0;
  for (int k = 1; k < 3; ++k)
    if (len[k] > len[a]) a = k;
  const int b = (a + 1) % 3, c = (a + 2) % 3;
  float t = ClosestPointParamOnLine(p[a], p[b], p[c]);
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  TVector3 foot = p[a] + (p[b] - p[a]) * t;
  // A base of 5 and a height of 2 at spacing 0.5 give 11 by 5 texels; the added 0.001 pushes exact
  // multiples up by one.
  const int32_t W = BlockSide(len[a], d);
  const int32_t H = BlockSide((foot - p[c]).Length() + 0.001f, d);
  // White throughout, which is what the packer gets when n is 0 and nothing is lit.
  std::vector<uint32_t> texels(size_t(W) * size_t(H), 0xFFFFFFFFu);
  LightmapFaceEntry& e = pLightmapTable[f];
  e.afUV[a][0] = 0.5f, e.afUV[a][1] = 0.5f;
  e.afUV[b][0] = float(W) - 0.5f, e.afUV[b][1] = 0.5f;
  // Corners lie on texel centres, half a texel inside the block. With W = 11, H = 5 and t = 0.5
  // the third corner goes to (5.5, 4.5). These are block texels, whereas RelightLightmapFace later
  // reads the entry as fractions of the page.
  e.afUV[c][0] = std::floor(float(W - 1) * t + 0.5f) + 0.5f, e.afUV[c][1] = float(H) - 0.5f;
  if (n > 0) LightFaceTexels(L, f, texels.data(), W, H, e.afUV, n);
  int32_t w = W, h = H;
  // A block of one colour shrinks to a single texel with all corners on its centre; only texels[0]
  // is then needed.
  if (collapse && std::all_of(texels.begin(), texels.end(), [&](uint32_t v) { return v == texels[0]; })) {
    for (auto& uv : e.afUV) uv[0] = uv[1] = 0.5f;
    w = h = 1;
  }
  return P->AddRect(&e.afUV[0][0], w, h, texels.data());
}

void CMeshInstance::ComputeLightmaps(CRenderManager* rm, LightmapPacker* P, float spacing, int samples,
                                     bool collapse) {
  if (!pMesh || !P) return;
  CLightManager* L = rm ? rm->GetLightManager() : nullptr;
  if (L) {
    L->SelectAll();
    L->TransformSelectedLights(GetWorldTransform());
  }
  ReleaseLightmaps();
  pMesh->pDeviceData.reset();
  uLightmapFaceCount = pMesh->uFaceCount;
  pLightmapTable = new LightmapFaceEntry[uLightmapFaceCount];
  const ShadedMesh* top = pMesh->GetTop();
  char text[96];
  for (uint32_t i = 0; i < pMesh->uFaceCount; ++i) {
    const int32_t ti = pMesh->vFaces[i].iTexture;
    if (ti != -1 && ti >= 0 && uint32_t(ti) < top->uFaceTextureCount) {
      if (CTexture* t = top->GetFaceTexture(uint32_t(ti))) {
        TextureBitmap* bm = t->GetBitmap();
        if (!bm || (!bm->HasPixels() && !bm->pDeviceTexture)) t->Load(nullptr, true);
        // Self-lit faces get no block and keep the default entry of the new table. The test
        // follows the load above, so it sees the flags of a loaded texture.
        if (t->uFlags & texflag::kSelfLit) continue;
      }
    }
    // Gives up the time slice on every eighth face, as the loop can run long; the title changes on
    // every 128th.
    if ((i & 7) == 7) plat::SleepMs(0);
    if ((i & 127) == 127) {
      std::snprintf(text, sizeof text, "Now processing %i//%i. \n", int(i), int(pMesh->uFaceCount));
      SetTitle(text);
    }
    pLightmapTable[i].iPage = ComputeFaceLightmap(L, P, i, spacing, samples, collapse);
  }
}

void CMeshInstance::RelightLightmapFace(uint32_t f, CLightManager* L, int n) {
  CTexture* page = f < uLightmapFaceCount ? GetFaceLightmapTexture(f) : nullptr;
  TextureBitmap* b = page ? page->GetBitmap() : nullptr;
  // LightFaceTexels writes 32-bit texels, so pages of another pixel size are left alone.
  if (!b || !b->HasPixels() || b->uBytesPerPixel != 4) return;
  const LightmapFaceEntry& e = pLightmapTable[f];
  float c[3][2];
  // Turns page fractions into texels: 0.25 on a page 256 wide is 64.
  for (int k = 0; k < 3; ++k) c[k][0] = e.afUV[k][0] * float(b->uWidth), c[k][1] = e.afUV[k][1] * float(b->uHeight);
  // The instance counts as its own drawn instance while it is lit, and its LOD owner is put back
  // afterwards; a return between the two calls would leave the link changed.
  SetInstanceDrawnInstance(this, this);
  LightFaceTexels(L, f, reinterpret_cast<uint32_t*>(b->GetMipData(0)), int32_t(b->uWidth), int32_t(b->uHeight), c,
                  n);
  SetInstanceDrawnInstance(this, GetLODOwner());
  b->uFlags |= 0x200;  // pixels changed: the device copy is refreshed at its next use
}

// ---------------------------------------------------------------- the tool

void GenerateLightmaps(CMeshInstance* instance, CRenderManager* rm, float s, const char* base, bool compute) {
  if (!instance) return;
  CMeshInstance* root = instance->GetRoot();
  LightmapPacker packer;
  std::vector<CMeshInstance*> walk;
  CollectLightmapInstances(root, walk);
  for (CMeshInstance* I : walk) {
    // LOD meshes get twice the spacing, so about half the texels along each side.
    const float spacing = I->pMesh && (I->pMesh->uFlags & meshflag::kLod) ? s * 2.0f : s;
    // Without compute the sample count is 0: blocks keep their sizes but stay white, and only the
    // layout file is written.
    I->ComputeLightmaps(rm, &packer, spacing, compute ? 3 : 0, compute);
    I->RebuildSectionsByLightmap();
  }
  SetTitle("Optimizing Rects in Texture! \n");
  // Comes before the layout is built, because the layout copies corner coordinates and page
  // numbers out of the tables, which must be final by then.
  packer.OptimizeLastPage();
  std::vector<uint8_t> image;
  BuildLightmapLayout(root, uint32_t(packer.GetPageCount()), image);
  const std::string name = LightmapBaseName(root, base);
  if (compute) {
    packer.TakePageTextures(root->vLightmapTextures);
    packer.WritePages(name);
  }
  const std::string layout = name + "_lightmaps.bin";
  if (!plat::WriteWholeFileAtomic(layout, image.data(), image.size())) LogFileCreateError(layout);
  packer.Clear();
}
