#pragma once
// A fighter sound output that records what the fighter asked to play:
// source names resolve to small ids of its own, and a source can be marked
// as still sounding.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/fighters/sound/FighterSoundOutput.h"

class CRecordingFighterSound : public CFighterSoundOutput {
public:
  struct Played {
    int source;
    std::string name;
    ActiveSoundDesc desc;
    int variant;
  };

  CRecordingFighterSound() { SetFighterSoundOutput(this); }
  ~CRecordingFighterSound() override { SetFighterSoundOutput(nullptr); }

  int Play(CGameWorld*, int sourceId, ActiveSoundDesc& desc, int variant) override {
    auto it = names.find(sourceId);
    played.push_back({sourceId, it == names.end() ? std::string() : it->second, desc, variant});
    return static_cast<int>(played.size()) - 1;
  }
  bool IsSourcePlaying(CGameWorld*, int sourceId) override { return playing.count(sourceId) != 0; }
  int FindSource(CGameWorld*, const char* file) override {
    if (!file) return -1;
    for (const auto& [id, name] : names)
      if (name == file) return id;
    const int id = static_cast<int>(names.size()) + 100;
    names[id] = file;
    return id;
  }

  std::vector<Played> played;
  std::set<int> playing;
  std::map<int, std::string> names;
};
