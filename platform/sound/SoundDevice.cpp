/*
 * Builds the mixer with its chosen output, and creates buffers hooked to that mixer. Each buffer
 * shares ownership of the mixer, while the mixer keeps plain pointers to the buffers. A new buffer
 * starts with one reference, owned by the caller, and its last Release unhooks it.
 */
#include "platform/sound/SoundDevice.h"

#include <cstdlib>
#include <cstring>

#include "platform/sound/SoundMixer.h"
#include "platform/sound/SoundOutput.h"

namespace plat {

CSoundDevice::CSoundDevice(SoundOutputKind kind, uint32_t outputRate)
    : eKind(kind), mixer(std::make_shared<CSoundMixer>(outputRate)) {}

CSoundDevice::~CSoundDevice() {
  // The output thread stops before the mixer can go.
  output.reset();
}

std::unique_ptr<CSoundDevice> CSoundDevice::Create(SoundOutputKind kind, uint32_t outputRate) {
  // An output rate out of range also returns null, before any output is opened.
  if (outputRate < kFrequencyMin || outputRate > kFrequencyMax) return nullptr;
  if (kind == SoundOutputKind::Auto) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    kind = (driver && std::strcmp(driver, "dummy") == 0) ? SoundOutputKind::Null : SoundOutputKind::Sdl;
    if (kind == SoundOutputKind::Sdl) {
      std::unique_ptr<CSoundDevice> dev(new CSoundDevice(SoundOutputKind::Sdl, outputRate));
      dev->output = OpenSdlOutput(dev->mixer);
      if (dev->output) return dev;
      // The SDL device is dropped and a new one built below, so GetOutputKind reports Null after
      // the fallback.
      kind = SoundOutputKind::Null;
    }
  }
  std::unique_ptr<CSoundDevice> dev(new CSoundDevice(kind, outputRate));
  switch (kind) {
    case SoundOutputKind::Sdl:
      dev->output = OpenSdlOutput(dev->mixer);
      if (!dev->output) return nullptr;
      break;
    case SoundOutputKind::Null:
      dev->output = OpenNullOutput(dev->mixer);
      break;
    // Manual leaves output empty, so the mix advances only when the caller runs Render.
    default:
      break;
  }
  return dev;
}

uint32_t CSoundDevice::GetOutputRate() const { return mixer->GetOutputRate(); }

SoundResult CSoundDevice::CreateSoundBuffer(const SoundBufferDesc& desc, CSoundBuffer** out) {
  if (!out) return kSoundErrInvalidParam;
  *out = nullptr;
  // Checked before the size, so nBlockAlign is known to be nonzero when the buffer's constructor
  // divides by it.
  if (!IsPlayableFormat(desc.format)) return kSoundErrBadFormat;
  if (desc.dwBufferBytes < kMinBufferBytes || desc.dwBufferBytes > kMaxBufferBytes ||
      desc.dwBufferBytes < desc.format.nBlockAlign)
    return kSoundErrInvalidParam;
  // Starts silent: unsigned 8-bit samples rest at 0x80, signed 16-bit ones at 0.
  auto samples = std::make_shared<std::vector<uint8_t>>(desc.dwBufferBytes,
                                                         desc.format.wBitsPerSample == 8 ? 0x80 : 0x00);
  CSoundBuffer* b = new CSoundBuffer(mixer, desc, std::move(samples));
  mixer->Add(b);
  *out = b;
  return kSoundOk;
}

SoundResult CSoundDevice::DuplicateSoundBuffer(CSoundBuffer* original, CSoundBuffer** out) {
  if (!out) return kSoundErrInvalidParam;
  *out = nullptr;
  if (!original) return kSoundErrInvalidParam;
  SoundBufferDesc desc;
  desc.dwFlags = original->uFlags;
  desc.dwBufferBytes = original->uBytes;
  desc.format = original->format;
  CSoundBuffer* b = new CSoundBuffer(mixer, desc, original->samples);
  {
    // Only the original needs locking, as the mixer cannot see the copy until Add. Its
    // notifications are not copied.
    std::lock_guard<std::mutex> g(original->lock);
    b->iVolume = original->iVolume;
    b->iPan = original->iPan;
    b->uFrequency = original->uFrequency;
  }
  // The gains are derived values, so they are rebuilt from the copied volume and pan before the
  // first mix.
  b->UpdateGains();
  mixer->Add(b);
  *out = b;
  return kSoundOk;
}

void CSoundDevice::Render(int16_t* out, uint32_t frames) { mixer->Render(out, frames); }

}  // namespace plat
