/*
 * Keeps one team's season data as a fixed 1747-byte record and manages the fighters in its ten
 * slots. Write and Read use the same field order, and the checksum is computed over the bytes that
 * Write produces, so a change to one must be made in the others. AdvanceSeason consumes the last
 * match result and moves the team through challenges and leagues. CSarvokTeamSettings wraps the
 * record, keeps the live and used slot counts in step, and works out alliances through the roster.
 */
#include "game/rules/season/TeamRecord.h"

#include <cstring>

#include "core/Crc32.h"
#include "game/rules/GameRules.h"
#include "game/rules/season/TeamRoster.h"

TeamRecord::TeamRecord() {
  InitFields();
  uChecksum = 0;
}

void TeamRecord::InitFields() {
  uLiveFighters = 0;
  uSlotsUsed = 0;
  SetName("Unnamed");
  iCash = CSarvokTeamSettings::kStartingCash;
  iFlag = 0;
  uLastPrize = 0;
  uLeagueWins = uTotalWins = 0;
  uLeagueLosses = uTotalLosses = 0;
  uLeagueDraws = uTotalDraws = 0;
  uLastResult = kResultNone;
  uDifficulty = 1;
  uLeaguesCompleted = 0;
  iMatchesPlayed = 0;
  uLeague = 0;
  uNextChallenge = 0;
  iReserved = 0;
  uDeleted = 0;
}

void InitTeamRecord(TeamRecord& record) {
  for (FighterRecord& f : record.fighters) f = FighterRecord();
  record.InitFields();
}

void TeamRecord::SetName(const char* name) {
  // Clearing all 26 bytes gives a null name an empty string and keeps the last byte zero, which
  // strncpy never reaches with its limit of 25.
  std::memset(szTeamName, 0, sizeof szTeamName);
  if (name) std::strncpy(szTeamName, name, kNameSize);
}

// The order is the stored format: ten fighters take bytes 0 to 1679, the two counts 1680 and 1681,
// the name starts at 1682, the deleted byte is 1742 and the checksum 1743. Inserting or reordering
// a field breaks these offsets and existing saves.
void TeamRecord::Write(CByteWriter& w) const {
  for (const FighterRecord& f : fighters) f.Write(w);
  w.U8(uLiveFighters);
  w.U8(uSlotsUsed);
  w.Bytes(szTeamName, kNameSize);
  w.I32(iCash);
  w.I32(iFlag);
  w.U16(uLastPrize);
  w.U16(uLeagueWins);
  w.U16(uTotalWins);
  w.U16(uLeagueLosses);
  w.U16(uTotalLosses);
  w.U16(uLeagueDraws);
  w.U16(uTotalDraws);
  w.U8(uLastResult);
  w.U8(uDifficulty);
  w.U8(uLeaguesCompleted);
  w.I32(iMatchesPlayed);
  w.U8(uLeague);
  w.U8(uNextChallenge);
  w.I32(iReserved);
  w.U8(uDeleted);
  w.U32(uChecksum);
}

bool TeamRecord::Read(CByteReader& r) {
  // Testing the whole size first means a short input leaves the record untouched, and the
  // fighters' own Read results need no check.
  if (!r.Has(kStoredSize)) return false;
  for (FighterRecord& f : fighters) f.Read(r);
  uLiveFighters = r.U8();
  uSlotsUsed = r.U8();
  r.Bytes(szTeamName, kNameSize);
  // Only 25 name bytes are stored, so a full-length name arrives without its terminator.
  szTeamName[kNameSize] = '\0';
  iCash = r.I32();
  iFlag = r.I32();
  uLastPrize = r.U16();
  uLeagueWins = r.U16();
  uTotalWins = r.U16();
  uLeagueLosses = r.U16();
  uTotalLosses = r.U16();
  uLeagueDraws = r.U16();
  uTotalDraws = r.U16();
  uLastResult = r.U8();
  uDifficulty = r.U8();
  uLeaguesCompleted = r.U8();
  iMatchesPlayed = r.I32();
  uLeague = r.U8();
  uNextChallenge = r.U8();
  iReserved = r.I32();
  uDeleted = r.U8();
  uChecksum = r.U32();
  return true;
}

std::vector<uint8_t> TeamRecord::ToBytes() const {
  CByteWriter w;
  Write(w);
  return std::move(w.Buffer());
}

void TeamRecord::Sanitize() {
  // Slots used is limited first because the live count is then limited by it: 200 used and 12 live
  // become 10 and 10.
  if (uSlotsUsed > kFighterSlots) uSlotsUsed = kFighterSlots;
  if (uLiveFighters > uSlotsUsed) uLiveFighters = uSlotsUsed;
  for (FighterRecord& f : fighters) f.Sanitize();
  szTeamName[kNameSize] = '\0';
  if (uLeaguesCompleted > 3) uLeaguesCompleted = 3;
  // The league has to be in range before it selects the level set below.
  if (uLeague > kLeagueQuarn) uLeague = kLeagueQuarn;
  // Past the last challenge is a legal state only once the last league is
  // finished; anywhere else it would index outside the set.
  size_t count = CGameRules::Get().GetLevelSet(uLeague).size();
  bool finished = uLeague == kLeagueQuarn && uLeaguesCompleted == 3;
  // With a set of 6 challenges, a stored 9 becomes 5; an empty set gives 0.
  if (!finished && uNextChallenge >= count) uNextChallenge = static_cast<uint8_t>(count > 0 ? count - 1 : 0);
}

// The caller must supply all 1747 stored bytes. As the checksum is the last field, kAfter equals
// 1743 + 4 = 1747 and the final piece is empty; it matters only if fields are added behind the
// checksum.
uint32_t TeamRecord::ComputeChecksum(const uint8_t* bytes) {
  // The running CRC takes the record in pieces: the checksum field counts
  // as zeros, without a copy of the record to clear it in.
  static const uint8_t kZeros[4] = {};
  constexpr size_t kAfter = kChecksumOffset + sizeof kZeros;
  uint32_t crc = UpdateCrc32(0, bytes, static_cast<int>(kChecksumOffset));
  crc = UpdateCrc32(crc, kZeros, static_cast<int>(sizeof kZeros));
  return UpdateCrc32(crc, bytes + kAfter, static_cast<int>(kStoredSize - kAfter));
}

uint32_t TeamRecord::ComputeChecksum() const { return ComputeChecksum(ToBytes().data()); }

bool TeamRecord::AdvanceSeason() {
  bool completed = false;
  uint8_t r = uLastResult;
  if (r == kResultWon) {
    // Stopping at 255 keeps the byte from wrapping to challenge 0.
    if (uNextChallenge < 255) ++uNextChallenge;
    if (uNextChallenge >= CGameRules::Get().GetLevelSet(uLeague).size()) {
      completed = true;
      // In a set of 5, winning challenge 4 gives 5 and opens challenge 0 of the next league. In
      // the last league the index stays past the end, which is the finished state that Sanitize
      // accepts.
      if (uLeague != kLeagueQuarn) {
        uNextChallenge = 0;
        ++uLeague;
      }
    }
    ++uLeagueWins;
    ++uTotalWins;
  } else if (r == kResultLost) {
    ++uLeagueLosses;
    ++uTotalLosses;
  } else if (r == kResultDraw) {
    ++uLeagueDraws;
    ++uTotalDraws;
  }
  // Clearing the result makes a second call count nothing. uLeaguesCompleted is not raised here;
  // the caller does that when true is returned.
  uLastResult = kResultNone;
  return completed && uLeaguesCompleted != 3;
}

CSarvokTeamSettings::CSarvokTeamSettings() = default;

void CSarvokTeamSettings::FreeFighterSlot(int slot) {
  if (slot < 0 || slot >= record.uLiveFighters || slot >= TeamRecord::kFighterSlots) return;
  FighterRecord& f = record.fighters[slot];
  // A slot already free must not lower the live count twice. The other fighters keep their slot
  // numbers, and uSlotsUsed does not change.
  if (f.uFree != 0) return;
  f.uFree = 1;
  --record.uLiveFighters;
}

FighterRecord* CSarvokTeamSettings::GetNthFighter(int n) {
  if (n < 0 || n >= record.uLiveFighters) return nullptr;
  for (int slot = 0; slot < TeamRecord::kFighterSlots; ++slot) {
    if (record.fighters[slot].uFree != 0) continue;
    // n counts down over live slots only: with slot 0 free and 1 and 2 live, n = 1 returns slot 2.
    if (n-- == 0) return &record.fighters[slot];
  }
  return nullptr;
}

// A freed slot below uSlotsUsed is returned as well; its uFree field tells it apart.
FighterRecord* CSarvokTeamSettings::GetFighter(int slot) {
  if (slot < 0 || slot >= record.uSlotsUsed || slot >= TeamRecord::kFighterSlots) return nullptr;
  return &record.fighters[slot];
}

int CSarvokTeamSettings::AddFighterIndex(const FighterRecord& fighter) {
  int slot = -1;
  // Unused slots are taken before freed ones. With all 10 used and slot 3 freed, the new fighter
  // goes into slot 3 and uSlotsUsed stays 10.
  if (record.uSlotsUsed < TeamRecord::kFighterSlots) {
    slot = record.uSlotsUsed++;
  } else if (record.uLiveFighters < TeamRecord::kFighterSlots) {
    for (int i = 0; i < TeamRecord::kFighterSlots; ++i) {
      if (record.fighters[i].uFree != 0) {
        slot = i;
        break;
      }
    }
    if (slot < 0) return -1;
  } else {
    return -1;
  }
  record.fighters[slot] = fighter;
  // The copied record may carry a set uFree flag, which would hide the new fighter from
  // GetNthFighter.
  record.fighters[slot].uFree = 0;
  ++record.uLiveFighters;
  return slot;
}

FighterRecord* CSarvokTeamSettings::AddFighter(const FighterRecord& fighter) {
  int slot = AddFighterIndex(fighter);
  return slot < 0 ? nullptr : &record.fighters[slot];
}

void CSarvokTeamSettings::RemoveFighter(int slot) {
  int live = record.uLiveFighters;
  if (slot < 0 || slot >= live || live == 0) return;
  // Unlike FreeFighterSlot, this closes the gap: removing slot 1 of five moves 2 to 4 down to 1 to
  // 3. Slot numbers and pointers held for later fighters then refer to different ones.
  for (int i = slot; i + 1 < live && i + 1 < TeamRecord::kFighterSlots; ++i) record.fighters[i] = record.fighters[i + 1];
  --record.uLiveFighters;
  if (record.uSlotsUsed > 0) --record.uSlotsUsed;
}

bool CSarvokTeamSettings::IsAllied(int teamIndex) const {
  if (teamIndex == iRosterIndex) return true;
  if (pLevelTeam && iRosterIndex != 1) {
    for (int t : pLevelTeam->viTeamAlliances)
      if (t == teamIndex) return true;
    return false;
  }
  if (!pRoster) return false;
  const CSarvokTeamSettings* other = pRoster->FindTeam(teamIndex);
  // The question is turned round: the challenge team looks for 1 in its own alliance list. The
  // call goes no deeper, since that team has a level link and either is index 1 itself or searches
  // its list.
  return other && other->pLevelTeam && other->IsAllied(1);
}
