#pragma once
// One playing sound: its own copy of the play parameters and the buffer it
// plays on. Streaming sounds override the play controls (VorbisStream.h).
#include "audio/SoundDesc.h"

class CActiveSound {
public:
  explicit CActiveSound(const ActiveSoundDesc& desc) : m_desc(desc) {}
  // Stops the buffer (it is released only by Release).
  virtual ~CActiveSound();
  CActiveSound(const CActiveSound&) = delete;
  CActiveSound& operator=(const CActiveSound&) = delete;

  virtual void Pause();
  virtual void Resume();
  virtual bool IsPaused() const { return m_desc.bPaused != 0; }
  // From the start, looping when the parameters say so.
  virtual void Play();
  virtual void Stop();
  // Stops the buffer and lets go of it (a source's own buffer stays alive).
  virtual void Release();
  virtual bool IsPlaying() const;
  bool IsActive() const { return IsPlaying() || IsPaused(); }
  virtual bool SeekToTime(double /*seconds*/) { return false; }
  virtual bool IsBufferLost() const;
  // True when restoring failed.
  virtual bool RestoreBuffer();

  ActiveSoundDesc& GetDesc() { return m_desc; }
  const ActiveSoundDesc& GetDesc() const { return m_desc; }

protected:
  ActiveSoundDesc m_desc;
};
