// Feeds arbitrary bytes to a fighter's message handler: its state (full and
// short), short update and spawn messages, as a local world, a server or a
// client sees them, to a fighter that is not set up yet or to one that
// already took a good full state. The first byte picks the mode (bits 0-1),
// whether the fighter is set up first (bit 2) and the sender (bits 3-5);
// the rest is the message, copied to an exact-size buffer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/support/MessageFuzz.h"
#include "game/fighters/avatar/FighterStateMessage.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/ItemInfo.h"
#include "objects/items/Inventory.h"
#include "spatial/octree/Octree.h"
#include "support/FighterRules.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {

using fightertest::AddItem;

struct Setting {
  CGameWorld world{nullptr, nullptr};
  std::vector<uint8_t> goodState;
  Setting() {
    world.SetNetworkMode(NetworkMode::Local);
    world.GetOctree()->CreateRoot(TAabb{{-100, -100, -100}, {100, 100, 100}});
    CGameRules& rules = CGameRules::Get();
    AddItem(rules.vWeapons, kEquipWeapon, "NONE", 0);
    CSarvokWeaponInfo* sword = AddItem(rules.vWeapons, kEquipWeapon, "SWORD", 1);
    sword->vAttacks.resize(3);
    AddItem(rules.vShields, kEquipShield, "NONE", 0);
    AddItem(rules.vHelms, kEquipHelm, "NONE", 0);
    AddItem(rules.vArmWear, kEquipArm, "NONE", 0);
    AddItem(rules.vLegWear, kEquipLeg, "NONE", 0);
    AddItem(rules.vNeckWear, kEquipNeck, "NONE", 0);
    AddItem(rules.vArmors, kEquipBody, "NONE", 0);
    for (int type = 2; type <= 5; ++type) RegisterItemType(type, new CFuzzItem);
    ClearFuzzItemTypesAtExit();

    // A good full state from a fighter of this world.
    auto* host = new CSarvokAvatar;
    FighterRecord r = FighterRecord::Make("Host", 12, 10, 10, 10);
    r.AddItem(sword, true);
    host->ApplyFighterRecord(&r, false);
    world.AddObject(host, -1);
    TTransform start = TTransform::Identity();
    start.origin.Set(5, 5, 1);
    host->SpawnWithBodyMesh(nullptr, start);
    host->SetCollisionSpheres(0.5f, nullptr);
    host->pInventory->AddItems(5, 2);
    GameMessage* m = host->MakeStateMessage(true);
    if (m) goodState.assign(MessageBytes(m), MessageBytes(m) + GetMessageSize(m));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setting* setting = new Setting;
  return RunMessageFuzz(data, size, [](uint8_t selector, const uint8_t* msg, size_t n) {
    CGameWorld& world = setting->world;
    world.SetNetworkMode(NetworkMode::Local);
    auto* fighter = new CSarvokAvatar;
    const int32_t id = world.AddObject(fighter, -1);
    if (selector & 4) {
      if (!fighter->HandleMessageBytes(-1, setting->goodState.data(), setting->goodState.size())) __builtin_trap();
    }
    world.SetNetworkMode(FuzzNetworkMode(selector & 3));
    const int32_t senders[4] = {-1, 0, 0x0A000002, -2};
    fighter->HandleMessageBytes(senders[(selector >> 3) & 3], msg, n);
    fighter->Update(0.05f);
    // Whatever it took, its own state reads back through the same reader.
    if (fighter->pInventory) {
      GameMessage* state = fighter->MakeStateMessage(true);
      FighterStateView view;
      if (state && !ReadFighterState(MessageBytes(state), GetMessageSize(state), view)) __builtin_trap();
    }
    world.SetNetworkMode(NetworkMode::Local);
    world.DestroyObject(id);
  });
}
