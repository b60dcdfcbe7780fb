// Feeds arbitrary bytes to the saved-teams file readers as data/teams.dat.
// Every whole record's checksum is fixed up first (unless the first byte is
// odd), so that the loader gets past the checksum to the record readers.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/rules/season/TeamRoster.h"
#include "game/rules/season/TeamsFile.h"
#include "platform/PlatformFile.h"

namespace {

void EnterScratchFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  // One folder per process: two runs at once (CI and a local run) would
  // otherwise write each other's files, and the file lock would refuse the
  // saves, so neither would see the input it was given.
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sarvok-fuzz-teams-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "data");
  std::filesystem::current_path(dir);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchFolder();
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
