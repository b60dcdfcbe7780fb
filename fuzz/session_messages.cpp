// Feeds arbitrary bytes to the session message reader as a message to the
// session manager, a player or a team (chosen by the first byte), then
// reads every list the reader accepted.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "session/Radar.h"
#include "session/SessionMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const SessionRecipient recipients[3] = {SessionRecipient::SessionManager, SessionRecipient::Player,
                                          SessionRecipient::Team};
  SessionRecipient to = recipients[data[0] % 3];
  // An exact-size copy, so reading one byte past the received ones is
  // caught.
  std::vector<uint8_t> bytes(data + 1, data + size);
  SessionMessageView v;
  if (ReadSessionMessage(bytes.data(), bytes.size(), to, v) != SessionRead::Ok) return 0;
  volatile uint32_t sink = 0;
  if (v.pText) sink = sink + static_cast<uint32_t>(std::strlen(v.pText));
  sink = sink + static_cast<uint32_t>(std::strlen(v.szName) + std::strlen(v.szPassword));
  if (to == SessionRecipient::SessionManager && v.uKind == SessionKind::RadarList) {
    CRadarClient radar;
    radar.SetContacts(v.pEntries, v.uCount);
  }
  if (to == SessionRecipient::Team && v.pEntries) {
    uint64_t n = uint64_t{v.uPlayers} + v.uMembers + v.uObjects;
    for (uint64_t i = 0; i < n; ++i) sink = sink + static_cast<uint32_t>(ReadSessionId(v.pEntries, static_cast<uint32_t>(i)));
  }
  if (v.pInfo)
    for (int32_t i = 0; i < v.iInfoLength; ++i) sink = sink + v.pInfo[i];
  return 0;
}
