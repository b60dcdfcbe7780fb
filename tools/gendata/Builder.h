#pragma once
// Shape helpers over a mesh description: parts are added with outward-facing
// triangles (counter-clockwise seen from outside), one uv per vertex, and on
// a skinned description one rigid weight per vertex. Vertex normals for the
// skin weights are filled in once the shape is complete.
#include <cstdint>
#include <vector>

#include "scene/mesh/MeshWriter.h"

namespace gendata {

class CMeshBuilder {
 public:
  explicit CMeshBuilder(MeshDescription& desc) : d(desc) {}

  // bone -1 leaves the vertex without a weight (rigid meshes).
  uint16_t Vertex(const TVector3& p, float u, float v, int bone);
  // a, b, c counter-clockwise seen from the side the face looks at.
  void Tri(uint16_t a, uint16_t b, uint16_t c);
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t e);

  // Drawing state for the parts that follow.
  void SetTexture(int32_t slot) { iTexture = slot; }
  void SetColour(uint32_t argb) { uColour = argb; }
  void SetBone(int bone) { iBone = bone; }

  // A tube from a to b with elliptical rings (radius r, times squash along
  // the ring's second axis), capped at both ends. boneB weights the b ring
  // (-1: the current bone).
  void Tube(const TVector3& a, const TVector3& b, float ra, float rb, int sides, float squash = 1.0f, int boneB = -1,
            const TVector3& sideHint = TVector3(0, 1, 0));
  void Box(const TVector3& lo, const TVector3& hi);
  // upperOnly keeps the top half (a dome, open at its rim).
  void Ellipsoid(const TVector3& centre, const TVector3& radii, int rings, int segments, bool upperOnly = false);
  // A flat disc facing normal.
  void Disc(const TVector3& centre, const TVector3& normal, float radius, int segments);
  // A wedge (blade): a thin prism over the triangle a b c, half-thickness t
  // along the triangle's normal.
  void Wedge(const TVector3& a, const TVector3& b, const TVector3& c, float t);

  // Sets every skin weight's normal to the averaged face normal of its
  // vertex (bind rotations are the identity, so model and bone frames agree).
  void FinishSkinNormals();

 private:
  MeshDescription& d;
  int32_t iTexture = 0;
  uint32_t uColour = 0xffffffff;
  int iBone = -1;
};

// Drops texture slots no face of the mesh or its children uses and renumbers
// the faces: an unused slot would only carry an empty coverage entry.
void PruneUnusedTextures(MeshDescription& desc);

// Gives the frames of each texture animation the coverage of the texture
// they stand in for: no face names a frame, so the computed value is zero.
void ShareAnimationCoverage(ShadedMesh& mesh);

}  // namespace gendata
