/*
 * Plays crowd sounds through the current world's sound manager. Play resolves the file name to a
 * resource index and returns the manager's handle, which the other methods take back. The manager
 * is looked up anew on each call, so no pointer to it is kept between calls, and without one the
 * calls do nothing or report nothing playing.
 */
#include "game/match/audience/CrowdSound.h"

#include "audio/SoundDesc.h"
#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "world/GameWorld.h"

namespace {

class CWorldCrowdSound : public ICrowdSound {
public:
  int Play(const std::string& file, bool loop, float volume) override {
    CGameWorld* world = GetGameWorld();
    CSoundMan* sm = world ? world->GetSoundManager() : nullptr;
    CResourceCache* cache = world ? world->GetResourceCache() : nullptr;
    // An entry without a sound has an empty name, so it is refused here before the cache is asked
    // and nothing is logged.
    if (!sm || !cache || file.empty()) return -1;
    int source = cache->GetIndex(file.c_str());
    if (source < 0) {
      DebugPrintf("Crowd sound %s not found.\n", file.c_str());
      return -1;
    }
    ActiveSoundDesc desc;  // range 0: heard alike from every seat
    desc.fVolume = volume;
    desc.bLoop = loop ? 1 : 0;
    desc.nCategory = kSoundCategoryCrowd;
    return sm->Play(source, desc, -1);
  }
  bool IsPlaying(int handle) const override {
    CSoundMan* sm = Manager();
    return sm && handle >= 0 && sm->IsSoundActive(handle);
  }
  void SetVolume(int handle, float volume) override {
    CSoundMan* sm = Manager();
    if (!sm || handle < 0) return;
    if (ActiveSoundDesc* desc = sm->GetSoundDesc(handle)) {
      // Changes a copy and hands it to UpdateSoundDesc, so the manager gets the new volume through
      // its own call with the other settings unchanged.
      ActiveSoundDesc changed = *desc;
      changed.fVolume = volume;
      sm->UpdateSoundDesc(handle, changed);
    }
  }
  uint32_t DescriptionTag(int handle) const override {
    CSoundMan* sm = Manager();
    ActiveSoundDesc* desc = sm && handle >= 0 ? sm->GetSoundDesc(handle) : nullptr;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(desc));
  }
  void Stop(int handle) override {
    CSoundMan* sm = Manager();
    if (sm && handle >= 0) sm->StopSound(handle);
  }

private:
  static CSoundMan* Manager() {
    CGameWorld* world = GetGameWorld();
    return world ? world->GetSoundManager() : nullptr;
  }
};

}  // namespace

std::unique_ptr<ICrowdSound> MakeWorldCrowdSound() { return std::make_unique<CWorldCrowdSound>(); }
