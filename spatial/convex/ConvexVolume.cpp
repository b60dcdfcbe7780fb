#include "spatial/convex/ConvexVolume.h"

#include "core/math/CameraView.h"
#include "spatial/polyhedron/HalfEdgePolyhedron.h"

void CConvexVolume::Clear() {
  bounds = TAabb(TVector3(0, 0, 0), TVector3(0, 0, 0));
  planes.clear();
  for (auto& p : projections) p.clear();
  packedPlanes.clear();
  packedEdges.clear();
}

void CConvexVolume::ClearProjections() {
  for (auto& p : projections) p.clear();
  Pack();
}

void CConvexVolume::Pack() {
  packedPlanes.assign((planes.size() + 3) / 4,
                      PackedPlanes{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {-1, -1, -1, -1}});
  for (size_t k = 0; k < planes.size(); ++k) {
    PackedPlanes& g = packedPlanes[k / 4];
    int lane = int(k % 4);
    g.nx[lane] = planes[k].normal.x;
    g.ny[lane] = planes[k].normal.y;
    g.nz[lane] = planes[k].normal.z;
    g.d[lane] = planes[k].offset;
  }
  // Edge i of projection p reads u = axis p and v = axis (p + 1) mod 3; the
  // third coefficient is 0, which adds exactly nothing to the value.
  size_t total = projections[0].size() + projections[1].size() + projections[2].size();
  packedEdges.assign((total + 3) / 4, PackedPlanes{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {-1, -1, -1, -1}});
  size_t k = 0;
  for (int p = 0; p < 3; ++p) {
    for (const HullEdge2D& e : projections[p]) {
      PackedPlanes& g = packedEdges[k / 4];
      int lane = int(k % 4);
      float coeff[3] = {0, 0, 0};
      coeff[p] = e.a;
      coeff[p == 2 ? 0 : p + 1] = e.b;
      g.nx[lane] = coeff[0];
      g.ny[lane] = coeff[1];
      g.nz[lane] = coeff[2];
      g.d[lane] = e.c;
      ++k;
    }
  }
}

void CConvexVolume::UpdatePlanes() {
  for (VolumePlane& p : planes) {
    p.normal = p.sourceNormal;
    p.offset = -p.sourceNormal.Dot(p.point);
    // A component of exactly 0 counts as not positive.
    p.posFlags = (p.normal.x > 0.0f ? 1u : 0u) | (p.normal.y > 0.0f ? 2u : 0u) | (p.normal.z > 0.0f ? 4u : 0u);
    p.negFlags = ~p.posFlags & 7u;
  }
  Pack();
}

void CConvexVolume::BuildProjections(const TVector3* points, int count, bool stopAtFlat) {
  if (!points || count < 0) count = 0;
  std::vector<float> uv(size_t(count) * 2);
  std::vector<int> hull;
  for (int i = 0; i < 3; ++i) {
    int j = i == 2 ? 0 : i + 1;
    for (int k = 0; k < count; ++k) {
      uv[size_t(k) * 2] = points[k][i];
      uv[size_t(k) * 2 + 1] = points[k][j];
    }
    ConvexHull2D(uv.data(), count, hull);
    if (hull.size() < 3) {
      if (stopAtFlat) break;
      continue;
    }
    std::vector<HullEdge2D>& edges = projections[i];
    for (size_t k = 0; k + 1 < hull.size(); ++k) {
      const float* P = &uv[size_t(hull[k]) * 2];
      const float* Q = &uv[size_t(hull[k + 1]) * 2];
      HullEdge2D e;
      e.a = -(Q[1] - P[1]);
      e.b = Q[0] - P[0];
      e.c = -(e.a * P[0] + e.b * P[1]);
      e.posFlags = (e.a > 0.0f ? 1u : 0u) | (e.b > 0.0f ? 2u : 0u);
      e.negFlags = ~e.posFlags & 3u;
      edges.push_back(e);
    }
  }
  Pack();
}

void CConvexVolume::BuildFarFrustum(const CameraView& view) {
  TVector3 c[4];
  for (int i = 0; i < 4; ++i) {
    TVector3 local;
    view.GetFarCorner(local, i);
    view.view.TransformPoint(c[i], local);
  }
  const TVector3& eye = view.view.origin;
  bounds = TAabb(c[0], c[0]);
  for (int i = 1; i < 4; ++i) bounds.AddPoint(c[i]);
  bounds.AddPoint(eye);

  // c0..c3 are top-left, top-right, bottom-left, bottom-right, so each of
  // these normals points out of the frustum.
  TVector3 side[4] = {Cross(c[0] - eye, c[2] - eye), Cross(c[1] - eye, c[0] - eye), Cross(c[3] - eye, c[1] - eye),
                      Cross(c[2] - eye, c[3] - eye)};
  planes.resize(5);
  for (int i = 0; i < 4; ++i) {
    side[i].Normalize();
    planes[i].sourceNormal = side[i];
    planes[i].point = eye;
  }
  planes[4].sourceNormal = view.view.rot.rows[0];
  planes[4].point = c[0];
  UpdatePlanes();

  TVector3 pts[5] = {c[0], c[1], c[2], c[3], eye};
  BuildProjections(pts, 5, true);
}

void CConvexVolume::BuildFullFrustum(const CameraView& view) {
  static const TAabb unit(TVector3(0, 0, 0), TVector3(1, 1, 1));
  TVector3 byIndex[8];
  for (unsigned k = 0; k < 8; ++k) {
    TVector3 uvw, local;
    unit.GetCorner(uvw, k);
    view.GetFrustumPoint(local, uvw);
    view.view.TransformPoint(byIndex[k], local);
  }
  static const int order[8] = {7, 5, 3, 1, 6, 4, 2, 0};
  TVector3 corners[8];
  for (int k = 0; k < 8; ++k) corners[k] = byIndex[order[k]];
  bounds = TAabb(corners[0], corners[0]);
  for (int k = 1; k < 8; ++k) bounds.AddPoint(corners[k]);

  TVector3 normals[6];
  const TMatrix& r = view.view.rot;
  if (view.orthographic) {
    normals[0] = r.rows[1];
    normals[1] = r.rows[2];
    normals[2] = -r.rows[2];
    normals[3] = -r.rows[1];
    normals[4] = r.rows[0];
    normals[5] = -r.rows[0];
  } else {
    // The horizontal half-angle serves the top and bottom sides as well: the
    // volume is looser than the lens vertically, never tighter.
    float s = view.sinHalfFov, c = view.cosHalfFov;
    const TVector3 local[6] = {{-s, c, 0}, {-s, 0, c}, {-s, 0, -c}, {-s, -c, 0}, {1, 0, 0}, {-1, 0, 0}};
    for (int k = 0; k < 6; ++k) view.view.TransformVector(normals[k], local[k]);
  }
  static const int pointIndex[6] = {7, 5, 3, 1, 7, 6};
  planes.resize(6);
  for (int k = 0; k < 6; ++k) {
    planes[k].sourceNormal = normals[k];
    planes[k].point = byIndex[pointIndex[k]];
  }
  UpdatePlanes();
  BuildProjections(corners, 8, true);
}

std::unique_ptr<CConvexVolume> CConvexVolume::FromLens(const CameraView& view, bool withNearPlane) {
  auto v = std::make_unique<CConvexVolume>();
  v->Clear();
  if (withNearPlane)
    v->BuildFullFrustum(view);
  else
    v->BuildFarFrustum(view);
  return v;
}

std::unique_ptr<CConvexVolume> CConvexVolume::FromPolyhedron(const CHalfEdgePolyhedron& poly) {
  auto v = std::make_unique<CConvexVolume>();
  v->Clear();
  if (poly.vertices.empty()) {
    v->Pack();
    return v;
  }
  std::vector<TVector3> pts(poly.vertices.size());
  for (size_t k = 0; k < pts.size(); ++k) pts[k] = poly.vertices[k].position;
  v->bounds = TAabb(pts[0], pts[0]);
  for (const TVector3& p : pts) v->bounds.AddPoint(p);
  v->planes.reserve(poly.faces.size());
  for (const HalfEdgeFace& f : poly.faces) {
    const HalfEdgeVertex* a = poly.GetFaceVertex(f, 0);
    const HalfEdgeVertex* b = poly.GetFaceVertex(f, 1);
    const HalfEdgeVertex* c = poly.GetFaceVertex(f, 2);
    if (!a || !b || !c) continue;
    VolumePlane p{};
    p.point = a->position;
    p.sourceNormal = Cross(b->position - a->position, c->position - a->position);
    v->planes.push_back(p);
  }
  v->UpdatePlanes();
  v->BuildProjections(pts.data(), int(pts.size()), false);
  return v;
}

int CConvexVolume::ClassifySphere(const TVector3& centre, float radius) const {
  bool intersects = false;
  for (const VolumePlane& p : planes) {
    float dist = p.normal.Dot(centre) + p.offset;
    if (dist > radius) return -1;
    if (dist > -radius) intersects = true;
  }
  return intersects ? 0 : 1;
}
