#pragma once
// Bounding-sphere hierarchies of rigid shapes, and the small geometric
// routines the intersection tests, the physics and the tools share.
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Scalar.h"
#include "core/math/Vector.h"

struct SphereTreeNode {
  TVector3 centre{0, 0, 0};
  float radius = 0.0f;
  uint32_t uChildCount = 0;
  SphereTreeNode* pChildren = nullptr;
  // World copies: the frame stamp the centre was last transformed for.
  uint32_t uFrameStamp = 0;

  SphereTreeNode() = default;
  SphereTreeNode(const SphereTreeNode&) = delete;
  SphereTreeNode& operator=(const SphereTreeNode&) = delete;
  ~SphereTreeNode() { FreeChildren(); }

  void AllocChildren(uint32_t n);
  void SetSphere(const TVector3& c, float r) {
    centre = c;
    radius = r;
  }
  SphereTreeNode& GetChild(uint32_t i) { return pChildren[i]; }
  const SphereTreeNode& GetChild(uint32_t i) const { return pChildren[i]; }
  // The sphere about the box that encloses every child sphere.
  void FitToChildren();
  // Copies the tree into dest (a new node when null), transforming centres
  // when a transform is given. Returns the copy.
  SphereTreeNode* Clone(const TTransform* transform, SphereTreeNode* dest) const;
  TAabb& GetBounds(TAabb& out) const;
  void FreeChildren();
};

float ClosestPointParamOnLine(const TVector3& a, const TVector3& b, const TVector3& p);
float ProjectionParam(const TVector3& u, const TVector3& v);
TVector3& ClosestPointOnLine(TVector3& out, const TVector3& a, const TVector3& b, const TVector3& p);
TVector3& ClosestPointOnSegment(TVector3& out, const TVector3& a, const TVector3& b, const TVector3& p);
// First parameter in [0, 1] where S->E enters the sphere; FLT_MAX if never.
float SegmentSphereEntry(const TVector3& s, const TVector3& e, const TVector3& c, float r);
float AngleBetweenVectors(const TVector3& u, const TVector3& v);
// Same side of all three edges about n; points on an edge count as inside.
bool PointInTriangle(const TVector3& p, const TVector3& t0, const TVector3& t1, const TVector3& t2,
                     const TVector3& n);
float Determinant2x2(float a, float b, float c, float d);
// Maps offsets from T0 to triangle coordinates. Inside the band
// (-5e-6, 5e-7] of the determinant the adjugate is returned undivided.
TMatrix& TriangleFrameInverse(TMatrix& out, const TVector3& t0, const TVector3& t1, const TVector3& t2);
// Maps (u, v, 1) of a triangle's texture space to positions.
TMatrix& TriangleUVToWorldMatrix(TMatrix& out, const TVector3 corners[3], const float uvs[3][2]);
