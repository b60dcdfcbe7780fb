/*
 * Controls one sound through its buffer and the flags in its own m_desc. Pause and Resume keep
 * bPaused in step with the buffer, while Play restarts from position zero. Release ends the link
 * to the buffer; after it the other calls find a null pointer and do nothing to the device.
 */
#include "audio/ActiveSound.h"

#include "audio/SoundErrors.h"
#include "core/DebugLog.h"
#include "platform/sound/SoundBuffer.h"

CActiveSound::~CActiveSound() {
  if (m_desc.pBuffer) m_desc.pBuffer->Stop();
}

void CActiveSound::Pause() {
  if (m_desc.bPaused) return;
  m_desc.bPaused = 1;
  if (m_desc.pBuffer) m_desc.pBuffer->Stop();
}

// Does not touch the play position, unlike Play, which would start the sound over.
void CActiveSound::Resume() {
  if (!m_desc.bPaused) return;
  m_desc.bPaused = 0;
  if (m_desc.pBuffer) m_desc.pBuffer->Play(m_desc.bLoop ? plat::kPlayLooping : 0);
}

void CActiveSound::Play() {
  if (!m_desc.pBuffer) return;
  m_desc.pBuffer->SetCurrentPosition(0);
  plat::SoundResult r = m_desc.pBuffer->Play(m_desc.bLoop ? plat::kPlayLooping : 0);
  if (plat::SoundFailed(r)) DebugPrintf("Soundman Error in Play: %s", GetSoundErrorText(r));
}

void CActiveSound::Stop() {
  if (m_desc.pBuffer) m_desc.pBuffer->Stop();
}

void CActiveSound::Release() {
  if (!m_desc.pBuffer) return;
  plat::SoundResult r = m_desc.pBuffer->Stop();
  if (plat::SoundFailed(r)) DebugPrintf("SoundMan Error in Stop: %s", GetSoundErrorText(r));
  // A buffer marked bFileBuffer belongs to the sound source and may be played again, so it is only
  // stopped here.
  if (!m_desc.bFileBuffer) m_desc.pBuffer->Release();
  m_desc.pBuffer = nullptr;
}

bool CActiveSound::IsPlaying() const {
  if (!m_desc.pBuffer) return false;
  uint32_t status = 0;
  m_desc.pBuffer->GetStatus(&status);
  return (status & plat::kStatusPlaying) != 0;
}

bool CActiveSound::IsBufferLost() const {
  if (!m_desc.pBuffer) return false;
  uint32_t status = 0;
  m_desc.pBuffer->GetStatus(&status);
  return (status & plat::kStatusBufferLost) != 0;
}

bool CActiveSound::RestoreBuffer() {
  if (!m_desc.pBuffer) return false;
  return plat::SoundFailed(m_desc.pBuffer->Restore());
}
