#pragma once
// A table of sound sources for the manager, standing in for the resource
// cache: each source id holds a list of files (a wildcard group holds more).
#include <map>
#include <string>
#include <vector>

#include "audio/SoundFile.h"
#include "audio/SoundMan.h"

class CFakeSources : public ISoundSources {
public:
  ~CFakeSources() override {
    for (auto& [id, files] : entries)
      for (CSoundFile* f : files) {
        if (auto* w = dynamic_cast<CWaveFile*>(f))
          delete w;
        else if (auto* o = dynamic_cast<COggFile*>(f))
          delete o;
      }
  }
  // Takes ownership.
  int Add(std::vector<CSoundFile*> files) {
    int id = static_cast<int>(entries.size());
    entries[id] = std::move(files);
    return id;
  }
  int AddWav(const std::vector<uint8_t>& image) {
    auto* w = new CWaveFile();
    w->Load(image.data(), image.size());
    return Add({w});
  }
  int GetSourceCount(int id) override {
    auto it = entries.find(id);
    return it == entries.end() ? 0 : static_cast<int>(it->second.size());
  }
  CSoundFile* GetSourceFile(int id, int variant) override {
    auto it = entries.find(id);
    if (it == entries.end() || variant < 0 || variant >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[variant];
  }
  const char* GetSourceName(int) override { return "fake.wav"; }
  void UnloadWaveSources() override {
    ++unloads;
    for (auto& [id, files] : entries)
      for (CSoundFile* f : files)
        if (dynamic_cast<CWaveFile*>(f)) f->Unload();
  }

  std::map<int, std::vector<CSoundFile*>> entries;
  int unloads = 0;
};
