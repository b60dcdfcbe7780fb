#pragma once
// Where the fighter's own sounds go: the world's sound manager, or a test
// double that records them. The output also answers whether a source is
// still sounding, so that a jump does not restart its own sound.
#include "audio/SoundDesc.h"

class CGameWorld;

class CFighterSoundOutput {
public:
  virtual ~CFighterSoundOutput() = default;
  // The sound's index, or -1 when refused (no sound manager, source -1).
  virtual int Play(CGameWorld* world, int sourceId, ActiveSoundDesc& desc, int variant);
  virtual bool IsSourcePlaying(CGameWorld* world, int sourceId);
  // The sound source of a file name (wildcards allowed); -1 when none.
  virtual int FindSource(CGameWorld* world, const char* file);
};

// Registration; null restores the world's sound manager.
void SetFighterSoundOutput(CFighterSoundOutput* output);
CFighterSoundOutput& GetFighterSoundOutput();
