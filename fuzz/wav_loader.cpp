// Feeds arbitrary bytes to the WAV source as a file image; what it accepts
// goes through a sound buffer and the mixer.
#include <cstdint>
#include <cstring>
#include <memory>

#include "audio/SoundFile.h"
#include "platform/sound/SoundDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<plat::CSoundDevice> device = plat::CSoundDevice::Create(plat::SoundOutputKind::Manual);
  CWaveFile wav;
  if (!wav.Load(data, size)) return 0;
  plat::SoundBufferDesc desc;
  desc.dwFlags = 0xE6;
  desc.dwBufferBytes = wav.GetDataSize();
  desc.format = wav.GetFormat();
  plat::CSoundBuffer* b = nullptr;
  if (plat::SoundFailed(device->CreateSoundBuffer(desc, &b))) return 0;
  void *p1, *p2;
  uint32_t n1, n2;
  if (!plat::SoundFailed(b->Lock(0, 0, &p1, &n1, &p2, &n2, plat::kLockEntireBuffer))) {
    std::memcpy(p1, wav.GetData(), n1);
    b->Unlock(p1, n1, p2, n2);
  }
  b->SetFrequency(size > 0 ? 100 + data[size - 1] * 300u : 0);
  b->Play(plat::kPlayLooping);
  int16_t out[2 * 512];
  device->Render(out, 512);
  b->Release();
  return 0;
}
