#pragma once
// A skinned, textured sheet for the mesh instance tests: built in code
// through the mesh writer, so it has sections and bone palettes as a loaded
// mesh would.
#include <cstring>

#include "scene/mesh/MeshWriter.h"

// A 9 × 7 grid facing the camera (at x = 6, looking along +x), checker-
// textured, skinned to a root and a tip bone: the right half follows the
// tip more and more, so turning the tip bends the sheet. With two textures
// the right half is striped, a section of its own.
inline MeshDescription BentSheet(bool twoTextures = false) {
  MeshDescription d;
  d.sName = "sheet";
  MeshDescription::Texture t;
  t.sName = "checker";
  t.uWidth = t.uHeight = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) t.vPixels.push_back(((x / 4 + y / 4) % 2) ? 0xFFF0D060u : 0xFF3060C0u);
  d.vTextures.push_back(t);
  if (twoTextures) {
    t.sName = "stripes";
    t.vPixels.clear();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) t.vPixels.push_back((x / 2) % 2 ? 0xFFE04030u : 0xFFF0F0F0u);
    d.vTextures.push_back(t);
  }
  SkinBone root, tip;
  std::strcpy(root.szName, "root");
  std::strcpy(tip.szName, "tip");
  tip.iParent = 0;
  d.vBones = {root, tip};
  const int cols = 9, rows = 7;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      float y = 2.0f - 4.0f * float(c) / float(cols - 1), z = 1.5f - 3.0f * float(r) / float(rows - 1);
      uint32_t v = d.AddVertex(6.0f, y, z);
      d.AddUv(float(c) / float(cols - 1) * 2.0f, float(r) / float(rows - 1) * 1.5f);
      float blend = c <= 4 ? 0.0f : float(c - 4) / 4.0f;
      if (blend == 0.0f) {
        d.vWeights.push_back({v, 0, 1.0f, {-1, 0, 0}});
      } else {
        d.vWeights.push_back({v, 0, 1.0f - blend, {-1, 0, 0}});
        d.vWeights.push_back({v, 1, blend, {-1, 0, 0}});
      }
    }
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c) {
      uint16_t tl = uint16_t(r * cols + c), tr = uint16_t(tl + 1), bl = uint16_t(tl + cols), br = uint16_t(bl + 1);
      uint16_t texture = twoTextures && c >= 4 ? 1 : 0;
      d.AddFace(tl, tr, br, texture, tl, tr, br);
      d.AddFace(tl, br, bl, texture, tl, br, bl);
    }
  return d;
}

