/*
 * Turns a camera's placement and lens into matrices and into points of its viewing volume. The
 * field-of-view setters store the half-angle's tangent, sine and cosine, and the projection and
 * the frustum points are built from the stored tangent. World points pass through the device view,
 * then the projection, then a mapping to viewport fractions. That product is cached in
 * screenMatrix, which changing the view or lens does not refresh, so pixel lookups need
 * UpdateProjection first.
 */
#include "core/math/CameraView.h"

#include <cmath>

CameraView::CameraView() {
  view.SetIdentity();
  SetFov(fov);
  screenMatrix.SetIdentity();
}

CameraView::CameraView(const CameraView& o) { Assign(o); }

CameraView& CameraView::Assign(const CameraView& o) {
  if (this == &o) return *this;
  view = o.view;
  near = o.near;
  far = o.far;
  fov = o.fov;
  aspect = o.aspect;
  orthographic = o.orthographic;
  orthoWidth = o.orthoWidth;
  viewportLeft = o.viewportLeft;
  viewportTop = o.viewportTop;
  viewportRight = o.viewportRight;
  viewportBottom = o.viewportBottom;
  tanHalfFov = o.tanHalfFov;
  sinHalfFov = o.sinHalfFov;
  cosHalfFov = o.cosHalfFov;
  screenMatrix = o.screenMatrix;
  return *this;
}

void CameraView::SetFov(float f) {
  fov = f;
  tanHalfFov = std::tan(f * 0.5f);
  sinHalfFov = std::sin(f * 0.5f);
  cosHalfFov = std::cos(f * 0.5f);
}

// Takes the lens from a right triangle, so sine and cosine come from side ratios. Distance 1 and
// half width 1 give tangent 1 and fov π/2. The distance must not be zero.
void CameraView::SetFovFromHalfWidth(float distance, float halfWidth) {
  float hyp = std::sqrt(distance * distance + halfWidth * halfWidth);
  tanHalfFov = halfWidth / distance;
  sinHalfFov = halfWidth / hyp;
  cosHalfFov = distance / hyp;
  fov = 2.0f * std::atan2(tanHalfFov, 1.0f);
}

TMatrix CameraView::GetDeviceRotation() const {
  const TVector3 &r0 = view.rot.rows[0], &r1 = view.rot.rows[1], &r2 = view.rot.rows[2];
  TMatrix m;
  m.Set(-r1.x, r2.x, r0.x, -r1.y, r2.y, r0.y, -r1.z, r2.z, r0.z);
  return m;
}

namespace {

// T(−origin) × m, m a 3 by 3 extended to 4 by 4.
TMatrix4& TranslatedRotation(TMatrix4& out, const TVector3& origin, const TMatrix& m) {
  // The rotation is applied to all four rows, so the translation row ends as −origin × m, the
  // camera's offset in its own axes.
  out.SetIdentity();
  out.m[12] = -origin.x;
  out.m[13] = -origin.y;
  out.m[14] = -origin.z;
  return out.MultiplyByRotation(m);
}

}  // namespace

TMatrix4& CameraView::GetViewMatrix(TMatrix4& out) const {
  const TMatrix& r = view.rot;
  TMatrix t;
  t.Set(r.rows[0].x, r.rows[1].x, r.rows[2].x, r.rows[0].y, r.rows[1].y, r.rows[2].y, r.rows[0].z, r.rows[1].z,
        r.rows[2].z);
  return TranslatedRotation(out, view.origin, t);
}

TMatrix4& CameraView::GetDeviceViewMatrix(TMatrix4& out) const {
  return TranslatedRotation(out, view.origin, GetDeviceRotation());
}

TMatrix4& CameraView::GetProjectionMatrix(TMatrix4& out) const {
  // Near is subtracted before the scaling, so depth runs from 0 at near to 1 at far. With
  // orthoWidth 100, x = 50 lands on clip 1.
  if (orthographic) {
    out.SetIdentity();
    out.Translate(TVector3(0, 0, -near));
    return out.Scale(TVector3(2.0f / orthoWidth, 2.0f * aspect / orthoWidth, 1.0f / (far - near)));
  }
  out.SetDiagonal(0.0f);
  out.m[0] = 1.0f / tanHalfFov;
  out.m[5] = aspect / tanHalfFov;
  out.m[10] = far / (far - near);
  // Element 11 copies depth into W. After the divide by W, z is 0 at near and 1 at far.
  out.m[11] = 1.0f;
  out.m[14] = -far * near / (far - near);
  return out;
}

TMatrix4& CameraView::GetScreenMatrix(TMatrix4& out) const {
  TMatrix4 viewM, proj;
  GetDeviceViewMatrix(viewM);
  GetProjectionMatrix(proj);
  viewM.Multiply(out, proj);
  return out.MapToViewport(1.0f, 1.0f);
}

TMatrix4& CameraView::GetPixelMatrix(TMatrix4& out, float width, float height) const {
  out = screenMatrix;
  return out.Scale(TVector3(width, height, 1.0f));
}

TVector3& CameraView::WorldToScreen(TVector3& out, const TVector3& p, float width, float height) {
  // Refreshes the cached matrix that GetPixelMatrix reads, which is why this method is not const.
  UpdateProjection();
  TMatrix4 m;
  GetPixelMatrix(m, width, height);
  float h[4];
  TransformPointHomogeneous(h, m, p);
  if (h[3] == 0.0f) return out.Set(0, 0, 0);
  // Clip y grows upward and pixel y downward, hence the flip. In an 800 by 600 view a point on the
  // view axis lands at (400, 300).
  return out.Set(h[0] / h[3], height - h[1] / h[3], h[2] / h[3]);
}

void CameraView::HalfExtents(float depth, float& halfW, float& halfH) const {
  if (orthographic) {
    halfW = orthoWidth * 0.5f;
    halfH = orthoWidth / (2.0f * aspect);
  } else {
    // The default 120 degree lens has tangent 1.732, so depth 10 gives a half width of 17.32 and a
    // half height of 12.99.
    halfW = depth * tanHalfFov;
    halfH = halfW / aspect;
  }
}

TVector3& CameraView::GetCornerAtDepth(TVector3& out, int i, float depth) const {
  float halfW, halfH;
  HalfExtents(depth, halfW, halfH);
  float u = (i & 1) ? viewportRight : viewportLeft;
  float v = (i & 2) ? viewportBottom : viewportTop;
  // Local y points left, so fraction 0 maps to +halfW and 1 to −halfW.
  return out.Set(depth, halfW * (1.0f - 2.0f * u), halfH * (1.0f - 2.0f * v));
}

TVector3& CameraView::GetFrustumPoint(TVector3& out, const TVector3& uvw) const {
  float d = near + (far - near) * uvw.x;
  float halfW, halfH;
  HalfExtents(d, halfW, halfH);
  float u = viewportRight + (viewportLeft - viewportRight) * uvw.y;
  float v = viewportBottom + (viewportTop - viewportBottom) * uvw.z;
  return out.Set(d, halfW * (1.0f - 2.0f * u), halfH * (1.0f - 2.0f * v));
}
