/*
 * Builds a wheel's suspension numbers from a stored block and from the mesh around it.
 * SetupFromMesh finds the sibling parts by the number in their names, has ReadBlock lay the
 * wheel's block over the current values, and then derives axis, rest length, radius and inertia.
 * The inertia comes last because it needs both the mass from the block and the radius from the
 * mesh. A refused block or unusable geometry makes the result false but does not stop the later
 * steps.
 */
#include "physics/wheel/WheelParams.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "physics/rigid/RigidObjectDesc.h"
#include "scene/mesh/MeshChildPlacement.h"
#include "scene/mesh/ShadedMesh.h"

namespace {
constexpr uint32_t kDefaultWheelMaterial = 19;


std::string Lower(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The number right after the word in the name, −1 when the word is absent
// or not followed by a digit.
long NumberAfter(const std::string& name, const char* word) {
  // Only the first place the word occurs is tried. "frontwheel12" with "wheel" gives 12, while
  // "wheel_3" gives −1 because the underscore follows the word.
  const size_t at = name.find(word);
  if (at == std::string::npos) return -1;
  size_t i = at + std::strlen(word);
  if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
  long n = 0;
  // The limit stops after six significant digits, so a long run of digits cannot overflow n:
  // "1234567" gives 123456.
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && n < 100000)
    n = n * 10 + (name[i++] - '0');
  return n;
}

}  // namespace

WheelParams::WheelParams() {
  tyre.CopyFrom(kDefaultWheelMaterial);
  skid.CopyFrom(kDefaultWheelMaterial);
  skid.fSlidingFriction *= 1.5f;
}

void WheelParams::WriteBlock(uint8_t out[kBlockSize]) const {
  WriteF32(out, fDamping);
  WriteF32(out + 4, fStiffness);
  WriteF32(out + 8, fMass);
  WriteF32(out + 12, fLoadShare);
  WriteSurfaceMaterialRecord(out + 16, tyre);
  WriteSurfaceMaterialRecord(out + 48, skid);
  out[80] = bFlagA;
  out[81] = bFlagB;
  out[82] = out[83] = 0;
}

bool WheelParams::ReadBlock(const uint8_t* data, size_t length) {
  // The image starts as the current values in block form, so a short block leaves the rest as it
  // was: 8 bytes replace damping and stiffness only.
  uint8_t image[kBlockSize];
  WriteBlock(image);
  if (data) std::memcpy(image, data, length < kBlockSize ? length : kBlockSize);
  // The copy also carries the geometry fields, which the block does not hold, so assigning it back
  // keeps them.
  WheelParams p = *this;
  p.fDamping = ReadF32(image);
  p.fStiffness = ReadF32(image + 4);
  p.fMass = ReadF32(image + 8);
  p.fLoadShare = ReadF32(image + 12);
  ReadSurfaceMaterialRecord(image + 16, p.tyre);
  ReadSurfaceMaterialRecord(image + 48, p.skid);
  p.bFlagA = image[80];
  p.bFlagB = image[81];
  const float values[] = {p.fDamping, p.fStiffness, p.fMass, p.fLoadShare, p.tyre.fStaticFriction,
                          p.tyre.fSlidingFriction, p.skid.fSlidingFriction, p.tyre.fRollingResistance};
  for (float v : values)
    if (!std::isfinite(v)) {
      DebugPrintf("CWheel: wheel block holds a value that is not a number; refused\n");
      return false;
    }
  if (!(p.fDamping >= 0.0f) || !(p.fStiffness > 0.0f) || !(p.fMass > 0.0f)) {
    DebugPrintf("CWheel: wheel block with damping %f, stiffness %f, mass %f refused\n",
                static_cast<double>(p.fDamping), static_cast<double>(p.fStiffness), static_cast<double>(p.fMass));
    return false;
  }
  *this = p;
  return true;
}

bool WheelParams::SetupFromMesh(const ShadedMesh* wheelMesh, const ShadedMesh* mesh) {
  iWheelNode = iSuspensionNode = iAxleNode = iDrivetrainNode = -1;
  if (!wheelMesh || !mesh) return false;
  const long number = NumberAfter(Lower(wheelMesh->GetName()), "wheel");
  // One past the last child stands for "not found" and is tested before the placement is looked
  // up.
  size_t wheelIndex = mesh->vChildren.size();
  for (size_t i = 0; i < mesh->vChildren.size(); ++i) {
    const ShadedMesh* c = mesh->vChildren[i].get();
    if (c == wheelMesh) {
      iWheelNode = static_cast<int32_t>(i);
      wheelIndex = i;
      continue;
    }
    if (number < 0) continue;
    const std::string name = Lower(c->GetName());
    // Numbers are compared, not text, so "suspension02" belongs to "wheel2". The last matching
    // child wins.
    if (NumberAfter(name, "suspension") == number) iSuspensionNode = static_cast<int32_t>(i);
    if (NumberAfter(name, "axle") == number) iAxleNode = static_cast<int32_t>(i);
    if (NumberAfter(name, "drivetrain") == number) iDrivetrainNode = static_cast<int32_t>(i);
  }
  bool ok = true;
  const int data = wheelMesh->FindAttributeByType(kWheelDataEntry);
  if (data >= 0) {
    const MeshAttribute& a = wheelMesh->vAttributes[static_cast<size_t>(data)];
    ok = ReadBlock(a.vData.data(), a.vData.size());
  }
  TTransform mountAt, wheelAt;
  if (iSuspensionNode >= 0 && ChildPlacement(mesh, static_cast<size_t>(iSuspensionNode), mountAt))
    vMount = mountAt.origin;
  TVector3 centre(0, 0, 0);
  if (wheelIndex < mesh->vChildren.size() && ChildPlacement(mesh, wheelIndex, wheelAt)) {
    // With a data entry, the wheel's centre is that entry's origin carried through the wheel's
    // placement; without one it is the wheel's own origin.
    const TVector3 local = data >= 0 ? wheelMesh->vAttributes[static_cast<size_t>(data)].transform.origin
                                     : TVector3(0, 0, 0);
    wheelAt.TransformPoint(centre, local);
  }
  // The axis points from mount to centre. A mount at (0, 0, 1) and a centre at (0, 0, 0.5) give
  // axis (0, 0, −1) and rest length 0.5.
  TVector3 axis = centre - vMount;
  const float length = axis.Length();
  if (length > 0.0f && std::isfinite(length)) {
    vAxis = axis * (1.0f / length);
    fRestLength = length;
  } else {
    DebugPrintf("CWheel: %s gives no suspension axis; the default stands\n", wheelMesh->GetName());
    ok = false;
  }
  const float half = 0.5f * (wheelMesh->box.max.z - wheelMesh->box.min.z);
  if (half > 0.0f && std::isfinite(half)) {
    fRadius = half;
  } else {
    DebugPrintf("CWheel: %s gives no radius; the default stands\n", wheelMesh->GetName());
    ok = false;
  }
  // Solid disc, half m r squared: mass 10 and radius 0.3 give 0.45, the default in the header.
  fInertia = 0.5f * fMass * fRadius * fRadius;
  return ok;
}
