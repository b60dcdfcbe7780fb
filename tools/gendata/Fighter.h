#pragma once
// The fighters' body meshes: a skinned figure (pelvis, spine, chest, neck,
// head, arms and legs as bones), every clip the rules and the fighter code
// play, one child node per look of each equipment piece (shown and hidden
// by name), "hp" markers for the hit reactions and the "string,pointer"
// marker over the head.
#include <string>
#include <vector>

#include "scene/mesh/MeshWriter.h"

namespace gendata {

enum class FighterKind {
  kRaven,
  kBarbarian,
  kAnimalMan,
  kLionGuy,
  // The special opponents that fight on the same body.
  kMinotaur,
  kTamsk,
  kWendo,
  kWendoFriend,
  kSenator,
  // The chained lion: four legs on the same bone names, no equipment.
  kLion
};

// Every body's one collision sphere, resting on the floor under the
// body's origin.
constexpr float kBodySphereRadius = 0.5f;

// The clip names every fighter carries whatever the tables ask for.
const std::vector<std::string>& BaseFighterClips();
// The equipment node names a fighter body carries.
std::vector<std::string> FighterEquipmentNodes();

// tableClips: the clip names the weapon tables name (IniScan).
bool BuildFighter(FighterKind kind, const std::string& name, const std::vector<std::string>& tableClips,
                  MeshDescription& out);

// The crowd's clips (reactions in, looping and out).
const std::vector<std::string>& SpectatorClips();
// A spectator model of the arena's audience folder, look 0..3: a plain
// figure with the crowd's clips and nothing worn.
bool BuildSpectator(int look, MeshDescription& out);

// A weapon alone, as lying in the arena for the taking: appearance
// "k1".."k3", "s1".., "m", "h", "a", "sp", "r"; false for another name.
bool BuildWeaponPickup(const std::string& appearance, MeshDescription& out);

}  // namespace gendata
