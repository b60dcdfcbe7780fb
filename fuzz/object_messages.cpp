// Feeds arbitrary bytes to the world objects' message handlers: the first
// byte picks the handler (an inventory's use request or its state, or with
// the top bit set a creature's messages, as a server, a client or a local
// world sees them), the rest is the message.
// A local world with a few item types stands behind them, so accepted
// messages go on to select, use and replace records.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/MessageFuzz.h"
#include "objects/creature/Creature.h"
#include "objects/creature/CreatureMessages.h"
#include "objects/items/Inventory.h"
#include "objects/items/InventoryMessages.h"
#include "spatial/octree/BoundedObject.h"
#include "world/GameMessage.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"

namespace {

class COwner : public CGameObject, public CBoundedObject {
public:
  COwner() : CGameObject(-1, GameObjectFlags::Networked) {}
};

struct Setting {
  CGameWorld world{nullptr, nullptr};
  COwner* owner = new COwner;
  CCreature* creature = new CCreature;
  Setting() {
    world.AddObject(owner, -1);
    world.AddObject(creature, -1);
    for (int type = 2; type <= 5; ++type) {
      auto* item = new CFuzzItem;
      item->fReloadTime = 0.5f * static_cast<float>(type - 2);
      item->fCoolDownTime = 0.25f;
      item->bUsedOnClient = type == 4;
      item->bUnlimited = type == 5;
      item->iMaxCount = 1000;
      RegisterItemType(type, item);
    }
    ClearFuzzItemTypesAtExit();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setting* setting = new Setting;
  return RunMessageFuzz(data, size, [](uint8_t selector, const uint8_t* msg, size_t n) {
    setting->world.SetNetworkMode(FuzzNetworkMode(selector >> 1));
    if (selector & 0x80) {
      CCreature* creature = setting->creature;
      creature->HandleMessageBytes(static_cast<int32_t>((selector >> 3) & 7) - 1, msg, n);
      creature->Update(0.1f);
      // Whatever it took, its own state reads back through the same reader.
      GameMessage* state = creature->MakeStateMessage(true);
      CreatureMessageView view;
      if (state && !ReadCreatureMessage(MessageBytes(state), GetMessageSize(state), 0, view)) __builtin_trap();
      return;
    }
    CInventory inv;
    inv.SetOwner(setting->owner, 100.0f);
    inv.AddItems(2, 3);
    inv.AddItems(3, 1);
    if (selector & 1) {
      inv.ApplyStateRecord(msg, n);
    } else {
      inv.HandleUseRequest(static_cast<int32_t>(selector >> 3) - 1, msg, n);
    }
    // Whatever was accepted leaves a consistent inventory behind.
    inv.Update(0.1f);
    inv.SelectNext();
    inv.UseSelectedItem();
    std::vector<uint8_t> state(inv.GetStateRecordSize());
    inv.WriteStateRecord(state.data(), state.size());
    InventoryStateView view;
    if (!ReadInventoryState(state.data(), state.size(), view)) __builtin_trap();
  });
}
