/*
 * Plays sounds from a list in the effect's record while the strength is above zero. Init checks
 * the record and resolves each file name to a resource index; Update then runs a small state
 * machine on fTimer and iActive. A negative timer means ready to start, a live iActive means
 * playing, and otherwise the timer counts the delay before a looping effect starts again.
 */
#include <cstring>

#include "audio/SoundMan.h"
#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "effects/particles/ParticleRandom.h"
#include "effects/particles/ParticleSystemDef.h"
#include "effects/world/attach/AttachKinds.h"
#include "effects/world/attach/AttachWorldHooks.h"
#include "scene/instance/MeshInstance.h"
#include "world/GameWorld.h"

bool CTriggeredSound::Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute,
                           const uint8_t* r, size_t size) {
  if (!CAttachObject::Init(carrier, instance, attribute, r, size)) return false;
  iStarts = 0;
  fTimer = -1.0f;
  iActive = -1;
  iCurrent = -1;
  vFiles.clear();
  bEnabled = LoadI32(r) == kAttachBlockVersion;
  // A record of another version does nothing, whatever its bytes.
  if (!bEnabled) return true;
  iCategory = LoadI32(r + 28);
  fVolume = LoadF32(r + 32);
  fRange = LoadF32(r + 36);
  bLooping = r[40] != 0;
  bMoving = r[41] != 0;
  fPlayTime = LoadF32(r + 42);
  iMaxCount = LoadI32(r + 46);
  int32_t m = LoadI32(r + 50);
  bRandom = r[54] != 0;
  fProbabilitySum = LoadF32(r + 55);
  // Twelve bytes per entry must fit after the 59-byte head: with 100 bytes, 41 remain, so m may be
  // 3 at most.
  if (m < 0 || static_cast<size_t>(m) > (size - 59) / 12) return false;
  CGameWorld* world = GetGameWorld();
  CResourceCache* cache = world ? world->GetResourceCache() : nullptr;
  vFiles.reserve(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i) {
    const uint8_t* e = r + 59 + 12 * static_cast<size_t>(i);
    uint32_t at = LoadU32(e);
    // Name offsets count from the start of the record. pName points into it, so the record must
    // outlive this object.
    if (at >= size || !std::memchr(r + at, '\0', size - at)) return false;
    File f{reinterpret_cast<const char*>(r + at), LoadF32(e + 4), LoadF32(e + 8), -1};
    f.iResource = cache ? cache->GetIndex(f.pName) : -1;
    if (f.iResource < 0) DebugPrintf("Sound File %s in attach effect not found!\n", f.pName);
    vFiles.push_back(f);
  }
  return true;
}

CTriggeredSound::~CTriggeredSound() {
  CGameWorld* world = GetGameWorld();
  if (CSoundMan* sm = world ? world->GetSoundManager() : nullptr)
    if (iActive >= 0) sm->StopSound(iActive);
}

int CTriggeredSound::ChooseFile() {
  int n = static_cast<int>(vFiles.size());
  if (n == 0) return -1;
  // iCurrent starts at -1, so the first pick in sequence is file 0, and the last wraps to 0.
  if (!bRandom) return iCurrent + 1 >= n ? 0 : iCurrent + 1;
  // With weights 1 and 3 and a sum of 4, a draw of 2 passes the first file and picks the second. A
  // draw no running sum exceeds falls through to the last file.
  float r = static_cast<float>(ParticleRand()) / 32767.0f * fProbabilitySum;
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) {
    sum += vFiles[static_cast<size_t>(i)].fProbability;
    if (sum > r) return i;
  }
  return n - 1;
}

void CTriggeredSound::Update(float dt) {
  CGameWorld* world = GetGameWorld();
  CSoundMan* sm = world ? world->GetSoundManager() : nullptr;
  if (!bEnabled || !sm) return;
  float volume = fVolume <= 0.0f || fVolume > 1.0f ? 1.0f : fVolume;
  float s = Strength() * volume;
  // The unsigned comparison turns a maximum of -1 into 4294967295, in effect no limit.
  if (fTimer < 0.0f && static_cast<uint32_t>(iStarts) < static_cast<uint32_t>(iMaxCount)) {
    if (!(s > 0.0f)) return;
    ++iStarts;
    iCurrent = ChooseFile();
    // The start is already counted and the timer stays negative, so the next Update tries again.
    if (iCurrent < 0 || vFiles[static_cast<size_t>(iCurrent)].iResource < 0) return;
    fTimer = 0.0f;
    // Several files never loop inside the sound manager; the timer below brings up the next one.
    bool loop = bLooping && vFiles.size() == 1;
    ActiveSoundDesc desc;
    if (bMoving && pInstance) {
      desc = ActiveSoundDesc(&pInstance->GetWorldTransform().origin, nullptr, loop, fRange, 0, s, iCategory);
    } else {
      TVector3 at(0, 0, 0);
      if (fRange > 0.0f && pInstance) at = MarkerPosition();
      desc = ActiveSoundDesc::ActiveSoundDescAtPoint(at, loop, fRange, 0, s, iCategory);
    }
    iActive = sm->Play(vFiles[static_cast<size_t>(iCurrent)].iResource, desc, -1);
    return;
  }
  fTimer += dt;
  if (iActive >= 0) {
    bool stopped = false;
    // With a play time, zero strength only mutes the sound and this cutoff ends it; without one,
    // zero strength stops it.
    if (fPlayTime > 0.0f && fTimer > fPlayTime) {
      sm->StopSound(iActive);
      stopped = true;
    } else if (ActiveSoundDesc* live = sm->GetSoundDesc(iActive)) {
      if (s != 0.0f || fPlayTime > 0.0f) {
        live->fVolume = s;
        sm->ModifySound(*live);
      } else {
        sm->StopSound(iActive);
        stopped = true;
      }
    }
    if (stopped || !sm->IsSoundActive(iActive)) {
      iActive = -1;
      fTimer = 0.0f;
    }
  } else if (bLooping && iCurrent >= 0 && fTimer >= vFiles[static_cast<size_t>(iCurrent)].fDelay) {
    fTimer = -1.0f;
  }
}
