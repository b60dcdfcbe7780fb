#pragma once
// Mesh descriptions shared by the mesh tests, and a little image surgery for
// making older or damaged files out of current ones.
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "scene/mesh/MeshWriter.h"

namespace meshtest {

// A closed unit cube over 8 shared vertices; each side has its own four uvs,
// so no uv is shared across sides. Faces wind outwards for (c − a) × (b − a).
inline MeshDescription Cube(int textures = 1) {
  MeshDescription d;
  d.sName = "cube";
  for (int i = 0; i < textures; ++i) d.vTextures.push_back({"side" + std::to_string(i), 8, 8, 0xff806040u + i, {}});
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) d.AddVertex(float(x), float(y), float(z));
  // Sides as quads (a, b, c, d) counter-clockwise seen from outside.
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (int s = 0; s < 6; ++s) {
    uint32_t u0 = d.AddUv(0, 0), u1 = d.AddUv(1, 0), u2 = d.AddUv(1, 1), u3 = d.AddUv(0, 1);
    const int* q = quads[s];
    int32_t t = textures ? s % textures : -1;
    d.AddFace(uint16_t(q[0]), uint16_t(q[2]), uint16_t(q[1]), t, u0, u2, u1);
    d.AddFace(uint16_t(q[0]), uint16_t(q[3]), uint16_t(q[2]), t, u0, u3, u2);
  }
  return d;
}

// A flat n × n grid of vertices in the xy plane, one texture.
inline MeshDescription Grid(uint32_t n, float spacing = 1.0f) {
  MeshDescription d;
  d.sName = "grid";
  d.vTextures.push_back({"ground", 8, 8, 0xff40a040, {}});
  for (uint32_t j = 0; j < n; ++j)
    for (uint32_t i = 0; i < n; ++i) {
      d.AddVertex(float(i) * spacing, float(j) * spacing, 0.0f);
      d.AddUv(float(i) / float(n - 1), float(j) / float(n - 1));
    }
  for (uint32_t j = 0; j + 1 < n; ++j)
    for (uint32_t i = 0; i + 1 < n; ++i) {
      uint32_t a = i + n * j, b = a + 1, c = a + n, e = c + 1;
      d.AddFace(uint16_t(a), uint16_t(c), uint16_t(b), 0, a, c, b);
      d.AddFace(uint16_t(b), uint16_t(c), uint16_t(e), 0, b, c, e);
    }
  return d;
}

// Every block the file has: two morph frames, two textures, markers, an
// attribute with frame transforms hanging from a bone, a clip table, key
// tracks, skin, face normals, face groups, smoothing groups, a patch block
// and a child hanging from the marker.
inline MeshDescription Everything() {
  MeshDescription d = Cube(2);
  d.sName = "everything";
  d.uFrameCount = 2;
  size_t v = d.vPositions.size();
  for (size_t i = 0; i < v; ++i) d.vPositions.push_back(d.vPositions[i] * 2.0f);
  d.AddMarker("string,circle", TVector3(0.5f, 0.5f, 1.0f));
  SkinBone root, arm;
  std::strcpy(root.szName, "root");
  std::strcpy(arm.szName, "arm");
  arm.iParent = 0;
  arm.bindLocal.origin.Set(0, 0, 1);
  arm.uNameId = 7;
  d.vBones = {root, arm};
  for (uint32_t i = 0; i < 8; ++i) {
    d.vWeights.push_back({i, 0, i < 4 ? 1.0f : 0.5f, {0, 0, 1}});
    if (i >= 4) d.vWeights.push_back({i, 1, 0.5f, {0, 1, 0}});
  }
  MeshDescription::Attribute a;
  a.iType = 4;
  a.vData = {1, 2, 3, 4, 5};
  a.bWithFrames = true;
  a.iBone = 1;
  a.transform.origin.Set(1, 2, 3);
  d.vAttributes.push_back(a);
  d.vClips.push_back(AnimationClip::Make("walk", AnimationClip::kKeyTrackRange, AnimationClip::kLoop, 0, 10, 10, 1, 0));
  KeyTrack t;
  t.SetName("arm");
  t.uNameId = 7;
  t.fFrameTime = 0.1f;
  t.vPositionKeys = {{0, 0, {0, 0, 0}}, {1, 0, {0, 0, 2}}};
  t.RecomputeSpans();
  d.vTracks.push_back(t);
  d.bFaceGroups = true;
  d.bSmoothing = true;
  auto patch = std::make_unique<PatchMeshData>();
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) patch->vControl.push_back({TVector3(float(i), float(j), 0), float(i) / 3, float(j) / 3});
  patch->vPatches.emplace_back();
  patch->vPatches[0].uTextureEntry = 0;
  patch->vTextureEntries.push_back({0, {0, 1, 0}});
  PatchSection s;
  s.box = TAabb({0, 0, 0}, {3, 3, 0});
  s.uFirstFace = 0;
  s.uEndFace = 2;
  s.vItems.resize(1);
  s.vItems[0].fill(9);
  patch->vSections.push_back(std::move(s));
  d.pPatch = std::move(patch);
  MeshDescription child = Cube(0);
  child.sName = "everything_LOD";
  for (auto& f : child.vFaces) f.iTexture = 1;
  d.vChildren.push_back(std::move(child));
  d.vChildAttachment.push_back(0);
  return d;
}

inline std::vector<uint8_t> Image(const MeshDescription& d) {
  std::vector<uint8_t> out;
  MakeMeshImage(d, out);
  return out;
}

inline std::vector<uint8_t> WriteImage(ShadedMesh& m) {
  CByteWriter w;
  m.WriteBody(w);
  return w.Buffer();
}

inline uint32_t Word(const std::vector<uint8_t>& img, size_t at) { return ReadU32(img.data() + at); }
inline void SetWord(std::vector<uint8_t>& img, size_t at, uint32_t v) { WriteU32(img.data() + at, v); }

}  // namespace meshtest
