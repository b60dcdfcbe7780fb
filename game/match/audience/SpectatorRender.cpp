/*
 * Draws a spectator mesh in software into a square ARGB image, as one of the direction cameras
 * sees it. PlaceDirectionCamera supplies the view; RenderSpectator skins the mesh, projects it
 * without perspective and fills its triangles against a depth buffer. Uncovered pixels stay zero
 * and drawn ones get full alpha, which is the difference the sprite packer crops by.
 */
#include "game/match/audience/SpectatorRender.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/texture/Texture.h"

namespace {

// Angles are in radians: a pitch of 20 degrees, and a turn of 30 so that twelve directions close
// the circle.
constexpr float kPitch = 0.349066f;
constexpr float kTurn = 0.523598f;
constexpr float kDistance = 10.0f;
// The two light shares add up to 1, so a fully lit face keeps its colour without clipping.
constexpr float kAmbient = 0.45f;
constexpr float kDirectional = 0.55f;

TVector3 TurnAboutZ(const TVector3& v, float a) {
  float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

struct ScreenVertex {
  float x, y, depth;
};

uint32_t Shade(uint32_t texel, uint32_t corner, float light) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    // A texel channel of 200 and a corner channel of 128 at light 0.45 give about 45. The texel's
    // alpha is ignored.
    float c = float((texel >> shift) & 0xFF) * float((corner >> shift) & 0xFF) / 255.0f * light;
    out |= uint32_t(std::clamp(c, 0.0f, 255.0f)) << shift;
  }
  return out;
}

}  // namespace

TTransform PlaceDirectionCamera(int d, const TVector3& centre) {
  TVector3 forward(0, std::cos(kPitch), -std::sin(kPitch));
  TVector3 left(-1, 0, 0);
  TVector3 up(0, std::sin(kPitch), std::cos(kPitch));
  float a = float(d) * kTurn;
  TTransform camera;
  camera.rot.rows[0] = TurnAboutZ(forward, a);
  camera.rot.rows[1] = TurnAboutZ(left, a);
  camera.rot.rows[2] = TurnAboutZ(up, a);
  // Backs away along the view axis, so the centre lands in the middle of the image. For d 0 the
  // camera sits about 9.4 units towards -y and 3.4 up.
  camera.origin = centre - camera.rot.rows[0] * kDistance;
  return camera;
}

void RenderSpectator(CMeshInstance& instance, const TTransform& camera, std::vector<uint32_t>& argb) {
  const int n = kBakeImageSize;
  argb.assign(size_t(n) * n, 0);
  std::vector<float> depth(size_t(n) * n, std::numeric_limits<float>::max());
  ShadedMesh* mesh = instance.GetMesh();
  if (!mesh || mesh->uVertexCount == 0) return;

  instance.SkinVertices();
  // Without a skinned position for every vertex, the mesh's own unskinned positions are drawn.
  const bool skinned = instance.vSkinnedPositions.size() == mesh->uVertexCount;
  const TTransform& world = instance.GetWorldTransform();
  const TVector3* model = skinned ? instance.vSkinnedPositions.data() : mesh->GetPositions();
  std::vector<TVector3> positions(mesh->uVertexCount);
  std::vector<ScreenVertex> screen(mesh->uVertexCount);
  const float texelsPerUnit = float(n) / kBakeOrthoWidth;
  for (uint32_t v = 0; v < mesh->uVertexCount; ++v) {
    world.TransformPoint(positions[v], model[v]);
    TVector3 local;
    camera.InverseTransformPoint(local, positions[v]);
    // Camera frame: x forward, y left, z up.
    screen[v] = {0.5f * float(n) - local.y * texelsPerUnit, 0.5f * float(n) - local.z * texelsPerUnit, local.x};
  }
  // Points almost straight down in world space, hence the negated dot product below: upward
  // normals get nearly full light, sideways ones little more than the ambient share.
  TVector3 light(0.0f, 0.05f, -1.0f);
  light.Normalize();

  for (uint32_t f = 0; f < mesh->uFaceCount; ++f) {
    uint32_t i0 = mesh->GetFaceVertex(f, 0), i1 = mesh->GetFaceVertex(f, 1), i2 = mesh->GetFaceVertex(f, 2);
    if (i0 >= mesh->uVertexCount || i1 >= mesh->uVertexCount || i2 >= mesh->uVertexCount) continue;
    TVector3 normal = Cross(positions[i1] - positions[i0], positions[i2] - positions[i0]);
    if (!normal.Normalize()) continue;
    // Two-sided: the light falls on whichever side faces the camera.
    if (normal.Dot(camera.rot.rows[0]) > 0.0f) normal = -normal;
    float lit = kAmbient + kDirectional * std::max(0.0f, -normal.Dot(light));
    const MeshFace& face = mesh->vFaces[f];
    CTexture* texture = face.iTexture >= 0 ? instance.GetTexture(uint32_t(face.iTexture)) : nullptr;
    const ScreenVertex &a = screen[i0], &b = screen[i1], &c = screen[i2];
    // Twice the signed area. Dividing by it keeps the weights of inside points positive for either
    // winding.
    float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (area == 0.0f) continue;
    int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(n - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(n - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    const MeshUv* uv[3] = {nullptr, nullptr, nullptr};
    // A corner with a bad UV index stays null, and the face is then drawn with white texels.
    for (int k = 0; k < 3; ++k)
      if (face.corners[k].uUv < mesh->vUvs.size()) uv[k] = &mesh->vUvs[face.corners[k].uUv];
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = float(x) + 0.5f, py = float(y) + 0.5f;
        float w0 = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
        float w1 = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
        float w2 = 1.0f - w0 - w1;
        // Zero weights count as inside, so triangles sharing an edge leave no gap between them.
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        // Plain linear weights are exact for depth and UVs because the projection has no
        // perspective.
        float z = w0 * a.depth + w1 * b.depth + w2 * c.depth;
        size_t at = size_t(y) * n + size_t(x);
        if (!(z < depth[at])) continue;
        depth[at] = z;
        uint32_t texel = 0xFFFFFFFFu;
        if (texture && uv[0] && uv[1] && uv[2]) {
          float u = w0 * uv[0]->u + w1 * uv[1]->u + w2 * uv[2]->u;
          float v = w0 * uv[0]->v + w1 * uv[1]->v + w2 * uv[2]->v;
          texel = texture->GetTexel(u, v, 0);
        }
        // The corner with the largest weight gives its colour unblended: weights 0.2, 0.5 and 0.3
        // pick corner 1. Ties go to the lower corner.
        int nearest = w0 >= w1 && w0 >= w2 ? 0 : (w1 >= w2 ? 1 : 2);
        argb[at] = Shade(texel, face.corners[nearest].uColor, lit);
      }
  }
}
