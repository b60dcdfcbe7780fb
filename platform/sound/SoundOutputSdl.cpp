// The system's audio device through SDL: 16-bit stereo at the mixer's rate,
// SDL converting to whatever the device wants.
#include <SDL.h>

#include "platform/PlatformDebug.h"
#include "platform/sound/SoundMixer.h"
#include "platform/sound/SoundOutput.h"

namespace plat {

namespace {

class CSdlOutput : public ISoundOutput {
public:
  CSdlOutput(std::shared_ptr<CSoundMixer> m, SDL_AudioDeviceID id) : mixer(std::move(m)), device(id) {}
  // The audio subsystem was initialised for this output in any case.
  ~CSdlOutput() override {
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<CSdlOutput*>(user);
    self->mixer->Render(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
  }
  void Open(SDL_AudioDeviceID id) { device = id; }

  std::shared_ptr<CSoundMixer> mixer;
  SDL_AudioDeviceID device;
};

}  // namespace

std::unique_ptr<ISoundOutput> OpenSdlOutput(std::shared_ptr<CSoundMixer> mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    DebugOutput("Sound: no audio device, running silent.\n");
    return nullptr;
  }
  auto out = std::make_unique<CSdlOutput>(mixer, 0);
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = static_cast<int>(mixer->GetOutputRate());
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kMixBlockFrames;
  want.callback = &CSdlOutput::Callback;
  want.userdata = out.get();
  SDL_AudioSpec have;
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    out.reset();
    DebugOutput("Sound: the audio device could not be opened, running silent.\n");
    return nullptr;
  }
  out->Open(id);
  SDL_PauseAudioDevice(id, 0);
  return out;
}

}  // namespace plat
