#pragma once
// Streamed Ogg Vorbis: each playing sound owns a 98304-byte looping buffer of
// three 32768-byte segments and a decode thread that writes the segment ahead
// of the play cursor whenever the cursor enters a segment.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "audio/ActiveSound.h"
#include "platform/sound/SoundBuffer.h"

class CVorbisActiveSound;

constexpr uint32_t kStreamBufferBytes = 98304;
constexpr uint32_t kStreamSegmentBytes = kStreamBufferBytes / 3;

// Shared by a streaming sound and its decode thread.
struct VorbisStreamState {
  std::atomic<bool> bStop{false};
  std::atomic<bool> bSeekPending{false};
  std::atomic<double> dSeekTime{0.0};
  std::shared_ptr<plat::CSoundEvent> event;
  int64_t nDataSize = 0;
  const uint8_t* pData = nullptr;
  std::shared_ptr<const void> dataOwner;
  std::atomic<bool> bPlaying{false};
  std::atomic<bool> bRestartPending{false};
  std::atomic<uint32_t> uPlayFlags{plat::kPlayLooping};
  CVorbisActiveSound* pOwner = nullptr;
  plat::CSoundBuffer* pBuffer = nullptr;  // a reference held by the thread
  bool bLoop = false;
  plat::SoundNotify notifications[3];
  int64_t nReadPosition = 0;  // the callbacks' cursor; decoder side only
  std::atomic<bool> bThreadDone{false};
  // Serialises the play controls with the thread's hand-over after a refill,
  // so a pause or stop is never lost between the two.
  std::mutex control;
};

class CVorbisActiveSound : public CActiveSound {
public:
  explicit CVorbisActiveSound(const ActiveSoundDesc& desc) : CActiveSound(desc) {}
  ~CVorbisActiveSound() override;

  // Starts the decode thread over the Ogg data (the source's mapped view).
  // keepAlive owns the data for as long as the stream reads it.
  void Start(const uint8_t* data, size_t size, std::shared_ptr<const void> keepAlive = nullptr);

  void Pause() override;
  void Resume() override;
  void Play() override;
  void Stop() override;
  // Stops and joins the decode thread before the buffer goes.
  void Release() override;
  bool IsPlaying() const override;
  // Restarts output from segment 0 with the decoder at the time; a negative
  // time changes nothing. Answers false.
  bool SeekToTime(double seconds) override;

  // For tests: the thread waits for a notification with nothing pending, or
  // has ended.
  bool IsDecoderIdle() const;

private:
  void Detach();
  void StopBufferUnlessRestarting();
  void PlayBufferUnlessRestarting();

  std::shared_ptr<VorbisStreamState> m_state;
  std::thread m_thread;
};

void VorbisDecodeThread(std::shared_ptr<VorbisStreamState> state);
