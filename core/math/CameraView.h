#pragma once
// The lens and placement of a camera: view transform, near and far
// distances, field of view, aspect, optional orthographic mode, viewport
// fractions, the matrices derived from them and the frustum volume used by
// visibility queries.
//
// Camera-local frame: x along the view, y left, z up. The device view space
// has x right (= −local y), y up (= local z), z forward (= local x).
//
// The frustum volume is a convex volume of the spatial layer, which builds
// it (spatial/convex/CameraFrustum.h); the view only holds it, with the
// deleter the builder gave, so the core needs no more than the declaration.
#include <memory>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"

class CConvexVolume;

struct CameraView {
  TTransform view;  // row0 forward, row1 left, row2 up
  float near = 0.3f;
  float far = 10000.0f;
  float fov = 2.0943952f;  // full horizontal angle, radians
  float aspect = 1.3333334f;  // width over height
  bool orthographic = false;
  float orthoWidth = 100.0f;  // world units across an orthographic view
  // Part of the lens rectangle in use: 0 = left or top edge, 1 = right or bottom.
  float viewportLeft = 0.0f, viewportTop = 0.0f, viewportRight = 1.0f, viewportBottom = 1.0f;
  float tanHalfFov, sinHalfFov, cosHalfFov;  // of fov / 2, kept in step by the setters
  TMatrix4 screenMatrix;  // world to viewport fractions; stale until UpdateProjection

  CameraView();
  // Copies take every field but the frustum: each view owns its own volume.
  CameraView(const CameraView& o);
  CameraView& operator=(const CameraView& o) { return Assign(o); }
  CameraView& Assign(const CameraView& o);

  using FrustumPtr = std::unique_ptr<CConvexVolume, void (*)(CConvexVolume*)>;
  // Takes the volume, freeing the one held before.
  void SetFrustum(FrustumPtr volume) { frustum = std::move(volume); }
  void ReleaseFrustum() { frustum.reset(); }
  const CConvexVolume* GetFrustum() const { return frustum.get(); }
  // The held volume, for rebuilding it in place.
  CConvexVolume* EditFrustum() { return frustum.get(); }

  void SetOrthographic() { orthographic = true; }
  void SetPerspective() { orthographic = false; }
  void SetOrthographicSize(float width) { orthoWidth = width; }
  void SetAspect(float a) { aspect = a; }
  void SetFov(float f);
  void SetFovFromHalfWidth(float distance, float halfWidth);

  // World to camera-local: T(−origin) × Rᵀ.
  TMatrix4& GetViewMatrix(TMatrix4& out) const;
  // World to device view space: T(−origin) × [−row1 | row2 | row0].
  TMatrix4& GetDeviceViewMatrix(TMatrix4& out) const;
  TMatrix4& GetProjectionMatrix(TMatrix4& out) const;
  // device view × projection, then clip x, y mapped to [0, 1].
  TMatrix4& GetScreenMatrix(TMatrix4& out) const;
  void UpdateProjection() { GetScreenMatrix(screenMatrix); }
  const TMatrix4& GetProjection() const { return screenMatrix; }
  TMatrix4& GetPixelMatrix(TMatrix4& out, float width, float height) const;
  // Pixel x from the left, pixel y from the top, depth. A point in the
  // camera's plane (W exactly 0) gives (0, 0, 0); a point behind the camera
  // is projected like any other, callers test depth themselves.
  TVector3& WorldToScreen(TVector3& out, const TVector3& p, float width, float height);

  // Camera-local corner of the viewport rectangle: bit 0 right, bit 1 bottom
  // (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right).
  TVector3& GetNearCorner(TVector3& out, int i) const { return GetCornerAtDepth(out, i, near); }
  TVector3& GetFarCorner(TVector3& out, int i) const { return GetCornerAtDepth(out, i, far); }
  TVector3& GetCornerAtDepth(TVector3& out, int i, float depth) const;
  // u: depth fraction near → far; v: viewport right → left; w: bottom → top.
  TVector3& GetFrustumPoint(TVector3& out, const TVector3& uvw) const;

  // The 3 by 3 whose columns are −row1, row2, row0.
  TMatrix GetDeviceRotation() const;

 private:
  void HalfExtents(float depth, float& halfW, float& halfH) const;
  FrustumPtr frustum{nullptr, nullptr};
};
