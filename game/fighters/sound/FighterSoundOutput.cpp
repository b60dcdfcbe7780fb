/*
 * Passes fighter sound requests to the world's sound manager and resource cache, answering -1 or
 * false when the world, the manager or a valid source is missing.
 */
#include "game/fighters/sound/FighterSoundOutput.h"

#include "audio/SoundMan.h"
#include "core/resource/ResourceCache.h"
#include "world/GameWorld.h"

namespace {
CFighterSoundOutput gDefaultOutput;
CFighterSoundOutput* gOutput = nullptr;
}  // namespace

int CFighterSoundOutput::Play(CGameWorld* world, int sourceId, ActiveSoundDesc& desc, int variant) {
  CSoundMan* sm = world ? world->GetSoundManager() : nullptr;
  if (!sm || sourceId < 0) return -1;
  return sm->Play(sourceId, desc, variant);
}

bool CFighterSoundOutput::IsSourcePlaying(CGameWorld* world, int sourceId) {
  CSoundMan* sm = world ? world->GetSoundManager() : nullptr;
  if (!sm || sourceId < 0) return false;
  // A source can have an entry that is no longer active, so both tests are needed.
  const int index = sm->FindSoundOfSource(sourceId);
  return index >= 0 && sm->IsSoundActive(index);
}

int CFighterSoundOutput::FindSource(CGameWorld* world, const char* file) {
  CResourceCache* cache = world ? world->GetResourceCache() : nullptr;
  return cache && file ? cache->GetIndex(file) : -1;
}

// Not owned: the output must outlive its use here. Null brings the default back.
void SetFighterSoundOutput(CFighterSoundOutput* output) { gOutput = output; }
CFighterSoundOutput& GetFighterSoundOutput() { return gOutput ? *gOutput : gDefaultOutput; }
