// Feeds arbitrary bytes to the trigger-marker reader and makes triggers from
// every text it accepts.
#include <cstdint>

#include "objects/trigger/Trigger.h"
#include "objects/trigger/TriggerMarker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TriggerMarkerRecord marker;
  if (ReadTriggerMarker(data, size, marker)) {
    for (const auto& text : marker.vTexts) CreateTrigger(nullptr, 0, marker, text.c_str());
    UpdateTriggers();
    ClearTriggers();
  }
  return 0;
}
