// Feeds arbitrary bytes to the saved-teams file readers as data/teams.dat.
// Every whole record's checksum is fixed up first (unless the first byte is
// odd), so that the loader gets past the checksum to the record readers.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/support/ScratchFolder.h"
#include "game/rules/season/TeamRoster.h"
#include "game/rules/season/TeamsFile.h"
#include "platform/PlatformFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzScratchFolder("teams");
  std::vector<uint8_t> bytes(data, data + size);
  bool fix = size == 0 || (data[0] & 1) == 0;
  const size_t n = TeamRecord::kStoredSize;
  for (size_t at = 0; fix && at + n <= bytes.size(); at += n) {
    uint32_t crc = TeamRecord::ComputeChecksum(bytes.data() + at);
    for (int i = 0; i < 4; ++i) bytes[at + TeamRecord::kChecksumOffset + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
  }
  plat::WriteWholeFileAtomic(kTeamsFileName, bytes.data(), bytes.size());

  std::string name = size >= TeamRecord::kNameOffset + 25
                         ? std::string(reinterpret_cast<const char*>(data + TeamRecord::kNameOffset), 25).c_str()
                         : "Unnamed";
  (void)FindSavedTeam(name.c_str());
  std::vector<SavedTeamEntry> list = ListSavedTeams();
  TeamRoster roster;
  for (size_t i = 0; i < list.size() && i < 8; ++i) {
    if (!LoadSavedTeamIntoRoster(static_cast<int>(i), roster)) continue;
    CSarvokTeamSettings* team = roster.GetTeam(1);
    for (int f = 0; f < team->record.uLiveFighters; ++f)
      if (FighterRecord* fr = team->GetNthFighter(f)) (void)fr->GetValue();
    (void)team->record.AdvanceSeason();
    (void)roster.MakeChallengeTeams();
  }
  if (!list.empty()) {
    (void)DeleteSavedTeam(0);
    (void)SaveRosterTeam(roster);
  }
  return 0;
}
