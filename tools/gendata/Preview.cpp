/*
 * Loads a mesh file, poses it through a mesh instance and rasterises it in software into one image
 * with three views side by side. Collect walks the instance tree and flattens it into a plain
 * triangle list with one colour per triangle. WritePreview then fits a bounding box around the
 * list, projects each triangle once per view and lets Canvas settle by depth which one shows.
 */
#include "tools/gendata/Preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scene/instance/MeshInstance.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/mesh/ShadedMesh.h"

namespace gendata {

namespace {

// An RGB image with a depth per pixel, where a smaller depth is nearer. The pixels start dark grey
// and the depths at 1e9, so the first triangle over a pixel wins; at equal depth the one drawn
// earlier stays.
struct Canvas {
  int w, h;
  std::vector<uint8_t> rgb;
  std::vector<float> depth;
  Canvas(int width, int height)
      : w(width), h(height), rgb(size_t(width) * height * 3, 40), depth(size_t(width) * height, 1e9f) {}

  // a, b, c in pixels with depth; flat colour.
  void Fill(const TVector3& a, const TVector3& b, const TVector3& c, uint8_t r, uint8_t g, uint8_t bl) {
    int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x})))),
        x1 = std::min(w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y})))),
        y1 = std::min(h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f) return;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = float(x) + 0.5f, py = float(y) + 0.5f;
        // The weights are divided by the signed area, so they come out positive inside the
        // triangle for either winding, and back faces are drawn too.
        float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        float z = w0 * a.z + w1 * b.z + w2 * c.z;
        size_t i = size_t(y) * w + x;
        if (z >= depth[i]) continue;
        depth[i] = z;
        rgb[i * 3] = r, rgb[i * 3 + 1] = g, rgb[i * 3 + 2] = bl;
      }
  }
};

// Appends three positions to tris for each entry in colours; WritePreview relies on that ratio. A
// hidden node drops only its own faces, and its children are still visited.
void Collect(CMeshInstance* inst, std::vector<TVector3>& tris, std::vector<uint32_t>& colours) {
  ShadedMesh* m = inst->GetMesh();
  if (!m) return;
  // Equipment nodes show only when named in GENDATA_SHOW (comma-separated).
  bool hidden = false;
  if (std::strncmp(m->GetName(), "JOINT_", 6) == 0) {
    const char* show = std::getenv("GENDATA_SHOW");
    hidden = true;
    std::string list = show ? show : "";
    size_t at = 0;
    // Names must match exactly, with no trimming of spaces. In "JOINT_X,JOINT_Y" the first comma
    // is at 7, so the second name is read from 8.
    while (hidden && at <= list.size()) {
      size_t end = list.find(',', at);
      std::string item = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (!item.empty() && item == m->GetName()) hidden = false;
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  if (!hidden && m->uFaceCount) {
    std::vector<TVector3> pos(m->uVertexCount);
    const TTransform& world = inst->GetWorldTransform();
    for (uint32_t v = 0; v < m->uVertexCount; ++v) {
      TVector3 p;
      inst->GetVertexFetch()->GetPosition(v, p);
      if (inst->GetSkeletonNodes())
        pos[v] = p;  // skinned: already in the root's model space (the root sits at the identity)
      else
        world.TransformPoint(pos[v], p);
    }
    for (uint32_t f = 0; f < m->uFaceCount; ++f) {
      for (int k = 0; k < 3; ++k) tris.push_back(pos[m->vIndices[f * 3 + k]]);
      // The colour depends on the texture index alone, so faces sharing a texture share a base
      // colour.
      colours.push_back(uint32_t(m->vFaces[f].iTexture * 0x2f1b3d + 0x606060));
    }
  }
  for (const MeshChildEntry& c : inst->GetChildren())
    if (c.pInstance) Collect(c.pInstance, tris, colours);
}

}  // namespace

bool WritePreview(const std::string& meshFile, const std::string& clip, float time, const std::string& outPpm) {
  ShadedMesh mesh;
  if (!mesh.Load(meshFile.c_str(), nullptr, 0, false, false, true)) return false;
  CMeshInstance inst;
  if (!inst.InitFromMesh(&mesh, false, false, false, 0, 0, nullptr, true, nullptr)) return false;
  if (!clip.empty()) inst.PlayAnimationByName(clip.c_str(), true);
  inst.AdvanceOperations(time);
  std::vector<TVector3> tris;
  std::vector<uint32_t> colours;
  Collect(&inst, tris, colours);
  // Starts from a real vertex, since starting at the origin would stretch the box for a mesh lying
  // away from it. With no triangles the image is just background.
  TAabb box(tris.empty() ? TVector3(0, 0, 0) : tris[0], tris.empty() ? TVector3(0, 0, 0) : tris[0]);
  for (const TVector3& p : tris) {
    box.min.Set(std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z));
    box.max.Set(std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z));
  }
  const int size = 400;
  Canvas img(size * 3, size);
  // One span for all views keeps their scale equal. The factor 1.1 holds the mesh within pixels 18
  // to 382 of its 400, so views do not spill into each other.
  float span = std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z, 0.01f}) * 1.1f;
  TVector3 mid = (box.min + box.max) * 0.5f;
  const TVector3 light = TVector3(0.5f, 0.4f, 0.75f) * (1.0f / std::sqrt(0.25f + 0.16f + 0.5625f));
  // Views: from the left (-y toward +y... shows x to the right), from the front, from above.
  for (int view = 0; view < 3; ++view) {
    for (size_t t = 0; t < colours.size(); ++t) {
      TVector3 q[3];
      for (int k = 0; k < 3; ++k) {
        TVector3 p = tris[t * 3 + size_t(k)] - mid;
        float sx, sy, d;
        if (view == 0)
          sx = p.x, sy = p.z, d = p.y;  // side: forward to the right
        else if (view == 1)
          sx = -p.y, sy = p.z, d = -p.x;  // front: the figure's left on our right
        else
          sx = p.x, sy = p.y, d = -p.z;  // top
        // Image rows run downward, hence the minus on sy.
        q[k] = TVector3(float(view * size) + (sx / span + 0.5f) * size, (0.5f - sy / span) * size, d);
      }
      TVector3 n = Cross(tris[t * 3 + 2] - tris[t * 3], tris[t * 3 + 1] - tris[t * 3]);
      float len = n.Length();
      // The absolute value lights both sides alike, whatever the winding; a triangle without area
      // gets the middle value.
      float s = len > 0 ? std::fabs(n.Dot(light)) / len : 0.5f;
      float shade = 0.35f + 0.65f * s;
      uint32_t c = colours[t];
      img.Fill(q[0], q[1], q[2], uint8_t(((c >> 16) & 0xff) * shade), uint8_t(((c >> 8) & 0xff) * shade),
               uint8_t((c & 0xff) * shade));
    }
  }
  FILE* f = std::fopen(outPpm.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", img.w, img.h);
  std::fwrite(img.rgb.data(), 1, img.rgb.size(), f);
  std::fclose(f);
  return true;
}

}  // namespace gendata
