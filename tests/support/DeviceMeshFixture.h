/*
 * Fills ShadedMesh objects directly, without reading any asset. Both builders go through the same
 * stages: Create sizes the arrays, positions and texture coordinates are written, then the faces,
 * and last a section table is attached. Faces share vertices through vIndices, while the table
 * gives each face corner an entry of its own, numbered 3 * face + corner. The caller owns the
 * returned mesh.
 */
#pragma once
// Meshes built in code for the device's mesh tests: a strip of quads along
// x, cut into sections of equal size, each section with its own face
// texture; optionally skinned to bones laid along the strip.
#include <memory>
#include <vector>

#include "scene/mesh/ShadedMesh.h"
#include "scene/mesh/SkinData.h"

struct StripMeshDesc {
  uint32_t uSections = 1;
  uint32_t uQuadsPerSection = 4;
  uint32_t uFrames = 1;
  float fQuadWidth = 1.0f;
  float fHeight = 1.0f;
  uint32_t uBones = 0;  // skinned when not 0: vertex weights on the two nearest bones
};

inline std::unique_ptr<ShadedMesh> MakeStripMesh(const StripMeshDesc& desc) {
  auto mesh = std::make_unique<ShadedMesh>();
  uint32_t quads = desc.uSections * desc.uQuadsPerSection;
  uint32_t vertices = 2 * (quads + 1), faces = 2 * quads;
  // Has to come first, as the loops below write into the mesh's arrays by index. The defaults give
  // 4 quads, 10 vertices and 8 faces.
  mesh->Create("strip", vertices, faces, desc.uSections, desc.uSections, vertices, desc.uFrames);
  for (uint32_t f = 0; f < desc.uFrames; ++f)
    for (uint32_t i = 0; i <= quads; ++i) {
      float x = float(i) * desc.fQuadWidth, dz = float(f) * 0.5f;
      // Frames lie one after another, each a full set of vertices, and each is moved 0.5 further
      // along z so that frames can be told apart. Even vertices form the bottom edge, odd ones the
      // top.
      mesh->vAllPositions[size_t(f) * vertices + 2 * i] = TVector3(x, 0.0f, dz);
      mesh->vAllPositions[size_t(f) * vertices + 2 * i + 1] = TVector3(x, 0.0f, desc.fHeight + dz);
    }
  for (uint32_t i = 0; i <= quads; ++i) {
    // One section spans exactly one texture width: with 4 quads per section, column 6 gets u =
    // 1.5.
    mesh->vUvs[2 * i] = {float(i) / float(desc.uQuadsPerSection), 1.0f};
    mesh->vUvs[2 * i + 1] = {float(i) / float(desc.uQuadsPerSection), 0.0f};
  }
  auto table = std::make_unique<MeshSectionTable>();
  for (uint32_t q = 0; q < quads; ++q) {
    uint32_t a = 2 * q, b = 2 * q + 1, c = 2 * q + 2, d = 2 * q + 3;
    // Clockwise seen from -y, the device's front.
    const uint32_t tri[2][3] = {{a, b, c}, {b, d, c}};
    for (uint32_t t = 0; t < 2; ++t) {
      uint32_t face = 2 * q + t;
      mesh->vFaces[face].iTexture = int32_t(q / desc.uQuadsPerSection);
      for (uint32_t k = 0; k < 3; ++k) {
        mesh->vIndices[3 * face + k] = uint16_t(tri[t][k]);
        mesh->vFaces[face].corners[k].uUv = tri[t][k];
      }
    }
  }
  for (uint32_t s = 0; s < desc.uSections; ++s) {
    uint32_t firstFace = 2 * s * desc.uQuadsPerSection, endFace = firstFace + 2 * desc.uQuadsPerSection;
    table->vStartFaces.push_back(firstFace);
    table->vStartVertices.push_back(uint32_t(table->vVertices.size()));
    uint32_t base = uint32_t(table->vVertices.size());
    for (uint32_t f = firstFace; f < endFace; ++f)
      for (uint32_t k = 0; k < 3; ++k) {
        // Indices restart at 0 in each section, counted from base, and are kept in 16 bits;
        // vVertices keeps the mesh-wide corner number.
        table->vIndices.push_back(uint16_t(table->vVertices.size() - base));
        table->vVertices.push_back(3 * f + k);
      }
  }
  // A closing entry, so that section s ends where s + 1 starts. Two sections of 4 quads give start
  // faces 0, 8, 16 and start vertices 0, 24, 48.
  table->vStartFaces.push_back(faces);
  table->vStartVertices.push_back(uint32_t(table->vVertices.size()));
  mesh->SetSectionTable(std::move(table));
  if (desc.uBones) {
    auto skin = std::make_unique<SkinData>();
    skin->vBones.resize(desc.uBones);
    skin->uVertexCount = vertices;
    skin->vWeightStart.assign(1, 0);
    float length = float(quads) * desc.fQuadWidth;
    for (uint32_t v = 0; v < vertices; ++v) {
      // Position along the strip in bone units, taken from frame 0. With 4 unit quads and 3 bones,
      // x = 1 gives 0.5, half each to bones 0 and 1. At the far end both entries name the last
      // bone, with weights 1 and 0.
      float x = mesh->vAllPositions[v].x / std::max(length, 1e-6f) * float(desc.uBones - 1);
      uint32_t b0 = std::min(uint32_t(x), desc.uBones - 1), b1 = std::min(b0 + 1, desc.uBones - 1);
      float t = x - float(b0);
      SkinWeight w0, w1;
      w0.uBone = uint16_t(b0), w0.fWeight = 1.0f - t;
      w1.uBone = uint16_t(b1), w1.fWeight = t;
      skin->vWeights.push_back(w0);
      skin->vWeights.push_back(w1);
      skin->vWeightStart.push_back(uint16_t(skin->vWeights.size()));
    }
    mesh->SetSkinData(std::move(skin));
  }
  return mesh;
}

// An n by n grid of unit quads in one section, heights from a function.
template <class Height>
std::unique_ptr<ShadedMesh> MakeGridMesh(uint32_t n, Height height) {
  auto mesh = std::make_unique<ShadedMesh>();
  uint32_t side = n + 1, vertices = side * side, faces = 2 * n * n;
  mesh->Create("grid", vertices, faces, 1, 1, vertices, 1);
  for (uint32_t y = 0; y < side; ++y)
    for (uint32_t x = 0; x < side; ++x) {
      mesh->vAllPositions[y * side + x] = TVector3(float(x), float(y), height(float(x), float(y)));
      mesh->vUvs[y * side + x] = {float(x) * 0.25f, float(y) * 0.25f};
    }
  auto table = std::make_unique<MeshSectionTable>();
  table->vStartFaces = {0, faces};
  table->vStartVertices = {0, 3 * faces};
  for (uint32_t q = 0; q < n * n; ++q) {
    uint32_t x = q % n, y = q / n;
    // For n = 2, side is 3 and quad 3 sits at x = 1, y = 1, with corners 4, 5, 7 and 8.
    uint32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
    // Clockwise seen from above, the device's front.
    const uint32_t tri[2][3] = {{a, c, b}, {b, c, d}};
    for (uint32_t t = 0; t < 2; ++t) {
      uint32_t face = 2 * q + t;
      mesh->vFaces[face].iTexture = 0;
      for (uint32_t k = 0; k < 3; ++k) {
        mesh->vIndices[3 * face + k] = uint16_t(tri[t][k]);
        mesh->vFaces[face].corners[k].uUv = tri[t][k];
        // The shade depends on the vertex number alone, so faces meeting at a vertex agree on its
        // colour. It stays within 0xA0 to 0xFF: vertex 4 gives 148 % 96 = 52, hence 0xD4.
        uint32_t shade = 0xA0 + (tri[t][k] * 37) % 0x60;
        mesh->vFaces[face].corners[k].uColor = 0xFF000000u | shade << 16 | shade << 8 | 0xC0;
        // With a single section starting at 0, index and corner number are the same. The 16-bit
        // index holds up to n = 104.
        table->vIndices.push_back(uint16_t(3 * face + k));
        table->vVertices.push_back(3 * face + k);
      }
    }
  }
  mesh->SetSectionTable(std::move(table));
  return mesh;
}
