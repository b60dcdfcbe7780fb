// Feeds arbitrary bytes to the readers of the flags' and the paint
// grenades' messages, and to the objects' own message handlers.
#include <cstddef>
#include <cstdint>

#include "game/fighters/special/Flag.h"
#include "game/fighters/special/FlagBase.h"
#include "game/fighters/special/FlagMessages.h"
#include "game/fighters/special/PaintGrenade.h"
#include "game/fighters/special/PaintGrenadeState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FlagStateMessage flagState;
  (void)flagState.Read(data, size);
  FlagEventMessage event;
  (void)event.Read(data, size);
  PaintGrenadeState grenadeState;
  if (grenadeState.Read(data, size)) (void)PaintBlastRadius(grenadeState.params.Lifetime(), grenadeState.params);
  CPaintGrenade grenade;
  grenade.HandleMessageBytes(0, data, size);
  CFlag flag;
  flag.HandleMessageBytes(0, data, size);
  CFlagBase base;
  base.HandleMessageBytes(0, data, size);
  return 0;
}
