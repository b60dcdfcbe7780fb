// Feeds arbitrary bytes to the portal record reader and sets a portal up
// from them, which copies the bounded model name and behaviour text.
#include <cstdint>

#include "objects/portal/Portal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPortal portal;
  if (!portal.Setup(TVector3(0, 0, 0), data, size, -1)) return 0;
  const PortalRecord& r = portal.GetRecord();
  volatile size_t n = r.sUnitModel.size() + r.sBehaviour.size();
  (void)n;
  return 0;
}
