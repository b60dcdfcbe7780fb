/*
 * Turns the tagged entries of a mesh into the description a rigid body runs on.
 * ConvertMeshToRigidDesc decides whether a mesh becomes one, and BuildFromMesh then works in a
 * fixed order: parameters, point masses, mass properties, mesh shift, spheres, box, hull. Later
 * steps use what earlier ones left in the members and in the mesh. Bad parameters or masses refuse
 * the whole description, while an unusable sphere or hull piece is only logged and dropped.
 */
#include "physics/rigid/RigidObjectDesc.h"

#include <cmath>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "scene/mesh/MeshResource.h"
#include "scene/mesh/ShadedMesh.h"
#include "spatial/vclip/HullTree.h"

namespace {
// A point set larger than this is not a hand-made hull: it is refused
// rather than handed to the hull builder.
constexpr size_t kMaxHullPoints = 4096;

TVector3 V3At(const uint8_t* p) { return {ReadF32(p), ReadF32(p + 4), ReadF32(p + 8)}; }
void PutV3(uint8_t* p, const TVector3& v) {
  WriteF32(p, v.x);
  WriteF32(p + 4, v.y);
  WriteF32(p + 8, v.z);
}
bool Finite(const TVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void ReadSurfaceMaterialRecord(const uint8_t* p, SurfaceMaterial& m) {
  m.fStaticFriction = ReadF32(p);
  m.fSlidingFriction = ReadF32(p + 4);
  m.fRestitution = ReadF32(p + 8);
  m.fFrictionWeight = ReadF32(p + 12);
  m.fRestitutionWeight = ReadF32(p + 16);
  m.fRollingResistance = ReadF32(p + 20);
  m.fSoftness = ReadF32(p + 24);
  m.uReserved = ReadU16(p + 28);
  m.uIndex = ReadU16(p + 30);
}

// Must keep the same offsets as ReadSurfaceMaterialRecord: Overlay writes a record here and reads
// it back, so a mismatch would scramble even the defaults.
void WriteSurfaceMaterialRecord(uint8_t* p, const SurfaceMaterial& m) {
  WriteF32(p, m.fStaticFriction);
  WriteF32(p + 4, m.fSlidingFriction);
  WriteF32(p + 8, m.fRestitution);
  WriteF32(p + 12, m.fFrictionWeight);
  WriteF32(p + 16, m.fRestitutionWeight);
  WriteF32(p + 20, m.fRollingResistance);
  WriteF32(p + 24, m.fSoftness);
  WriteU16(p + 28, m.uReserved);
  WriteU16(p + 30, m.uIndex);
}

// Vectors take 12 bytes and scalars 4; the material starts at 60 and its 32 bytes end exactly at
// kStoredSize, 92.
void RigidPhysicsParams::Write(uint8_t out[kStoredSize]) const {
  PutV3(out, vGravity);
  PutV3(out + 12, vLinearDrag);
  PutV3(out + 24, vAngularDrag);
  WriteF32(out + 36, fRestSpeedSquared);
  PutV3(out + 40, vRestAngular);
  WriteU32(out + 52, uReserved);
  WriteF32(out + 56, fTotalMass);
  WriteSurfaceMaterialRecord(out + 60, material);
}

// The current values are written out first, so bytes the entry doesn't reach read back unchanged.
// A 40-byte entry, for instance, replaces gravity, both drags and the rest speed, and leaves the
// total mass at its default of -1.
void RigidPhysicsParams::Overlay(const uint8_t* data, size_t length) {
  uint8_t image[kStoredSize];
  Write(image);
  if (data) std::memcpy(image, data, length < kStoredSize ? length : kStoredSize);
  vGravity = V3At(image);
  vLinearDrag = V3At(image + 12);
  vAngularDrag = V3At(image + 24);
  fRestSpeedSquared = ReadF32(image + 36);
  vRestAngular = V3At(image + 40);
  uReserved = ReadU32(image + 52);
  fTotalMass = ReadF32(image + 56);
  ReadSurfaceMaterialRecord(image + 60, material);
}

bool RigidPhysicsParams::Check() const {
  const float m[] = {fRestSpeedSquared, fTotalMass, material.fStaticFriction, material.fSlidingFriction,
                     material.fRestitution, material.fFrictionWeight, material.fRestitutionWeight,
                     material.fRollingResistance, material.fSoftness};
  bool finite = Finite(vGravity) && Finite(vLinearDrag) && Finite(vAngularDrag) && Finite(vRestAngular);
  for (float f : m) finite = finite && std::isfinite(f);
  if (!finite) {
    DebugPrintf("RigidConst: physics parameters hold a value that is not a number\n");
    return false;
  }
  // Only exactly 0 is refused. A negative total is valid and means the point masses keep their own
  // values.
  if (fTotalMass == 0.0f) {
    DebugPrintf("RigidConst: physics parameters give a total mass of 0\n");
    return false;
  }
  return true;
}

CRigidObjectDesc::CRigidObjectDesc() = default;

// The hull tree always belongs to the description; the mesh is freed only when ownership was
// handed over.
CRigidObjectDesc::~CRigidObjectDesc() {
  if (pHullTree) pHullTree->Destroy();
  pHullTree = nullptr;
  if (bOwnsMesh) delete pMesh;
}

// A single piece sits in the root itself, which then has no children, so a childless root counts
// as 1.
size_t CRigidObjectDesc::GetHullPieceCount() const {
  if (!pHullTree) return 0;
  return pHullTree->children.empty() ? 1 : pHullTree->children.size();
}

bool CRigidObjectDesc::BuildFromMesh(ShadedMesh* mesh) {
  pMesh = mesh;
  if (!mesh) return false;
  const int physics = mesh->FindAttributeByType(RigidMeshEntry::kPhysics);
  if (physics >= 0) {
    const MeshAttribute& a = mesh->vAttributes[static_cast<size_t>(physics)];
    params.Overlay(a.vData.data(), a.vData.size());
  }
  // Runs even when the mesh has no physics entry, in which case the defaults are checked.
  if (!params.Check()) return false;

  std::vector<int> entries;
  mesh->CollectAttributesByType(RigidMeshEntry::kPointMass, entries);
  vPointMasses.clear();
  float sum = 0.0f;
  for (int i : entries) {
    const MeshAttribute& a = mesh->vAttributes[static_cast<size_t>(i)];
    if (a.vData.size() < 8) {
      DebugPrintf("RigidConst: point mass %d of %s is too short\n", i, mesh->GetName());
      return false;
    }
    PointMassSphere r;
    r.centre = a.transform.origin;
    r.fMass = ReadF32(a.vData.data());
    r.fRadius = ReadF32(a.vData.data() + 4);
    // The comparisons are negated so that NaN, which fails every comparison, is refused too. A
    // radius of 0 is allowed, a mass of 0 is not.
    if (!(r.fMass > 0.0f) || !std::isfinite(r.fMass) || !(r.fRadius >= 0.0f) || !std::isfinite(r.fRadius) ||
        !Finite(r.centre)) {
      DebugPrintf("RigidConst: point mass %d of %s has no usable mass or radius\n", i, mesh->GetName());
      return false;
    }
    sum += r.fMass;
    vPointMasses.push_back(r);
  }
  if (vPointMasses.empty()) {
    DebugPrintf("RigidConst: %s has no point masses\n", mesh->GetName());
    return false;
  }
  // The sum was taken before scaling, so the ratio is the same for each mass: masses 1 and 3 with
  // a total of 8 become 2 and 6. The sum can't be 0 here, since every mass passed the check above
  // 0.
  if (params.fTotalMass > 0.0f)
    for (PointMassSphere& r : vPointMasses) r.fMass *= params.fTotalMass / sum;
  // Needs the scaled masses, so it comes after the loop above; the centre of mass it works with is
  // used for the mesh shift below.
  massProperties.FromPointMasses(vCentreOfMass, vPointMasses.size(), vPointMasses.data());
  const TMatrix& I = massProperties.mInertia;
  if (!(massProperties.fMass > 0.0f) || !(I.rows[0].x > 0.0f) || !(I.rows[1].y > 0.0f) || !(I.rows[2].z > 0.0f)) {
    DebugPrintf("RigidConst: %s has a zero mass or inertia\n", mesh->GetName());
    return false;
  }
  // The point masses were read before this call, the spheres and hull points are read after it.
  // Moving either read across it would mix two states of the mesh.
  TTransform shift = TTransform::Identity();
  shift.origin = vCentreOfMass;
  mesh->ApplyTransform(shift);

  entries.clear();
  mesh->CollectAttributesByType(RigidMeshEntry::kCollisionSphere, entries);
  vSpheres.clear();
  for (int i : entries) {
    const MeshAttribute& a = mesh->vAttributes[static_cast<size_t>(i)];
    RigidCollisionSphere s;
    s.centre = a.transform.origin;
    // An entry too short to hold a radius becomes a sphere of radius 0, a point, and is kept.
    s.fRadius = a.vData.size() >= 4 ? ReadF32(a.vData.data()) : 0.0f;
    if (!(s.fRadius >= 0.0f) || !std::isfinite(s.fRadius) || !Finite(s.centre)) {
      DebugPrintf("RigidConst: collision sphere %d of %s is not usable; left out\n", i, mesh->GetName());
      continue;
    }
    vSpheres.push_back(s);
  }
  // Sized from the accepted spheres, not from the entries, so dropped ones leave no gap in the
  // children.
  sphereTree.AllocChildren(static_cast<uint32_t>(vSpheres.size()));
  for (size_t i = 0; i < vSpheres.size(); ++i)
    sphereTree.GetChild(static_cast<uint32_t>(i)).SetSphere(vSpheres[i].centre, vSpheres[i].fRadius);
  if (!vSpheres.empty()) {
    sphereTree.FitToChildren();
    sphereTree.radius += 0.01f;
  }
  // The cube is centred on the body's origin and reaches the far side of the bounding sphere, so
  // it holds the shape at any rotation about that origin. With a sphere centre at (3, 4, 0) and a
  // radius of 2.01, half is 5 + 2.01 = 7.01.
  const float half = sphereTree.centre.Length() + sphereTree.radius;
  box = TAabb(TVector3(-half, -half, -half), TVector3(half, half, half));

  // The result doesn't depend on the hull: a body whose pieces are all dropped is still valid and
  // keeps its spheres.
  BuildHullTree(mesh);
  return true;
}

void CRigidObjectDesc::BuildHullTree(ShadedMesh* mesh) {
  std::vector<int> entries;
  mesh->CollectAttributesByType(RigidMeshEntry::kHullPoints, entries);
  std::vector<vclip::Polyhedron*> pieces;
  for (int i : entries) {
    const MeshAttribute& a = mesh->vAttributes[static_cast<size_t>(i)];
    // Twelve bytes per point, with any remainder ignored: 50 bytes give 4 points. Fewer than 4
    // points can't enclose a volume.
    const size_t n = a.vData.size() / 12;
    if (n < 4 || n > kMaxHullPoints) {
      DebugPrintf("RigidConst: hull %d of %s has %u points; left out\n", i, mesh->GetName(),
                  static_cast<unsigned>(n));
      continue;
    }
    auto* p = new vclip::Polyhedron;
    bool finite = true;
    for (size_t k = 0; k < n; ++k) {
      TVector3 q = V3At(a.vData.data() + 12 * k);
      // Gathered over all points and tested before BuildHull, so a piece with a NaN or infinite
      // coordinate never reaches the builder.
      finite = finite && Finite(q);
      TVector3 w;
      a.transform.TransformPoint(w, q);
      vclip::Vertex v(w);
      v.SetName("foo");
      p->AddVertex(v);
    }
    // The hull builder gives faces turned outward, as the closest-feature
    // walk needs; a piece is kept only when the check finds it sound.
    if (!finite || p->BuildHull() != 0 || p->Check() != 0) {
      DebugPrintf("RigidConst: Polyhedron Bounds Check Error!\n");
      delete p;
      continue;
    }
    pieces.push_back(p);
  }
  // The tree pointer stays null, which GetHullPieceCount reports as 0 pieces.
  if (pieces.empty()) return;
  pHullTree = new vclip::HullTreeNode;
  if (pieces.size() == 1) {
    pHullTree->SetPolyhedron(pieces[0]);
  } else {
    for (vclip::Polyhedron* p : pieces) {
      auto* child = new vclip::HullTreeNode;
      child->SetPolyhedron(p);
      child->ComputeMassProperties();
      pHullTree->AddChild(child);
    }
    // The root's hull is made from its children, so all of them must be added first; the root's
    // mass properties follow once it has a shape.
    pHullTree->BuildHullFromChildren();
  }
  pHullTree->ComputeMassProperties();
}

void* ConvertMeshToRigidDesc(void* object, uint32_t& typeWord) {
  auto* mesh = static_cast<ShadedMesh*>(object);
  if (!mesh || mesh->FindAttributeByType(RigidMeshEntry::kPhysics) < 0) return object;
  auto* desc = new CRigidObjectDesc;
  // Set before the build so that deleting a refused description also frees the mesh, which
  // BuildFromMesh stores before it can fail.
  desc->SetOwnsMesh(true);
  if (!desc->BuildFromMesh(mesh)) {
    DebugPrintf("RigidConst: %s refused as a rigid body\n", mesh->GetName());
    delete desc;
    return nullptr;
  }
  // Only the low 16 bits, the type, are replaced: 0x00030001 becomes 0x00030004.
  typeWord = (typeWord & ~0xffffu) | 4u;
  return desc;
}

void* CreateMeshOrRigidResource(const char* fileName, uint32_t& typeWord) {
  void* mesh = CreateMeshResource(fileName, typeWord);
  return mesh ? ConvertMeshToRigidDesc(mesh, typeWord) : nullptr;
}

// The object must be a description. A mesh that ConvertMeshToRigidDesc passed through unchanged
// must not come here, because the cast is unchecked.
void FreeRigidResource(void* object) { delete static_cast<CRigidObjectDesc*>(object); }
