/*
 * Builds mesh parts from simple solids and tidies the texture slots of finished meshes. Each solid
 * places its points through Vertex and joins them through Tri or Quad, so winding, uv numbering,
 * colour and weights are settled there. Texture, colour and bone are current state that applies to
 * the parts added afterwards. FinishSkinNormals has to follow the last part, because it sums over
 * the faces present. The texture functions at the end work on whole meshes and take account of
 * animation frames.
 */
#include "tools/gendata/Builder.h"

#include <cmath>

#include "scene/mesh/MeshFlags.h"

namespace gendata {

namespace {
constexpr float kPi = 3.14159265f;

// A zero-length vector becomes (0, 0, 1), so a tube with equal ends still gets a usable axis.
TVector3 Normalised(TVector3 v) {
  float l = v.Length();
  return l > 0.0f ? v * (1.0f / l) : TVector3(0, 0, 1);
}
}  // namespace

// Adds one uv with each position, which keeps both indices equal; Tri passes the vertex index as
// the uv index and depends on that. Indices are 16 bits wide, so a description has to stay within
// 65536 vertices. The weight's normal is a placeholder until FinishSkinNormals.
uint16_t CMeshBuilder::Vertex(const TVector3& p, float u, float v, int bone) {
  uint32_t i = d.AddVertex(p.x, p.y, p.z);
  d.AddUv(u, v);
  if (bone >= 0) d.vWeights.push_back({i, uint16_t(bone), 1.0f, {0, 0, 1}});
  return uint16_t(i);
}

void CMeshBuilder::Tri(uint16_t a, uint16_t b, uint16_t c) {
  // The engine's front faces run clockwise.
  d.AddFace(a, c, b, iTexture, a, c, b);
  MeshDescription::Face& f = d.vFaces.back();
  f.color[0] = f.color[1] = f.color[2] = uColour;
}

void CMeshBuilder::Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t e) {
  Tri(a, b, c);
  Tri(a, c, e);
}

// Spans each ring with s and t across the axis. For the axis (0, 0, 1) and the hint (0, 1, 0), t
// is (0, 1, 0), so squash 1.5 makes the tube half as wide again in y.
void CMeshBuilder::Tube(const TVector3& a, const TVector3& b, float ra, float rb, int sides, float squash, int boneB,
                        const TVector3& sideHint) {
  TVector3 axis = Normalised(b - a);
  TVector3 s = Cross(axis, sideHint);
  // An axis along sideHint gives no cross product, so x stands in as the hint.
  if (s.LengthSquared() < 1e-6f) s = Cross(axis, TVector3(1, 0, 0));
  s = Normalised(s);
  TVector3 t = Normalised(Cross(s, axis));  // along sideHint
  int bb = boneB >= 0 ? boneB : iBone;
  std::vector<uint16_t> ringA, ringB;
  // The last point repeats the first position, so that u can reach 1 at the seam instead of
  // falling back to 0.
  for (int k = 0; k <= sides; ++k) {
    float ang = 2.0f * kPi * float(k) / float(sides);
    TVector3 dir = s * std::cos(ang) + t * (std::sin(ang) * squash);
    float u = float(k) / float(sides);
    ringA.push_back(Vertex(a + dir * ra, u, 0.0f, iBone));
    ringB.push_back(Vertex(b + dir * rb, u, 1.0f, bb));
  }
  for (int k = 0; k < sides; ++k) Quad(ringA[k], ringB[k], ringB[k + 1], ringA[k + 1]);
  uint16_t ca = Vertex(a, 0.5f, 0.0f, iBone), cb = Vertex(b, 0.5f, 1.0f, bb);
  for (int k = 0; k < sides; ++k) {
    Tri(ca, ringA[k], ringA[k + 1]);
    Tri(cb, ringB[k + 1], ringB[k]);
  }
}

void CMeshBuilder::Box(const TVector3& lo, const TVector3& hi) {
  // Bits 0, 1 and 2 of the number choose hi for x, y and z: corner 5 is (hi.x, lo.y, hi.z).
  auto corner = [&](int i) { return TVector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
  // Each side gets its own four corners so the edges stay sharp.
  static const int kSides[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& side : kSides) {
    uint16_t v[4];
    static const float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) v[k] = Vertex(corner(side[k]), kU[k], kV[k], iBone);
    // kSides lists the corners counter-clockwise as seen from inside; taking them backwards turns
    // the face outwards.
    Quad(v[0], v[3], v[2], v[1]);
  }
}

void CMeshBuilder::Ellipsoid(const TVector3& c, const TVector3& r, int rings, int segments, bool upperOnly) {
  std::vector<uint16_t> grid;
  for (int i = 0; i <= rings; ++i) {
    float phi = (upperOnly ? 0.5f : 1.0f) * kPi * float(i) / float(rings);  // 0 at the top
    for (int j = 0; j <= segments; ++j) {
      float th = 2.0f * kPi * float(j) / float(segments);
      TVector3 p(c.x + r.x * std::sin(phi) * std::cos(th), c.y + r.y * std::sin(phi) * std::sin(th),
                 c.z + r.z * std::cos(phi));
      grid.push_back(Vertex(p, float(j) / float(segments), float(i) / float(rings), iBone));
    }
  }
  const int w = segments + 1;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      uint16_t a = grid[size_t(i * w + j)], b = grid[size_t(i * w + j + 1)];
      uint16_t e = grid[size_t((i + 1) * w + j)], f = grid[size_t((i + 1) * w + j + 1)];
      // All points of the top row coincide, as do those of a full ellipsoid's bottom row, so
      // triangles with two corners there would have no area and are left out. A dome's last row is
      // its rim and keeps them.
      if (i > 0) Tri(a, e, b);
      if (i + 1 < rings || upperOnly) Tri(b, e, f);
    }
}

void CMeshBuilder::Disc(const TVector3& centre, const TVector3& normal, float radius, int segments) {
  TVector3 n = Normalised(normal);
  TVector3 s = Cross(n, TVector3(0, 0, 1));
  if (s.LengthSquared() < 1e-6f) s = TVector3(1, 0, 0);
  s = Normalised(s);
  TVector3 t = Cross(n, s);
  uint16_t c = Vertex(centre, 0.5f, 0.5f, iBone);
  std::vector<uint16_t> ring;
  for (int k = 0; k <= segments; ++k) {
    float a = 2.0f * kPi * float(k) / float(segments);
    float cs = std::cos(a), sn = std::sin(a);
    ring.push_back(Vertex(centre + s * (cs * radius) + t * (sn * radius), 0.5f + 0.5f * cs, 0.5f + 0.5f * sn, iBone));
  }
  for (int k = 0; k < segments; ++k) Tri(c, ring[size_t(k)], ring[size_t(k + 1)]);
}

// The normal follows the order of a, b and c, so reversing them swaps front and back but the faces
// still look outwards.
void CMeshBuilder::Wedge(const TVector3& a, const TVector3& b, const TVector3& c, float t) {
  TVector3 n = Normalised(Cross(b - a, c - a)) * t;
  uint16_t fa = Vertex(a + n, 0, 0, iBone), fb = Vertex(b + n, 1, 0, iBone), fc = Vertex(c + n, 0, 1, iBone);
  uint16_t ka = Vertex(a - n, 0, 0, iBone), kb = Vertex(b - n, 1, 0, iBone), kc = Vertex(c - n, 0, 1, iBone);
  Tri(fa, fb, fc);
  Tri(ka, kc, kb);
  Quad(ka, kb, fb, fa);
  Quad(kb, kc, fc, fb);
  Quad(kc, ka, fa, fc);
}

// Cross products are summed at full length, so larger faces weigh more. A vertex in no face gets
// (0, 0, 1).
void CMeshBuilder::FinishSkinNormals() {
  std::vector<TVector3> sum(d.GetVertexCount(), TVector3(0, 0, 0));
  for (const MeshDescription::Face& f : d.vFaces) {
    const TVector3& a = d.vPositions[f.v[0]];
    const TVector3& b = d.vPositions[f.v[1]];
    const TVector3& c = d.vPositions[f.v[2]];
    // Stored clockwise: the outward normal is (c - a) × (b - a).
    TVector3 n = Cross(c - a, b - a);
    for (uint16_t v : f.v) sum[v] += n;
  }
  for (MeshDescription::Weight& w : d.vWeights)
    if (w.uVertex < sum.size()) w.normal = Normalised(sum[w.uVertex]);
}

namespace {
// The slot words of a texture animation: the driven texture, then each frame.
template <typename Fn>
void ForEachAnimationSlot(std::vector<uint8_t>& data, Fn&& fn) {
  // Words are handled lowest byte first whatever the host's order; fn's result replaces the word,
  // so a caller that only looks returns it unchanged.
  auto word = [&](size_t at) {
    uint32_t w = 0;
    for (int b = 0; b < 4; ++b) w |= uint32_t(data[at + size_t(b)]) << (8 * b);
    uint32_t out = fn(w);
    for (int b = 0; b < 4; ++b) data[at + size_t(b)] = uint8_t(out >> (8 * b));
  };
  if (data.size() < meshattr::kTexAnimFramesAt) return;
  word(meshattr::kTexAnimFaceTextureAt);
  for (size_t at = meshattr::kTexAnimFramesAt; at + 4 <= data.size(); at += 4) word(at);
}

// Frames of a texture animation are slots no face names until the
// animation picks them: they count as used.
void MarkUsed(MeshDescription& d, std::vector<bool>& used) {
  for (const MeshDescription::Face& f : d.vFaces)
    if (f.iTexture >= 0 && size_t(f.iTexture) < used.size()) used[size_t(f.iTexture)] = true;
  for (MeshDescription::Attribute& a : d.vAttributes)
    if (a.iType == meshattr::kTextureAnimation)
      ForEachAnimationSlot(a.vData, [&](uint32_t slot) {
        if (slot < used.size()) used[slot] = true;
        return slot;
      });
  for (MeshDescription& c : d.vChildren) MarkUsed(c, used);
}
void Renumber(MeshDescription& d, const std::vector<int32_t>& map) {
  for (MeshDescription::Face& f : d.vFaces)
    if (f.iTexture >= 0 && size_t(f.iTexture) < map.size()) f.iTexture = map[size_t(f.iTexture)];
  for (MeshDescription::Attribute& a : d.vAttributes)
    if (a.iType == meshattr::kTextureAnimation)
      ForEachAnimationSlot(a.vData, [&](uint32_t slot) { return slot < map.size() ? uint32_t(map[slot]) : slot; });
  for (MeshDescription& c : d.vChildren) Renumber(c, map);
}
}  // namespace

// With slots 0 and 2 used out of three, map becomes {0, -1, 1}. The -1 reaches no face or frame,
// because MarkUsed visits the same references that Renumber rewrites, children included.
void PruneUnusedTextures(MeshDescription& d) {
  std::vector<bool> used(d.vTextures.size(), false);
  MarkUsed(d, used);
  std::vector<int32_t> map(d.vTextures.size(), -1);
  std::vector<MeshDescription::Texture> kept;
  for (size_t i = 0; i < d.vTextures.size(); ++i)
    if (used[i]) {
      map[i] = int32_t(kept.size());
      kept.push_back(std::move(d.vTextures[i]));
    }
  d.vTextures = std::move(kept);
  Renumber(d, map);
}

void ShareAnimationCoverage(ShadedMesh& mesh) {
  std::vector<float>& cov = mesh.vCoverage;
  for (const MeshAttribute& a : mesh.vAttributes) {
    if (a.iType != meshattr::kTextureAnimation || a.vData.size() < meshattr::kTexAnimFramesAt) continue;
    const uint32_t driven = a.GetDataWord(meshattr::kTexAnimFaceTextureAt);
    if (driven >= cov.size()) continue;
    for (size_t at = meshattr::kTexAnimFramesAt; at + 4 <= a.vData.size(); at += 4) {
      const uint32_t frame = a.GetDataWord(at);
      // Only an empty entry is filled, so a frame with coverage of its own keeps it.
      if (frame < cov.size() && !(cov[frame] > 0.0f)) cov[frame] = cov[driven];
    }
  }
}

}  // namespace gendata
