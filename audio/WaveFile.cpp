/*
 * Turns a WAV image in memory into playable sounds, and makes and frees the cache's WAV and Ogg
 * objects by resource type. Load copies the samples out of the image; the first CreateActiveSound
 * that can get a device buffer moves them there and drops the copy. Later sounds share that buffer
 * when it is idle or play on a duplicate of it. Loading again starts from nothing, as Load calls
 * Unload first.
 */
#include <cstring>

#include "audio/SoundErrors.h"
#include "audio/SoundFile.h"
#include "audio/SoundMan.h"
#include "audio/WaveChunks.h"
#include "core/DebugLog.h"
#include "platform/PlatformDebug.h"
#include "platform/sound/SoundBuffer.h"

namespace {

constexpr uint32_t kMusicBufferFlags = 0x86;
constexpr uint32_t kEffectBufferFlags = 0xE6;

}  // namespace

CWaveFile::~CWaveFile() { Unload(); }

// The samples are copied, so the caller may free the image afterwards. After a refusal pData stays
// null, which makes CreateSoundBuffer return false.
bool CWaveFile::Load(const void* source, size_t size) {
  Unload();
  sLoadError.clear();
  const uint8_t* bytes = static_cast<const uint8_t*>(source);
  WaveLayout layout;
  if (!ReadWaveLayout(bytes, size, layout, sLoadError)) return false;
  // A canonical file keeps its own first 44 bytes; any other layout gets the
  // canonical header of what was found in it.
  if (layout.bCanonical)
    std::memcpy(header, bytes, kWaveHeaderSize);
  else
    BuildCanonicalWaveHeader(layout, header);
  format = layout.format;
  uDataSize = layout.uDataSize;
  pData = new uint8_t[uDataSize];
  std::memcpy(pData, bytes + layout.uDataOffset, uDataSize);
  return true;
}

// Runs once per Load: the category of the first sound picks the flags for the buffer's whole life.
// If creation fails, pData is kept and a later sound tries again.
bool CWaveFile::CreateSoundBuffer(CSoundMan& manager, int category) {
  if (!pData) return false;
  plat::CSoundDevice* device = manager.GetDevice();
  if (!device) return false;
  plat::SoundBufferDesc desc;
  desc.dwFlags = category == kSoundCategoryMusic ? kMusicBufferFlags : kEffectBufferFlags;
  desc.dwBufferBytes = uDataSize;
  desc.format = format;
  if (plat::SoundFailed(device->CreateSoundBuffer(desc, &pOwnBuffer))) {
    desc.dwFlags = (desc.dwFlags & ~plat::kBufferLocHardware) | plat::kBufferLocSoftware;
    if (plat::SoundFailed(device->CreateSoundBuffer(desc, &pOwnBuffer))) {
      plat::DebugOutput("Failed to create sound buffer\n");
      pOwnBuffer = nullptr;
      return false;
    }
  }
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  if (plat::SoundFailed(pOwnBuffer->Lock(0, uDataSize, &p1, &n1, &p2, &n2, plat::kLockEntireBuffer))) {
    plat::DebugOutput("Lock failed");
  } else {
    std::memcpy(p1, pData, n1);
    // The lock may hand out two pieces: with n1 = 600 of 1000 bytes, the second takes the 400
    // bytes from pData + 600.
    if (p2 && n2) std::memcpy(p2, pData + n1, n2);
    if (plat::SoundFailed(pOwnBuffer->Unlock(p1, n1, p2, n2))) plat::DebugOutput("Unlock failed");
  }
  // From here on the buffer holds the samples.
  delete[] pData;
  pData = nullptr;
  return true;
}

CActiveSound* CWaveFile::CreateActiveSound(ActiveSoundDesc& desc, CSoundMan& manager) {
  if (!pOwnBuffer && !CreateSoundBuffer(manager, desc.nCategory)) return nullptr;
  uint32_t status = 0;
  pOwnBuffer->GetStatus(&status);
  bool duplicated = false;
  // A paused sound does not mark the buffer as playing, so on the own buffer it would look idle
  // and the next sound would take it.
  if ((status & plat::kStatusPlaying) || desc.bPaused) {
    plat::CSoundBuffer* dup = nullptr;
    plat::SoundResult r = manager.GetDevice()->DuplicateSoundBuffer(pOwnBuffer, &dup);
    if (plat::SoundFailed(r)) {
      if (const char* name = manager.GetSourceName(desc.nSourceId))
        DebugPrintf("Soundman Error in Duplicate Buffer: soundsource = %s, %s", name, GetSoundErrorText(r));
      plat::DebugOutput("Failed to dup sound buffer.\n");
    } else {
      desc.pBuffer = dup;
      duplicated = true;
    }
  }
  // Also reached when duplication failed: the new sound then takes the own buffer even if that is
  // playing.
  if (!duplicated) {
    desc.pBuffer = pOwnBuffer;
    desc.bFileBuffer = 1;
  }
  manager.ModifySound(desc);
  return new CActiveSound(desc);
}

void CWaveFile::Unload() {
  if (pOwnBuffer) {
    pOwnBuffer->Release();
    pOwnBuffer = nullptr;
  }
  delete[] pData;
  pData = nullptr;
}

void* CreateSoundResource(int type, const char* fileName, const void* bytes, size_t size) {
  if (type == kResourceTypeWav) {
    CWaveFile* w = new CWaveFile();
    if (!w->Load(bytes, size)) {
      DebugPrintf("CWaveFile: '%s' refused: %s\n", fileName ? fileName : "", w->GetLoadError());
      delete w;
      return nullptr;
    }
    return w;
  }
  if (type == kResourceTypeOgg) {
    // The cache keeps an Ogg source whatever the open gave; a failed one
    // plays nothing.
    COggFile* o = new COggFile();
    o->Load(fileName, 0);
    return o;
  }
  return nullptr;
}

// A void pointer has no destructor to run, so type must be the one the object was created with.
void FreeSoundResource(int type, void* object) {
  if (type == kResourceTypeWav) delete static_cast<CWaveFile*>(object);
  if (type == kResourceTypeOgg) delete static_cast<COggFile*>(object);
}
