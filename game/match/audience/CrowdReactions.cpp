/*
 * Holds the crowd's reaction table and chooses reactions from it. FillReactionClips must run
 * before ReadReactionSounds, which only walks entries already in the lists; GetReactionTable keeps
 * that order for one table shared by the process. The remaining functions build the ini path,
 * check the file and map happiness to a reaction code.
 */
#include "game/match/audience/CrowdReactions.h"

#include "core/DebugLog.h"
#include "core/ini/PrivateProfile.h"
#include "platform/PlatformFile.h"

namespace {

constexpr const char* kSection = "AudienceSounds";

// Appends one entry to the list of its code. The name pointers are stored, not copied, so they
// must outlive the table; the callers here pass string literals or null.
void Add(ReactionTable& t, int code, const char* in, const char* loop, const char* out, bool hold, float minHold,
         float duration, const char* key) {
  ReactionEntry e;
  e.pInClip = in;
  e.pLoopClip = loop;
  e.pOutClip = out;
  e.bHold = hold;
  e.fMinHold = minHold;
  e.fDuration = duration;
  e.pSoundKey = key;
  t.avLists[code].push_back(e);
}

// The empty default makes a missing key come back as an empty string, which the table takes as no
// sound.
std::string ReadKey(const std::string& iniFile, const char* key) {
  char value[260] = {};
  GetPrivateProfileString(kSection, key, "", value, sizeof value, iniFile.c_str());
  return value;
}

}  // namespace

void FillReactionClips(ReactionTable& t) {
  // Add only appends, so without this a second fill would double every entry.
  for (auto& list : t.avLists) list.clear();
  using namespace CrowdReaction;
  Add(t, Idle, nullptr, "idle", nullptr, false, 0.0f, 5.0f, "Idle");
  Add(t, Idle, nullptr, "idleB", nullptr, false, 0.0f, 5.0f, "IdleB");
  Add(t, CrossedArms, "CrossArm_In", "CrossArm_Idle", "CrossArm_Out", false, 0.0f, 5.0f, "CrossArms");
  Add(t, Clap, "ClapA_In", "ClapA_Mirror", "ClapA_Out", false, 0.0f, -1.0f, "ClapA");
  Add(t, Clap, "ClapB_In", "ClapB_Mirror", "ClapB_Out", false, 0.0f, -1.0f, "ClapB");
  Add(t, Cheer, "CheerA_In", "CheerA_Mirror", "CheerA_Out", false, 0.0f, -1.0f, "CheerA");
  Add(t, Cheer, "CheerB_In", "CheerB_Mirror", "CheerB_Out", false, 0.0f, -1.0f, "CheerB");
  Add(t, Cheer, "CheerC_In", "CheerC_Loop", "CheerC_Out", false, 0.0f, -1.0f, "CheerC");
  Add(t, Boo, "Boo_In", "Boo_Hold", "Boo_Out", true, 1.0f, -1.0f, "Boo");
  Add(t, ThumbsUp, "ThumbsUpA_In", "ThumbsUpA_Mirror", "ThumbsUpA_Out", false, 0.0f, -1.0f, "ThumbsUp");
  Add(t, ThumbsUp, "ThumbsUpB_In", "ThumbsUpB_Mirror", "ThumbsUpB_Out", false, 0.0f, -1.0f, "ThumbsUpB");
  Add(t, ThumbsDown, "ThumbsDownA_In", "ThumbsDownA_Mirror", "ThumbsDownA_Out", false, 0.0f, -1.0f, "ThumbsDown");
  Add(t, ThumbsDown, "ThumbsDownB_In", "ThumbsDownB_Mirror", "ThumbsDownB_Out", false, 0.0f, -1.0f,
      "ThumbsDownB");
  Add(t, Chant, nullptr, "OffWithHead", nullptr, false, 0.0f, -1.0f, "OffWithHead");
}

void ReadReactionSounds(ReactionTable& t, const std::string& iniFile) {
  for (int code = 0; code < CrowdReaction::Count; ++code)
    for (ReactionEntry& e : t.avLists[code]) {
      // Idle's key names the background loop, not a reaction sound.
      if (code == CrowdReaction::Idle || code == CrowdReaction::CrossedArms) {
        e.sSound.clear();
        continue;
      }
      e.sSound = ReadKey(iniFile, e.pSoundKey);
    }
}

ReactionTable& GetReactionTable(const std::string& iniFile) {
  static ReactionTable table;
  // The clips are filled once, so switching arenas rewrites the sound names in place. A reference
  // returned earlier sees the new sounds too.
  if (!table.bFilled) {
    FillReactionClips(table);
    table.bFilled = true;
  }
  // The sounds belong to the arena: a match in another one reads its own.
  if (!table.bSoundsRead || table.sSoundsFile != iniFile) {
    // The flag is tested besides the name because a first call with an empty path would equal the
    // table's initial file name and skip the read.
    ReadReactionSounds(table, iniFile);
    table.sSoundsFile = iniFile;
    table.bSoundsRead = true;
  }
  return table;
}

std::string ReadBackgroundSound(const std::string& iniFile) { return ReadKey(iniFile, "Idle"); }

bool CheckAudienceSounds(const std::string& iniFile) {
  if (!plat::FileExists(iniFile)) return true;
  IniDocument doc;
  LoadIniFile(iniFile.c_str(), doc);
  const IniSection* section = doc.FindSection(kSection);
  // One key of any name is enough here; neither its value nor the sound file it names is checked.
  if (section && !section->vKeys.empty()) return true;
  DebugPrintf("CAudience: '%s' %s; the crowd makes no sound.\n", iniFile.c_str(),
              plat::GetFileSize(iniFile) == 0 ? "is empty" : "has no [AudienceSounds] keys");
  return false;
}

std::string AudienceSoundsIni(const std::string& levelFolder) {
  std::string folder = levelFolder;
  // Adds a separator only when the folder lacks one, and accepts either slash. An empty folder
  // stays empty, giving a relative path.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + "Audience/sounds.ini";
}

int ReactionFromHappiness(float happiness, float r1, float r2) {
  // The cast drops the fraction towards zero, so any sum strictly between -1 and 1 becomes 0 and
  // gives idle. For example, 0.9 + 0.8 + 0.5 - 1 = 1.2 becomes 1, which gives clap.
  int v = static_cast<int>(r1 + r2 + happiness - 1.0f);
  if (v < -2) v = -2;
  if (v > 2) v = 2;
  static const int kByValue[5] = {CrowdReaction::Boo, CrowdReaction::CrossedArms, CrowdReaction::Idle,
                                  CrowdReaction::Clap, CrowdReaction::Cheer};
  // Adding 2 shifts -2..2 onto the indices 0..4, so the clamp above must stay in step with the
  // table's size.
  return kByValue[v + 2];
}
