// Camera-facing primitives: sprites, billboards, beams and swept quads are
// built in screen space and deferred, so they draw back to front at the end
// of the pass; screen polygons are drawn at once.
#include <algorithm>
#include <cmath>

#include "scene/texture/DDTexture.h"
#include "scene/render/Fog.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureBitmap.h"

namespace {
TVector3 NormalizeApprox(const TVector3& v) {
  float l = ApproxVectorLength(v);
  return l != 0.0f ? v * (1.0f / l) : v;
}
}  // namespace

// pixels is how many screen pixels one full 0 to 1 run of the texture coordinates covers. The
// bitmap is fetched again after PrepareTexture because it may not have existed before.
void CRenderManager::RequestTextureScale(CTexture* texture, float pixels) {
  if (!texture) return;
  TextureBitmap* bitmap = texture->GetBitmap();
  if ((!bitmap || !bitmap->pDeviceTexture) && pCurrentRasterizer) {
    pCurrentRasterizer->PrepareTexture(texture);
    bitmap = texture->GetBitmap();
  }
  if (bitmap && bitmap->pDeviceTexture) bitmap->pDeviceTexture->RequestScale(pixels);
}

int CRenderManager::AddSpriteVertex(float sx, float sy, float sz, float rhw, uint32_t diffuse, uint32_t specular,
                                    float u, float v) {
  int i = AddDeferredVertex();
  TLVertex& t = vDeferredVertices[static_cast<size_t>(i)];
  t.sx = sx;
  t.sy = sy;
  t.sz = sz;
  t.rhw = rhw;
  t.diffuse = diffuse;
  t.specular = specular;
  t.u0 = u;
  t.v0 = v;
  t.u1 = 0.0f;
  t.v1 = 0.0f;
  return i;
}

// The quad's four vertices must follow one another from firstVertex, which DrawBeam later reads
// back from iB. depth is a view-space x.
void CRenderManager::AddQuadEntry(int firstVertex, CTexture* texture, float depth) {
  int e = BeginDeferredEntry();
  DeferredPrimitive& d = vDeferred[static_cast<size_t>(e)];
  d.uKind = DeferredKind::Quad;
  d.fSortDepth = depth;
  d.iA = 0;
  d.iB = firstVertex;
  d.pTexture1 = texture;
}

// Divides by the straight-line distance, not the view depth, so turning the camera leaves the
// result alone. With a focal length of 320, size 2 at distance 10 gives 64 pixels; the floor of
// 0.1 prevents a division by zero at the camera.
float CRenderManager::GetProjectedSize(const TVector3& point, float size) const {
  if (ownCamera.orthographic) return size * fOrthoScale;
  float d = ApproxVectorLength(point - ownCamera.view.origin);
  if (d < 0.1f) d = 0.1f;
  return size * fFocalLength / d;
}

namespace {
// Projection of a view point in front of the near plane.
struct CProjected {
  float sx, sy, sz, rhw;
};
}  // namespace

// In perspective p.x must be positive, since r is its reciprocal. View y points left and z up
// while screen x grows right and y down, hence the subtractions. With fNearTimesFar as near × far,
// sz starts at 0 on the near plane in both modes: near 1, far 100, x = 1 gives 100 - 1 × 100 = 0.
static CProjected Project(const CRenderManager& rm, const TVector3& p) {
  CProjected out;
  if (rm.GetCamera().orthographic) {
    out.sx = rm.fCentreX - p.y * rm.fOrthoScale + rm.fViewportOriginX;
    out.sy = rm.fCentreY - p.z * rm.fOrthoScale + rm.fViewportOriginY;
    out.sz = (p.x - rm.fNear) * rm.fDepthScale;
    out.rhw = rm.fRecipNear;
  } else {
    float r = 1.0f / p.x;
    out.sx = rm.fCentreX - p.y * rm.fFocalLength * r + rm.fViewportOriginX;
    out.sy = rm.fCentreY - p.z * rm.fFocalLength * r + rm.fViewportOriginY;
    out.sz = (rm.fFar - r * rm.fNearTimesFar) * rm.fDepthScale;
    out.rhw = r;
  }
  return out;
}

// Projects the point alone and spreads the corners around it in pixels, so the whole quad shares
// one depth, rhw and fog value. In offsets, bit 0 of the index picks the u side and bit 1 the v
// side.
void CRenderManager::DrawProjectedQuad(const TVector3& point, float size, const float offsets[4][2],
                                       CTexture* texture, TColor color) {
  TVector3 v = WorldToView(point);
  if (!(v.x > fNear)) return;
  CProjected c = Project(*this, v);
  float s = size * ProjectionScale(c.rhw);
  uint32_t fogWord = FogSpecular(FogVisibility(v, point.z));
  RequestTextureScale(texture, 2.0f * s);
  uint32_t diffuse = ApplyColorHook(color.GetPacked());
  int first = -1;
  for (int i = 0; i < 4; ++i) {
    int k = AddSpriteVertex(c.sx + s * offsets[i][0], c.sy + s * offsets[i][1], c.sz, c.rhw, diffuse, fogWord,
                            (i & 1) ? 0.98f : 0.02f, i >= 2 ? 0.98f : 0.02f);
    if (i == 0) first = k;
  }
  AddQuadEntry(first, texture, v.x);
}

void CRenderManager::DrawSprite(const TVector3& point, float size, CTexture* texture, TColor color) {
  static const float kSquare[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  DrawProjectedQuad(point, size, kSquare, texture, color);
}

namespace {
// Corner i of a quad spanned by two screen axes: ±a ± b, the sign of a from
// bit 0 and the sign of b from bit 1.
void AxisCorners(float out[4][2], float ax, float ay, float bx, float by) {
  for (int i = 0; i < 4; ++i) {
    float s1 = (i & 1) ? -1.0f : 1.0f, s2 = (i & 2) ? -1.0f : 1.0f;
    out[i][0] = s1 * ax + s2 * bx;
    out[i][1] = s1 * ay + s2 * by;
  }
}
}  // namespace

// (dx, dy) becomes the second axis and its perpendicular (-dy, dx) the first, so the edge with v =
// 0.02 lies on the side the direction points to. Nothing is normalised: a direction of length 2
// doubles the sprite.
void CRenderManager::DrawAlignedSprite(const TVector3& point, float dx, float dy, float size, CTexture* texture,
                                       TColor color) {
  float corners[4][2];
  AxisCorners(corners, -dy, dx, dx, dy);
  DrawProjectedQuad(point, size, corners, texture, color);
}

void CRenderManager::DrawOrientedSprite(const TVector3& point, float ax, float ay, float bx, float by,
                                        CTexture* texture, TColor color) {
  float corners[4][2];
  AxisCorners(corners, ax, ay, bx, by);
  DrawProjectedQuad(point, 1.0f, corners, texture, color);
}

// A and B are half extents in view space. Each corner is projected by itself, so a tilted quad
// shows perspective, unlike one from DrawProjectedQuad. The corners run B + A, B - A, -B + A, -B -
// A.
void CRenderManager::DrawViewQuad(const TVector3& point, const TVector3& A, const TVector3& B, CTexture* texture,
                                  const float u[2], const float v[2], TColor color, bool billboardV) {
  TVector3 centre = WorldToView(point);
  if (centre.x < fNear) return;
  float e = (pFog && pFog->bEnabled) ? pFog->GetElevationFactor(point.z) : 1.0f;
  uint32_t diffuse = ApplyColorHook(color.GetPacked());
  TVector3 corners[4];
  // All corners are checked before the first vertex is added, so a rejected quad leaves no stray
  // vertices. Nothing is clipped: one corner at or behind the near plane drops the whole quad.
  for (int i = 0; i < 4; ++i) {
    corners[i] = centre + (i > 1 ? -B : B) + ((i & 1) ? -A : A);
    if (!(corners[i].x > fNear)) return;
  }
  TVector3 ab = A + B;
  float extent = std::fabs(ab.x) + std::fabs(ab.y) + std::fabs(ab.z);
  int first = -1;
  for (int i = 0; i < 4; ++i) {
    CProjected p = Project(*this, corners[i]);
    uint32_t fogWord = FogSpecular(FogVisibilityWithElevation(corners[i], e));
    float vv = billboardV ? (i < 2 ? v[1] : v[0]) : (i < 2 ? 0.98f : 0.02f);
    int k = AddSpriteVertex(p.sx, p.sy, p.sz, p.rhw, diffuse, fogWord, (i & 1) ? u[1] : u[0], vv);
    RequestTextureScale(texture, extent * ProjectionScale(p.rhw));
    if (i == 0) first = k;
  }
  AddQuadEntry(first, texture, centre.x);
}

void CRenderManager::DrawStretchedSprite(const TVector3& point, const TVector3& viewA, const TVector3& viewB,
                                         CTexture* texture, TColor color) {
  const float u[2] = {0.02f, 0.98f}, v[2] = {0.02f, 0.98f};
  DrawViewQuad(point, viewA, viewB, texture, u, v, color, false);
}

void CRenderManager::DrawViewBillboard(const TVector3& point, const TVector3& viewA, const TVector3& viewB,
                                       CTexture* texture, float u0, float v0, float u1, float v1, TColor color) {
  const float u[2] = {u0, u1}, v[2] = {v0, v1};
  DrawViewQuad(point, viewA, viewB, texture, u, v, color, true);
}

void CRenderManager::DrawBillboard(const TVector3& point, const TVector3& worldA, const TVector3& worldB,
                                   CTexture* texture, float u0, float v0, float u1, float v1, TColor color) {
  // Axes are directions: only the rotation part of the view matrix applies.
  const float* m = viewMatrix.m;
  auto rotate = [m](const TVector3& d) {
    return TVector3(d.x * m[0] + d.y * m[4] + d.z * m[8], d.x * m[1] + d.y * m[5] + d.z * m[9],
                    d.x * m[2] + d.y * m[6] + d.z * m[10]);
  };
  DrawViewBillboard(point, rotate(worldA), rotate(worldB), texture, u0, v0, u1, v1, color);
}

// Builds a billboard whose long axis follows the segment and whose width axis is perpendicular to
// both the segment and the line of sight, which turns the strip's face to the camera.
void CRenderManager::DrawBeam(const TVector3& start, const TVector3& end, float halfWidth, CTexture* texture,
                              float u0, TColor endColor, float v0, float u1, float v1, TColor startColor) {
  const TVector3& cam = ownCamera.view.origin;
  const TVector3& fwd = ownCamera.view.rot.rows[0];
  // halfWidth is taken off because corners can reach that much nearer than the axis, and
  // DrawViewQuad would then drop the whole beam. With near 1, ds = -1 and de = 3, the start moves
  // by 2 / 4, to the middle.
  float ds = Dot(start - cam, fwd) - halfWidth;
  float de = Dot(end - cam, fwd) - halfWidth;
  TVector3 s = start, e = end;
  if (ds < fNear) {
    if (de < fNear) return;
    s = start + (end - start) * ((fNear - ds) / (de - ds));
  } else if (de < fNear) {
    e = end + (start - end) * ((fNear - de) / (ds - de));
  }
  TVector3 B = (e - s) * 0.5f;
  TVector3 centre = s + B;
  TVector3 A = NormalizeApprox(Cross(centre - cam, B)) * halfWidth;
  size_t before = vDeferred.size();
  DrawBillboard(centre, A, B, texture, u0, v0, u1, v1, startColor);
  // The billboard may have been dropped; without this check back() would recolour another
  // primitive or read an empty list.
  if (vDeferred.size() > before) {
    int first = vDeferred.back().iB;
    uint32_t c = ApplyColorHook(endColor.GetPacked());
    // Vertices first and first + 1 are the +B edge, the beam's end, so the colour runs from
    // startColor to endColor along its length.
    vDeferredVertices[static_cast<size_t>(first)].diffuse = c;
    vDeferredVertices[static_cast<size_t>(first + 1)].diffuse = c;
  }
}

// The points go round the outline. The first is the anchor: it must lie in front of the near
// plane, and its fog and depth serve the whole quad.
void CRenderManager::DrawSweptQuad(const TVector3 points[4], TColor color, int, CTexture* texture) {
  TVector3 v0 = WorldToView(points[0]);
  if (!(v0.x > fNear)) return;
  uint32_t fogWord = FogSpecular(FogVisibility(v0, points[0].z));
  if (texture && texture->GetBitmap())
    RequestTextureScale(texture, 2.0f * static_cast<float>(texture->GetBitmap()->uWidth));
  uint32_t diffuse = ApplyColorHook(color.GetPacked());
  static const float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Turns outline order into the row order of the other quads: points 2 and 3 go to slots 3 and 2.
  static const int kSlot[4] = {0, 1, 3, 2};
  int first = static_cast<int>(vDeferredVertices.size());
  for (int i = 0; i < 4; ++i) AddDeferredVertex();
  for (int i = 0; i < 4; ++i) {
    TVector3 v = i == 0 ? v0 : WorldToView(points[i]);
    // A later point behind the near plane is pulled onto it along the line
    // from the first point, rather than projected to the screen corner.
    if (!(v.x > fNear)) {
      // With near 1, v0.x = 3 and v.x = -1, t is -2 / -4 = 0.5 and the new x is 3 - 4 × 0.4995 =
      // 1.002; the factor 0.999 keeps it just in front of the plane.
      float t = (fNear - v0.x) / (v.x - v0.x);
      v = v0 + (v - v0) * (t * 0.999f);
    }
    CProjected p = Project(*this, v);
    TLVertex& t = vDeferredVertices[static_cast<size_t>(first + kSlot[i])];
    t = TLVertex{p.sx, p.sy, p.sz, p.rhw, diffuse, fogWord, kUV[i][0], kUV[i][1], 0.0f, 0.0f};
  }
  AddQuadEntry(first, texture, v0.x);
}

void CRenderManager::DrawScreenPolygon(const ScreenPoint* points, CTexture* texture, int count) {
  ++uStampCounter;
  if (count < 3) return;
  // Restarts the shared immediate batch; triangles still waiting in it would be lost.
  uImmediateVertexCount = 0;
  uImmediateTriangleCount = 0;
  for (int i = 0; i < count; ++i) {
    int k = AllocTLVertex();
    vImmediateVertices[static_cast<size_t>(k)] =
        TLVertex{points[i].x, points[i].y, fNearDepth, 1.0f, ApplyColorHook(points[i].color.GetPacked()),
                 0xFF000000u, points[i].u, points[i].v, 0.0f, 0.0f};
  }
  // Largest number of pixels per unit of texture coordinate along the edges, the closing one left
  // out. An edge from x = 0 to 200 with u from 0 to 1 gives 200; edges with no texture change are
  // skipped, as they would divide by zero.
  float ratio = 0.0f;
  for (int i = 0; i + 1 < count; ++i) {
    float duv = std::fabs(points[i + 1].u - points[i].u) + std::fabs(points[i + 1].v - points[i].v);
    if (duv == 0.0f) continue;
    float dxy = std::fabs(points[i + 1].x - points[i].x) + std::fabs(points[i + 1].y - points[i].y);
    ratio = std::max(ratio, dxy / duv);
  }
  RequestTextureScale(texture, ratio);
  const int last = count - 1;
  // For four points the triangles are 3, 1, 2 and 3, 0, 1, both in the winding of the points.
  // Indices are 16-bit, so count must not exceed 65536.
  for (int i = 2; i <= last; ++i) {
    int t = AllocTriangle();
    uint16_t* idx = vImmediateIndices.data() + 3 * t;
    idx[0] = static_cast<uint16_t>(last);
    idx[1] = static_cast<uint16_t>(last - i);
    idx[2] = static_cast<uint16_t>(last - i + 1);
  }
  FlushImmediate(texture, nullptr);
}
