// Which nodes of the body mesh show for the equipment the fighter wears:
// each type has one node per look, and the one at the worn item's
// appearance index is shown while the others of its table are hidden.
#include <cstring>
#include <strings.h>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/rules/tables/ItemInfo.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"

namespace {
struct NodeTable {
  int iType;
  const char* const* entries;
  int count;
};

// An entry's position is the appearance index, so the order matters: index 4 shows JOINT_S3. The
// loop in SelectEquipmentNodes has the count of 22 written out and must change with the table.
constexpr const char* kWeaponNodes[] = {
    "NO_WEAPON", "JOINT_K1", "JOINT_K2", "JOINT_K3", "JOINT_S3",  "JOINT_S2",  "JOINT_S1",  "JOINT_M1",
    "JOINT_M2",  "JOINT_M3", "JOINT_H1", "JOINT_H2", "JOINT_H3",  "JOINT_A1",  "JOINT_A2",  "JOINT_A3",
    "JOINT_Sp1", "JOINT_Sp2", "JOINT_Sp3", "JOINT_R1", "JOINT_R2", "JOINT_R3"};
constexpr const char* kShieldNodes[] = {"NO_SHIELD", "JOINT_Shield_A", "JOINT_Shield_B", "JOINT_Shield_C",
                                        "JOINT_Shield_D"};
constexpr const char* kHelmNodes[] = {"JOINT_HEAD", "JOINT_Helmet_A", "JOINT_Helmet_B", "JOINT_Helmet_C"};
constexpr const char* kArmNodes[] = {"JOINT_Arm_NONE", "JOINT_Arm_A", "JOINT_Arm_B", "JOINT_Arm_C"};
constexpr const char* kLegNodes[] = {"JOINT_Leg_NONE", "JOINT_Leg_A", "JOINT_Leg_B", "JOINT_Leg_C"};
constexpr const char* kNeckNodes[] = {"JOINT_Neck_NONE", "JOINT_Neck_A", "JOINT_Neck_B", "JOINT_Neck_C"};
constexpr const char* kBodyNodes[] = {"Scene Root", "JOINT_BODY_V2"};

// Scanned after the weapon table, in this order.
constexpr NodeTable kArmourTables[] = {
    {kEquipShield, kShieldNodes, 5}, {kEquipHelm, kHelmNodes, 4}, {kEquipArm, kArmNodes, 4},
    {kEquipLeg, kLegNodes, 4},       {kEquipNeck, kNeckNodes, 4}, {kEquipBody, kBodyNodes, 2},
};

// The node name may run on past the entry, so JOINT_K1_drop matches JOINT_K1; a name shorter than
// the entry does not match.
bool StartsWith(const char* name, const char* entry) { return strncasecmp(name, entry, strlen(entry)) == 0; }

bool ContainsNoCase(const char* text, const char* part) {
  const size_t n = strlen(part);
  for (; *text; ++text)
    if (strncasecmp(text, part, n) == 0) return true;
  return false;
}
}  // namespace

void CSarvokAvatar::SelectEquipmentNodes(CMeshInstance* instance) {
  if (instance && instance == pMeshInstance) {
    // Done on the body's root before the walk, since a weapon node found further down may rebuild
    // the trail. It comes ahead of the early return, so the old trail goes even when no nodes are
    // selected.
    vTrailSegments.clear();
    pTrailInstance = nullptr;
  }
  if (!bDrawInventory || !instance) return;
  ShadedMesh* mesh = instance->GetMesh();
  const char* name = mesh ? mesh->GetName() : "";
  bool shown = true;
  bool matched = false;
  if (pWeapon) {
    const int look = pWeapon->GetAppearanceIndex();
    for (int k = 0; k < 22; ++k) {
      const bool match =
          StartsWith(name, kWeaponNodes[k]) || ((k == 20 || k == 21) && strcasecmp(name, "JOINT_ARROW") == 0);
      if (!match) continue;
      matched = true;
      if (k == look) {
        shown = true;
        if (!ContainsNoCase(name, "drop")) RebuildTrailSegments(instance);
        break;
      }
      // The scan goes on after a miss because JOINT_ARROW belongs to both 20 and 21: with look 21,
      // entry 20 hides it and entry 21 shows it again.
      shown = false;
    }
  }
  if (!matched) {
    for (const NodeTable& table : kArmourTables) {
      CSarvokEquipment* piece = GetEquipment(table.iType);
      // An empty slot skips its table, so nodes named only there count as unmatched and, unless
      // they are helpers, keep their present visibility.
      if (!piece) continue;
      const int look = piece->GetAppearanceIndex();
      for (int k = 0; k < table.count; ++k) {
        if (!StartsWith(name, table.entries[k])) continue;
        matched = true;
        if (k == look) {
          shown = true;
          break;
        }
        shown = false;
      }
      // The first table that knows the name decides; later ones cannot overrule it.
      if (matched) break;
    }
  }
  bool apply = true;
  if (!matched) {
    if (ContainsNoCase(name, "HELPER"))
      shown = false;
    else
      apply = false;
  }
  if (apply) {
    instance->bHidden = shown ? 0 : 1;
    if (shown) instance->SetLocalTransform(TTransform::Identity(), true);
  }
  // The walk goes on below hidden and unmatched nodes too, because each child is judged by its own
  // name.
  for (const MeshChildEntry& child : instance->GetChildren())
    if (child.pInstance) SelectEquipmentNodes(child.pInstance);
}

void CSarvokAvatar::RebuildTrailSegments(CMeshInstance* instance) {
  // The trail ribbons are sampled and drawn by the rendering side; the
  // logic keeps which node the weapon shows.
  pTrailInstance = instance;
  GetFighterPresentation().RebuildTrailSegments(*this, instance);
}

void CSarvokAvatar::SetSelectionNumber(int n) {
  if (n < 0 || n > 9) {
    // An out-of-range number leaves fDigitRect as it was; only the selection number tells that
    // there is none.
    iSelectionNumber = -1;
    return;
  }
  iSelectionNumber = n;
  // The digits lie in rows of five, with the second coordinate counted down from 1. For 7, column
  // 2 and row 1 give 0.5859375, 0.390625, 0.75 and 0.875.
  const float c = static_cast<float>(n % 5), r = static_cast<float>(n / 5);
  fDigitRect[0] = (c + 1.0f) * 0.1953125f;
  fDigitRect[1] = c * 0.1953125f;
  fDigitRect[2] = 1.0f - (r + 1.0f) * 0.125f;
  fDigitRect[3] = 1.0f - r * 0.125f;
}
