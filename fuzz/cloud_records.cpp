// Reads arbitrary bytes as the two weather records of a mesh; a layer record
// that reads is also built into its grid and mesh instance and stepped.
#include <cstdint>

#include "effects/world/weather/CloudLayer.h"
#include "effects/world/weather/CloudRegion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CloudRegionRecord region;
  (void)region.Read(data, size);
  CloudLayerRecord record;
  if (!record.Read(data, size)) return 0;
  // The finest grids cost half a second under the sanitizers: the reading
  // and the colour and dome passes are the same at depth 4.
  if (record.iDepth > 4) record.iDepth = 4;
  CCloudLayer layer;
  layer.BuildWithTexture(record, nullptr);
  layer.Update(0.033f);
  return 0;
}
