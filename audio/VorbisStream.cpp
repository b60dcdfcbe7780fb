#include "audio/VorbisStream.h"

#include <cstring>
#include <system_error>
#include <vector>

#include "audio/OggCallbacks.h"
#include "audio/SoundErrors.h"
#include "core/DebugLog.h"
#include "platform/PlatformDebug.h"

namespace {

// Consecutive failed reads without progress after which a stream counts as
// broken rather than as having a gap.
constexpr int kMaxReadFailures = 32;

}  // namespace

CVorbisActiveSound::~CVorbisActiveSound() {
  Detach();
  if (m_desc.pBuffer) {
    m_desc.pBuffer->Stop();
    m_desc.pBuffer->Release();
    m_desc.pBuffer = nullptr;
  }
}

void CVorbisActiveSound::Detach() {
  if (!m_state) return;
  m_state->bStop = true;
  m_state->event->Set();
  if (m_thread.joinable()) m_thread.join();
  m_state.reset();
}

void CVorbisActiveSound::Start(const uint8_t* data, size_t size, std::shared_ptr<const void> keepAlive) {
  if (!data || !m_desc.pBuffer) return;
  Detach();
  auto st = std::make_shared<VorbisStreamState>();
  st->bSeekPending = true;
  st->dSeekTime = 0.0;
  st->event = std::make_shared<plat::CSoundEvent>(true);
  st->pData = data;
  st->dataOwner = std::move(keepAlive);
  st->nDataSize = static_cast<int64_t>(size);
  st->bRestartPending = true;
  st->uPlayFlags = plat::kPlayLooping;
  st->pOwner = this;
  st->pBuffer = m_desc.pBuffer;
  st->pBuffer->AddRef();
  st->bLoop = m_desc.bLoop != 0;
  for (int i = 0; i < 3; ++i) {
    st->notifications[i].dwOffset = kStreamSegmentBytes * static_cast<uint32_t>(i);
    st->notifications[i].event = st->event;
  }
  plat::SoundResult r = m_desc.pBuffer->SetNotificationPositions(3, st->notifications);
  if (plat::SoundFailed(r)) plat::DebugOutput(GetSoundErrorText(r));
  m_state = st;
  try {
    m_thread = std::thread(VorbisDecodeThread, st);
  } catch (const std::system_error&) {
    // No thread, no samples: the sound reports its silent, stopped buffer
    // and leaves at the next listener pass.
    DebugPrintf("CVorbisActiveSound: no decode thread could be started.\n");
    st->bStop = true;
    st->bThreadDone = true;
    st->pBuffer->Release();
  }
}

void CVorbisActiveSound::StopBufferUnlessRestarting() {
  if (!m_state->bRestartPending && m_desc.pBuffer) m_desc.pBuffer->Stop();
}

void CVorbisActiveSound::PlayBufferUnlessRestarting() {
  if (!m_state->bRestartPending && m_desc.pBuffer) m_desc.pBuffer->Play(m_state->uPlayFlags);
}

void CVorbisActiveSound::Pause() {
  if (m_desc.bPaused) return;
  m_desc.bPaused = 1;
  // The decoder keeps its place; only the output stops.
  CVorbisActiveSound::Stop();
}

void CVorbisActiveSound::Resume() {
  if (!m_desc.bPaused) return;
  m_desc.bPaused = 0;
  if (!m_state) return;
  std::lock_guard<std::mutex> g(m_state->control);
  m_state->bPlaying = true;
  PlayBufferUnlessRestarting();
}

void CVorbisActiveSound::Play() {
  if (!m_state) return;
  SeekToTime(0.0);
  if (m_desc.pBuffer) m_desc.pBuffer->SetCurrentPosition(0);
  std::lock_guard<std::mutex> g(m_state->control);
  m_state->bPlaying = true;
  PlayBufferUnlessRestarting();
}

void CVorbisActiveSound::Stop() {
  if (!m_state) {
    if (m_desc.pBuffer) m_desc.pBuffer->Stop();
    return;
  }
  std::lock_guard<std::mutex> g(m_state->control);
  m_state->bPlaying = false;
  StopBufferUnlessRestarting();
}

void CVorbisActiveSound::Release() {
  Stop();
  Detach();
  if (!m_desc.pBuffer) return;
  plat::SoundResult r = m_desc.pBuffer->Stop();
  if (plat::SoundFailed(r)) DebugPrintf("SoundMan Error in Stop: %s", GetSoundErrorText(r));
  m_desc.pBuffer->SetNotificationPositions(0, nullptr);
  m_desc.pBuffer->Release();
  m_desc.pBuffer = nullptr;
}

bool CVorbisActiveSound::IsPlaying() const {
  // A refilling stream counts as playing when play is wanted.
  if (m_state && !m_state->bThreadDone && m_state->bRestartPending) return m_state->bPlaying;
  return CActiveSound::IsPlaying();
}

bool CVorbisActiveSound::SeekToTime(double seconds) {
  if (!m_state || !(seconds >= 0.0)) return false;
  std::lock_guard<std::mutex> g(m_state->control);
  bool wasPlaying = m_state->bPlaying;
  m_state->uPlayFlags = m_state->uPlayFlags | plat::kPlayLooping;
  m_state->bPlaying = false;
  StopBufferUnlessRestarting();
  m_state->dSeekTime = seconds;
  m_state->bSeekPending = true;
  m_state->event->Set();
  if (wasPlaying) {
    m_state->bPlaying = true;
    PlayBufferUnlessRestarting();
  }
  return false;
}

bool CVorbisActiveSound::IsDecoderIdle() const {
  if (!m_state || m_state->bThreadDone) return true;
  return m_state->event->HasIdleWaiter();
}

namespace {

// The chained part's channels and rate are the buffer's.
bool PartFitsBuffer(OggVorbis_File& vf, int part, const plat::WaveFormat& format) {
  vorbis_info* info = ov_info(&vf, part);
  return info && info->channels == int(format.nChannels) && info->rate == long(format.nSamplesPerSec);
}

struct DecodeResult {
  bool decoded = false;  // samples went into the segment
  bool endMet = false;
  bool failed = false;   // the stream is broken; it ends like a finished one
};

}  // namespace

void VorbisDecodeThread(std::shared_ptr<VorbisStreamState> st) {
  plat::CSoundBuffer* buffer = st->pBuffer;
  auto finish = [&]() {
    st->bStop = true;
    st->bThreadDone = true;
    buffer->Release();
  };
  if (st->bSeekPending) st->bRestartPending = true;
  if (st->bStop) {
    plat::DebugOutput("The thread has stopped before it started.  Bail really early.");
    finish();
    return;
  }
  OggMemorySource src;
  src.pData = st->pData;
  src.nDataSize = st->nDataSize;
  src.pReadPosition = &st->nReadPosition;
  src.pStop = &st->bStop;
  OggVorbis_File vf;
  if (ov_open_callbacks(&src, &vf, nullptr, 0, OggMemoryCallbacks()) < 0) {
    // Nothing can be decoded: the sound ends at once.
    DebugPrintf("CVorbisActiveSound: the stream could not be opened.\n");
    buffer->Stop();
    finish();
    return;
  }
  std::vector<uint8_t> work(kStreamSegmentBytes);
  int next = 0;
  int lastData = 0;
  bool refill = true;
  bool loop = st->bLoop;
  bool endMetBefore = false;
  bool decodedSinceEnd = false;

  while (!st->bStop) {
    if (endMetBefore) {
      uint32_t status = 0;
      buffer->GetStatus(&status);
      if (!(status & plat::kStatusPlaying)) {
        // A stopped buffer means the stream played out only when play is
        // wanted; paused, or not started yet (the owner's Play may still be
        // on its way), ending here would leave a looping buffer that a
        // later Play or Resume starts with nobody to stop it.
        bool wanted;
        {
          std::lock_guard<std::mutex> g(st->control);
          wanted = st->bPlaying;
        }
        if (wanted) {
          st->pOwner->Stop();
          break;
        }
        st->event->Wait();
        continue;
      }
    }
    if (st->bSeekPending) {
      double seekTime;
      {
        std::lock_guard<std::mutex> g(st->control);
        st->bRestartPending = true;
        buffer->Stop();
        st->bSeekPending = false;
        seekTime = st->dSeekTime;
      }
      refill = true;
      ov_time_seek(&vf, seekTime);
    }

    // Decode one segment.
    DecodeResult res;
    uint32_t filled = 0;
    int failures = 0;
    while (filled < kStreamSegmentBytes && !st->bStop) {
      int bitstream = 0;
      long got = ov_read(&vf, reinterpret_cast<char*>(work.data() + filled),
                         static_cast<int>(kStreamSegmentBytes - filled), 0, 2, 1, &bitstream);
      // A chained part of another channel count or rate cannot go into this
      // buffer: the stream ends where it begins (a looping one starts over).
      if (got > 0 && !PartFitsBuffer(vf, bitstream, buffer->GetFormat())) got = 0;
      if (got > 0) {
        filled += static_cast<uint32_t>(got);
        res.decoded = true;
        decodedSinceEnd = true;
        failures = 0;
        continue;
      }
      if (got == 0) {
        if (loop) {
          // Two ends in a row mean the stream holds nothing to loop.
          bool ok = decodedSinceEnd && ov_pcm_seek(&vf, 0) == 0;
          decodedSinceEnd = false;
          if (ok) continue;
          loop = false;
        }
        res.endMet = true;
        if (!st->bRestartPending && next == lastData) buffer->Stop();
        break;
      }
      // A gap in the stream is skipped; anything else, or gaps without end,
      // is a broken stream that must end rather than spin.
      if (got != OV_HOLE || ++failures > kMaxReadFailures) {
        res.failed = true;
        res.endMet = true;
        loop = false;
        break;
      }
    }
    std::memset(work.data() + filled, 0, kStreamSegmentBytes - filled);
    if (st->bStop) break;
    endMetBefore = res.endMet;

    if (!refill && !st->bRestartPending) st->event->Wait();
    if (st->bStop) break;
    uint32_t play = 0, write = 0;
    buffer->GetCurrentPosition(&play, &write);

    int target = refill ? 0 : next;
    if (!refill) {
      uint32_t first = static_cast<uint32_t>(target) * kStreamSegmentBytes;
      uint32_t end = first + kStreamSegmentBytes;
      bool playInside = play > first && play < end;
      bool writeInside = write >= first && write < end;
      int moved = target;
      if (playInside) {
        moved = (target + 2) % 3;
      } else if (writeInside) {
        moved = (target + 1) % 3;
      }
      if (moved != target) {
        DebugPrintf("Uh oh.  Decompression buffer filling into playback region.  Attempting to fix.\n");
        DebugPrintf("Original Write Position: %d   Play Position: %d  Write Cursor: %d\n", static_cast<int>(first),
                    static_cast<int>(play), static_cast<int>(write));
        target = moved;
      }
    }
    if (res.decoded) lastData = target;
    next = (target + 1) % 3;
    if (st->bStop) break;

    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (plat::SoundFailed(buffer->Lock(static_cast<uint32_t>(target) * kStreamSegmentBytes, kStreamSegmentBytes, &p1,
                                       &n1, &p2, &n2, 0))) {
      plat::DebugOutput("Vorbis - Thread2 - Lock failed");
    } else {
      std::memcpy(p1, work.data(), n1);
      if (p2 && n2) std::memcpy(p2, work.data() + n1, n2);
      if (plat::SoundFailed(buffer->Unlock(p1, n1, p2, n2))) plat::DebugOutput("Vorbis - Thread2 - Unlock failed");
    }

    if (refill) {
      refill = false;
      st->event->Reset();
      next = 1;
      buffer->SetCurrentPosition(0);
    }
    if (st->bRestartPending) {
      std::lock_guard<std::mutex> g(st->control);
      st->bRestartPending = false;
      if (st->bStop) break;
      if (st->bPlaying) buffer->Play(st->uPlayFlags);
    }
    if (res.failed && !res.decoded) {
      // Nothing more will come: let what was written play out, then end.
      endMetBefore = true;
    }
  }
  ov_clear(&vf);
  finish();
}
