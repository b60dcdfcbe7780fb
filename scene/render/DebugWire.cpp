// Wire shapes for debug views, made only of world-space lines drawn at once.
#include <cmath>
#include <deque>

#include "scene/render/RenderManager.h"
#include "spatial/octree/Octree.h"
#include "spatial/octree/SphereTree.h"

namespace {
// 48 unit points: three circles of 16 in the xy, yz and zx planes.
const TVector3* SpherePoints() {
  // The table is filled on the first call and then reused, so later spheres cost no trigonometry.
  // Callers get a pointer to the shared points and must scale into an array of their own.
  static TVector3 points[48];
  static bool built = false;
  if (!built) {
    for (int k = 1; k <= 3; ++k) {
      for (int i = 0; i < 16; ++i) {
        // The step is an eighth of pi, so sixteen steps close the circle: i = 4 gives 1.5708, a
        // quarter turn.
        float theta = static_cast<float>(i) * 0.392699f;
        TVector3 p(0, 0, 0);
        // Circle k = 1 puts the cosine in x and the sine in y, k = 2 uses y and z, and k = 3 uses
        // z and x because 3 % 3 is 0. The third component stays 0.
        p[k - 1] = std::cos(theta);
        p[k % 3] = std::sin(theta);
        points[(k - 1) * 16 + i] = p;
      }
    }
    built = true;
  }
  return points;
}
}  // namespace

void CRenderManager::DrawDebugBox(const TAabb& b, TColor color) {
  TVector3 c[8];
  for (unsigned i = 0; i < 8; ++i) b.GetCorner(c[i], i);
  // The two numbers of a pair differ in exactly one bit, 1, then 2, then 4 for each group of four,
  // so every edge runs along one box axis if GetCorner gives each axis a bit.
  static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                    {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : kEdges) DrawLine(c[e[0]], c[e[1]], color);
}

void CRenderManager::DrawDebugOctree(const COctree& tree, uint32_t mask, TColor color) {
  if (!tree.GetRoot()) return;
  std::deque<const COctreeNode*> queue{tree.GetRoot()};
  while (!queue.empty()) {
    const COctreeNode* n = queue.front();
    queue.pop_front();
    // A node must carry all bits of the mask. One that fails drops its whole subtree, since its
    // children are never queued; a mask of 0 lets every node pass.
    if ((n->uFlags & mask) != mask) continue;
    DrawDebugBox(n->box, color);
    for (const COctreeNode* c : n->pChildren)
      if (c) queue.push_back(c);
  }
}

void CRenderManager::DrawDebugSphere(const TTransform& transform, float radius, TColor color) {
  const TVector3* unit = SpherePoints();
  TVector3 world[48];
  for (int i = 0; i < 48; ++i) transform.TransformPoint(world[i], unit[i] * radius);
  // The modulo closes each circle by joining point 15 back to point 0.
  for (int circle = 0; circle < 3; ++circle)
    for (int i = 0; i < 16; ++i) DrawLine(world[circle * 16 + i], world[circle * 16 + (i + 1) % 16], color);
}

void CRenderManager::DrawDebugSphereTree(const SphereTreeNode& node, const TTransform& transform, TColor inner,
                                         TColor leaf, bool drawThisNode) {
  // Only the origin moves to the node's centre. The children get the unmoved transform, because
  // their centres are given in the same space as this node's.
  TTransform moved = transform;
  transform.TransformPoint(moved.origin, node.centre);
  if (node.uChildCount > 0) {
    if (drawThisNode) DrawDebugSphere(moved, node.radius, inner);
    // Passing false means inner nodes below the first draw nothing themselves; leaves are drawn
    // whatever the flag says.
    for (uint32_t i = 0; i < node.uChildCount; ++i) DrawDebugSphereTree(node.GetChild(i), transform, inner, leaf, false);
  } else {
    DrawDebugSphere(moved, node.radius, leaf);
  }
}

void CRenderManager::DrawDebugCross(const TVector3& p, float h, TColor color) {
  DrawLine(p - TVector3(h, 0, 0), p + TVector3(h, 0, 0), color);
  DrawLine(p - TVector3(0, h, 0), p + TVector3(0, h, 0), color);
  DrawLine(p - TVector3(0, 0, h), p + TVector3(0, 0, h), color);
}

void CRenderManager::DrawDebugArrow(const TVector3& s, const TVector3& d, float length, TColor color) {
  TVector3 tip = s + d * length;
  DrawLine(s, tip, color);
  // A frame aimed from the tip back along the shaft.
  TVector3 x = -d;
  // Near the z axis the cross product with z would shrink towards zero and leave Normalize no
  // usable direction, so y takes over. The threshold assumes that d has unit length.
  TVector3 up = std::fabs(x.z) < 0.99f ? TVector3(0, 0, 1) : TVector3(0, 1, 0);
  TVector3 y = Cross(up, x);
  y.Normalize();
  DrawLine(tip, tip + x * (length / 6.0f) + y * (length / 12.0f), color);
  DrawLine(tip, tip + x * (length / 6.0f) - y * (length / 12.0f), color);
}

void CRenderManager::DrawDebugArc(const TVector3& centre, const TVector3& u, const TVector3& v, float radius,
                                  float startAngle, float endAngle, TColor color) {
  if (startAngle >= endAngle) return;
  // Five segments per radian, at least two: a full turn of 6.283 gives 31, while 0.3 gives 1 and
  // is raised to 2.
  int n = static_cast<int>((endAngle - startAngle) * 5.0f);
  if (n < 2) n = 2;
  TVector3 prev = centre + (u * std::cos(startAngle) + v * std::sin(startAngle)) * radius;
  for (int i = 1; i <= n; ++i) {
    float a = startAngle + static_cast<float>(i) / static_cast<float>(n) * (endAngle - startAngle);
    TVector3 p = centre + (u * std::cos(a) + v * std::sin(a)) * radius;
    DrawLine(prev, p, color);
    prev = p;
  }
}

void CRenderManager::DrawDebugFrustum(const CameraView& camera, TColor color) {
  TVector3 nearC[4], farC[4];
  for (int i = 0; i < 4; ++i) {
    TVector3 local;
    camera.GetNearCorner(local, i);
    camera.view.TransformPoint(nearC[i], local);
    camera.GetFarCorner(local, i);
    camera.view.TransformPoint(farC[i], local);
  }
  // Corner bits: 1 right, 2 bottom; walk the rectangle 0, 1, 3, 2.
  static const int kLoop[4] = {0, 1, 3, 2};
  for (int k = 0; k < 4; ++k) {
    int a = kLoop[k], b = kLoop[(k + 1) % 4];
    DrawLine(nearC[a], nearC[b], color);
    DrawLine(farC[a], farC[b], color);
    DrawLine(nearC[a], farC[a], color);
  }
}
