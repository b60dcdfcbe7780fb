#pragma once
// The shape and mass of a rigid body, built once per mesh resource and
// shared by every body of that mesh: mass properties from the mesh's point
// masses, a sphere tree from its collision spheres, the physics parameters
// of its type-50 entry, and, when the mesh holds hull point sets, a tree of
// convex polyhedra for body-against-body contact.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "spatial/octree/SphereTree.h"
#include "spatial/rigid/RigidBody.h"
#include "spatial/rigid/SurfaceMaterial.h"

class ShadedMesh;
namespace vclip {
class HullTreeNode;
}

namespace RigidMeshEntry {
constexpr int32_t kPointMass = 1;        // data: f32 mass, f32 radius
constexpr int32_t kCollisionSphere = 2;  // data: f32 radius
constexpr int32_t kPhysics = 50;         // data: the stored physics parameters
constexpr int32_t kHullPoints = 80;      // data: f32 x, y, z per point
}  // namespace RigidMeshEntry

// The 32-byte stored surface material: seven f32 then two u16.
constexpr size_t kSurfaceMaterialRecordSize = 32;
void ReadSurfaceMaterialRecord(const uint8_t* p, SurfaceMaterial& out);
void WriteSurfaceMaterialRecord(uint8_t* p, const SurfaceMaterial& m);

struct RigidPhysicsParams {
  static constexpr size_t kStoredSize = 92;

  TVector3 vGravity{0.0f, 0.0f, -9.8f};
  TVector3 vLinearDrag{0.1f, 0.1f, 0.1f};
  TVector3 vAngularDrag{0.1f, 0.1f, 0.1f};
  float fRestSpeedSquared = 0.5f;
  TVector3 vRestAngular{0.15f, 0.15f, 0.15f};
  uint32_t uReserved = 0;
  // Above 0: the point masses are scaled to sum to it.
  float fTotalMass = -1.0f;
  SurfaceMaterial material = GetSurfaceMaterial(0);

  void Write(uint8_t out[kStoredSize]) const;
  // The stored bytes laid over these values: a short entry changes only the
  // fields it covers, a long one no more than the structure holds.
  void Overlay(const uint8_t* data, size_t length);
  // False (logged) for a value the dynamics cannot use: a total mass of 0,
  // or a value that is not a finite number.
  bool Check() const;
};

struct RigidCollisionSphere {
  TVector3 centre{0, 0, 0};
  float fRadius = 0.0f;
};

class CRigidObjectDesc {
public:
  CRigidObjectDesc();
  ~CRigidObjectDesc();
  CRigidObjectDesc(const CRigidObjectDesc&) = delete;
  CRigidObjectDesc& operator=(const CRigidObjectDesc&) = delete;

  // False (logged) when the mesh gives no usable mass: a point mass that is
  // not above 0, no point masses at all, a zero principal inertia, or bad
  // physics parameters. The description is then not to be used.
  bool BuildFromMesh(ShadedMesh* mesh);
  // The resource object owns its mesh; a description built for a caller's
  // mesh does not.
  void SetOwnsMesh(bool owns) { bOwnsMesh = owns; }

  const SphereTreeNode* GetSphereTree() const { return &sphereTree; }
  size_t GetHullPieceCount() const;

  ShadedMesh* pMesh = nullptr;
  SphereTreeNode sphereTree;
  std::vector<RigidCollisionSphere> vSpheres;
  TAabb box{{0, 0, 0}, {0, 0, 0}};
  vclip::HullTreeNode* pHullTree = nullptr;
  MassProperties massProperties;
  TVector3 vCentreOfMass{0, 0, 0};
  std::vector<PointMassSphere> vPointMasses;
  RigidPhysicsParams params;

private:
  void BuildHullTree(ShadedMesh* mesh);
  bool bOwnsMesh = false;
};

// Resource hooks of type 4. The creation hook loads the mesh through the
// mesh hook and, when the mesh carries a physics entry, gives a description
// (type word 4) in its place.
void* CreateMeshOrRigidResource(const char* fileName, uint32_t& typeWord);
void FreeRigidResource(void* object);
// The object of a type-1 hook result turned into a description when the
// mesh carries a physics entry; the mesh itself otherwise. Null (the mesh
// freed) when the entry is there but the description is refused.
void* ConvertMeshToRigidDesc(void* mesh, uint32_t& typeWord);
