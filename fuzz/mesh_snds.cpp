// Feeds arbitrary bytes to the .snds sound-trigger reader.
#include <cstdint>
#include <vector>

#include "scene/mesh/MeshCompanions.h"

// Updates a fresh trigger for each record read, with that record's own clip and time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<MeshSoundRecord> records;
  if (MeshSoundRecord::ReadFile(data, size, records)) {
    MeshSoundRecord::TrimPathToData(records);
    for (const MeshSoundRecord& r : records) {
      MeshSoundTrigger t;
      // Points into records, which must not change size meanwhile.
      t.pRecord = &r;
      t.Update(r.sClip.c_str(), r.fTriggerTime);
    }
  }
  return 0;
}
