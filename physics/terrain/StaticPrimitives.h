#pragma once
// The parts of the static world that movers strike: one terrain polygon per
// face of a level mesh, one terrain patch per bicubic patch of a terrain
// mesh, and obstacles bounded by a sphere tree. None of them ever moves;
// each carries a surface material and an owner that hears of its hits.
#include <cstdint>

#include "spatial/collision/CollisionObject.h"
#include "spatial/octree/SphereTree.h"

class CHalfEdgePolyhedron;
class CMeshInstance;
class CTexture;
class CPatchCollisionSource;

// What the visibility computation asks of a static occluder.
class COccluderObjectInterface {
public:
  virtual ~COccluderObjectInterface() = default;
  // The half-edge polyhedron of the primitive's mesh instance, built on
  // first use and kept by the instance.
  virtual CHalfEdgePolyhedron* GetPolyhedron() = 0;
  virtual int32_t GetFaceIndex() const = 0;
};

class CStaticCollisionPrimative : public CCollisionObject {
public:
  CStaticCollisionPrimative();
  // The mesh instance is the level's, not ours: it is let go before the
  // collision part would release it.
  ~CStaticCollisionPrimative() override;

  CollisionInfo* GetCollisionInfo(CCollisionObject*) override { return &collisionInfo; }
  // Forwarded to an owner that is itself a collider; otherwise false.
  bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit) override;

  void SetOwner(CBoundedObject* owner);
  CBoundedObject* GetOwner() const { return pOwner; }
  void SetMaterialFromTexture(const CTexture* texture);

  // Kind 1; the material pointer and the forwarding owner are kept here.
  CollisionInfo collisionInfo;

protected:
  CBoundedObject* pOwner = nullptr;
};

class CTerrainPolygon : public CStaticCollisionPrimative, public COccluderObjectInterface {
public:
  CTerrainPolygon();

  bool Intersect(GenericIntersection* query) override;
  void Render(CRenderManager* rm) override;
  CHalfEdgePolyhedron* GetPolyhedron() override;
  int32_t GetFaceIndex() const override { return iFaceIndex; }

  // owner may be null: the section object holding the face then owns it.
  void Init(CMeshInstance* instance, int32_t face, CBoundedObject* owner);
  // The face's corners and normal in world space (the instance's deformed
  // positions when it keeps them); false for a polygon never initialised.
  bool GetTriangle(TVector3& t0, TVector3& t1, TVector3& t2, TVector3& normal) const;
  CTexture* GetFaceTexture() const;

  int32_t iFaceIndex = -1;
  uint32_t auWords[2] = {0, 0};
};

// A patch keeps no triangles: the terrain collision cache builds them when
// the patch is struck.
class CTerrainPatch : public CTerrainPolygon {
public:
  bool Intersect(GenericIntersection* query) override;
  void Render(CRenderManager*) override {}

  void Init(CMeshInstance* instance, CPatchCollisionSource* source, int32_t patch, CBoundedObject* owner);

  CPatchCollisionSource* pSource = nullptr;
};

class CStaticObstacle : public CStaticCollisionPrimative {
public:
  CStaticObstacle() = default;
  ~CStaticObstacle() override;

  bool Intersect(GenericIntersection* query) override;

  // The tree is copied and carried to world space by the transform; the
  // instance, when given, widens the box and serves picking.
  void Init(const SphereTreeNode& tree, const TTransform& transform, CMeshInstance* instance,
            CBoundedObject* owner);

  SphereTreeNode* pSphereTree = nullptr;
  SphereTreeInstance treeInstance;
};

// Alpha at the texel where a ray met a face (corner weights u and v from
// the first corner), 255 when the face has no readable texture.
uint8_t GetFaceTexelAlpha(CMeshInstance* instance, uint32_t face, float u, float v);
// The face's texel (32-bit ARGB) there; false when the face has no readable
// texture or texture coordinates.
bool GetFaceTexel(CMeshInstance* instance, uint32_t face, float u, float v, uint32_t& out);
// The texel of the terrain polygon's face under a world point (brought into
// the face); false for anything but a terrain polygon with a readable
// texture, patches included.
bool GetTerrainTexelColor(const CBoundedObject* object, const TVector3& point, uint32_t& out);
