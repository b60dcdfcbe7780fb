// The silent output: consumes the mix at the output rate so sounds end and
// streams advance as they would on a real device.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/sound/SoundMixer.h"
#include "platform/sound/SoundOutput.h"

namespace plat {

namespace {

class CNullOutput : public ISoundOutput {
public:
  explicit CNullOutput(std::shared_ptr<CSoundMixer> m) : mixer(std::move(m)) {
    // Started in the body, once bStop and the other members are initialised, because Run reads
    // them at once.
    thread = std::thread([this] { Run(); });
  }
  ~CNullOutput() override {
    bStop = true;
    // Run uses the mixer and bStop, so it must finish before they are destroyed.
    thread.join();
  }

private:
  void Run() {
    std::vector<int16_t> scratch(kMixBlockFrames * 2);
    auto start = std::chrono::steady_clock::now();
    uint64_t rendered = 0;
    const uint64_t rate = mixer->GetOutputRate();
    while (!bStop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
      // Counted from the start time, so oversleeping does not build up into drift. At 44100 Hz, 5
      // ms makes 220 frames due, and a 1024-frame block comes about every 23 ms.
      uint64_t due = static_cast<uint64_t>(us.count()) * rate / 1000000;
      // Catches up with several blocks after a long sleep, but still stops promptly when asked.
      while (rendered + kMixBlockFrames <= due && !bStop) {
        mixer->Render(scratch.data(), kMixBlockFrames);
        rendered += kMixBlockFrames;
      }
    }
  }

  std::shared_ptr<CSoundMixer> mixer;
  std::atomic<bool> bStop{false};
  std::thread thread;
};

}  // namespace

std::unique_ptr<ISoundOutput> OpenNullOutput(std::shared_ptr<CSoundMixer> mixer) {
  return std::make_unique<CNullOutput>(std::move(mixer));
}

}  // namespace plat
