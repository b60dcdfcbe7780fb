/*
 * Plays, mixes and collects the program's sounds. Play picks a file from m_sources, and
 * AllocateSound puts the new sound in a slot of m_sounds, whose index is the caller's handle.
 * SetListener periodically frees ended sounds and runs ModifySound on the rest, which turns
 * distance, direction and category volume into buffer volume and pan. StopSound empties a slot
 * without moving the others, so a handle stays valid until its sound ends, after which a new sound
 * may take the same index. The static calls work on the first manager that got a device.
 */
#include "audio/SoundMan.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundErrors.h"
#include "audio/SoundFile.h"
#include "audio/SoundSourcesCache.h"
#include "core/DebugLog.h"
#include "core/settings/Settings.h"
#include "platform/PlatformRandom.h"
#include "platform/sound/SoundBuffer.h"

CSoundMan* CSoundMan::s_pGlobal = nullptr;

namespace {

constexpr float kListenerPeriodMs = 400.0f;
constexpr float kLevelSmoothing = 0.333333f;
constexpr int kPanLimit = 8192;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The first sound of the list playing from the source, if any.
CActiveSound* FirstSoundOfSource(const std::vector<CActiveSound*>& sounds, int sourceId) {
  for (CActiveSound* s : sounds)
    if (s && s->GetDesc().nSourceId == sourceId) return s;
  return nullptr;
}

}  // namespace

// Maps a level of 0 to 1 onto a quadratic attenuation: 1 gives 0, 0.5 gives -5000 * 0.25 = -1250.
// Levels just above zero approach -5000, and exactly zero jumps to the device minimum.
int LoudnessToVolume(float level) {
  level = Clamp01(level);
  if (level == 0.0f) return plat::kVolumeMin;
  float q = 1.0f - level;
  return static_cast<int>(-5000.0f * q * q);
}

// Approximates a length without a square root: the largest part plus a quarter of the other two.
// For 3, 4 and 0 it gives 4 + 0.75 = 4.75 where the true length is 5.
float ListenerDistance(float a, float b, float c) {
  float m = std::max(a, std::max(b, c));
  return m + 0.25f * (a + b + c - m);
}

CSoundMan::CSoundMan() { m_listener.SetIdentity(); }

CSoundMan::~CSoundMan() {
  Shutdown();
  if (s_pGlobal == this) s_pGlobal = nullptr;
}

bool CSoundMan::Init(CResourceCache* cache, void* window, const CSettings* settings) {
  if (settings) SetCategoryVolumes(*settings);
  m_cacheSources.reset(cache ? new CCacheSoundSources(cache) : nullptr);
  m_sources = m_cacheSources.get();
  if (!InitWith(m_sources, plat::SoundOutputKind::Auto)) return false;
  m_device->SetCooperativeLevel(window, 1);
  return true;
}

bool CSoundMan::InitWith(ISoundSources* sources, plat::SoundOutputKind output) {
  // Also makes a repeated Init start clean: the old sounds and device go before a new device is
  // made.
  Shutdown();
  m_sources = sources;
  m_device = plat::CSoundDevice::Create(output);
  if (!m_device) {
    // With m_device null, Play returns -1 early, so callers need no check of their own.
    DebugPrintf("CSoundMan: no sound device; the game runs silent.\n");
    return false;
  }
  if (!s_pGlobal) s_pGlobal = this;
  return true;
}

void CSoundMan::Shutdown() {
  // Sounds go first because stopping and releasing them uses buffers made by the device.
  StopAllSounds();
  m_device.reset();
}

void CSoundMan::SetCategoryVolumes(const CSettings& settings) {
  SetCategoryVolumes(settings.control.fVolume[0], settings.control.fVolume[1], settings.control.fVolume[2]);
}

// Sounds already playing take the new volumes at their next ModifySound call, usually in the next
// listener pass.
void CSoundMan::SetCategoryVolumes(float effects, float music, float crowd) {
  m_categoryVolume[kSoundCategoryEffects] = Clamp01(effects);
  m_categoryVolume[kSoundCategoryMusic] = Clamp01(music);
  m_categoryVolume[kSoundCategoryCrowd] = Clamp01(crowd);
}

float CSoundMan::GetCategoryVolume(int category) const {
  // Zero for an unknown category makes Play refuse the sound.
  if (category < 0 || category >= kSoundCategoryCount) return 0.0f;
  return m_categoryVolume[category];
}

void CSoundMan::SetCategoryVolume(int category, float volume) {
  if (category < 0 || category >= kSoundCategoryCount) return;
  m_categoryVolume[category] = Clamp01(volume);
}

const char* CSoundMan::GetSourceName(int sourceId) const {
  return m_sources ? m_sources->GetSourceName(sourceId) : nullptr;
}

// Call it every frame; it acts only once more than 400 ms have added up. With 30 ms frames that is
// the 14th call, at 420 ms. In between, playing sounds keep their volume and pan even if their
// sources move.
void CSoundMan::SetListener(float seconds, const TTransform& listener, bool orthographic) {
  m_listenerTimerMs += seconds * 1000.0f;
  if (!(m_listenerTimerMs > kListenerPeriodMs)) return;
  m_listenerTimerMs = 0.0f;
  m_listener = listener;
  m_listenerOrthographic = orthographic;
  for (int i = 0; i < static_cast<int>(m_sounds.size()); ++i) {
    RestoreSound(i);
    // RestoreSound may have just freed this slot.
    if (m_sounds[i]) ModifySound(m_sounds[i]->GetDesc());
  }
}

void CSoundMan::RestoreSound(int index) {
  CActiveSound* s = m_sounds[index];
  if (!s) return;
  // RestoreBuffer returns true on failure. The sound then lets go of its buffer, no longer counts
  // as playing, and is collected below unless it is paused.
  if (s->IsBufferLost() && s->RestoreBuffer()) {
    s->Stop();
    s->Release();
  }
  if (!s->IsActive()) StopSound(index);
}

int CSoundMan::Play(int sourceId, ActiveSoundDesc& desc, int variant) {
  if (!m_device || sourceId == -1 || !m_sources) return -1;
  // A loop started while its category is at zero is not created at all, so raising the volume
  // later does not bring it in.
  if (GetCategoryVolume(desc.nCategory) == 0.0f) return -1;
  // Only one-shot sounds are dropped for distance. A loop out of range still gets a slot, since
  // the listener may come near it later.
  if (!desc.bLoop && desc.fRange > 0.0f) {
    TVector3 d = desc.vPosition - m_listener.origin;
    if (d.LengthSquared() > desc.fRange * desc.fRange) return -1;
  }
  desc.nSourceId = sourceId;
  desc.nVariant = variant;
  int count = m_sources->GetSourceCount(sourceId);
  if (count <= 0) return -1;
  if (variant != -1 && (variant < 0 || variant >= count)) return -1;
  // Whether a sound plays hangs on volumes, the listener and the files:
  // its pick stays off the game's stream so that it cannot steer a match.
  int pick = variant == -1 ? plat::CosmeticRand() % count : variant;
  CSoundFile* file = m_sources->GetSourceFile(sourceId, pick);
  if (!file) return -1;
  return AllocateSound(file, desc);
}

int CSoundMan::AllocateSound(CSoundFile* file, ActiveSoundDesc& desc) {
  CActiveSound* sound = file->CreateActiveSound(desc, *this);
  if (!sound) return -1;
  // A sound that has ended but is not yet collected may still name the
  // source's own buffer, which the new sound now plays on; it must not stop
  // the new sound when it is collected.
  plat::CSoundBuffer* buffer = sound->GetDesc().pBuffer;
  if (sound->GetDesc().bFileBuffer && buffer) {
    for (CActiveSound* other : m_sounds) {
      if (other && other->GetDesc().pBuffer == buffer) other->GetDesc().pBuffer = nullptr;
    }
  }
  // The first empty slot is reused before the list grows, which keeps the list short but lets an
  // old index name a new sound.
  auto slot = std::find(m_sounds.begin(), m_sounds.end(), nullptr);
  int index;
  if (slot != m_sounds.end()) {
    *slot = sound;
    index = static_cast<int>(slot - m_sounds.begin());
  } else {
    m_sounds.push_back(sound);
    index = static_cast<int>(m_sounds.size()) - 1;
  }
  // The caller's parameters once more, not the sound's own copy: that copy
  // took its one smoothing step when it was made, and a second step here
  // would leave it 5/9 of the way to its target, not 1/3, until the first
  // listener pass.
  ModifySound(desc);
  // Starts last, so the first samples are already heard at the right volume and pan.
  sound->Play();
  return index;
}

int CSoundMan::Play2D(int sourceId, bool music, bool loop, float volume, int variant) {
  if (!m_device || sourceId == -1) return -1;
  ActiveSoundDesc desc;
  // The range stays 0, which sends ModifySound down its branch without position, pan or smoothing.
  desc.Reset();
  desc.fVolume = volume;
  desc.bLoop = loop ? 1 : 0;
  desc.nCategory = music ? kSoundCategoryMusic : kSoundCategoryEffects;
  return Play(sourceId, desc, variant);
}

int CSoundMan::PlayMusic(int sourceId, bool loop, float volume) {
  CActiveSound* current = GetSound(m_musicIndex);
  // The same piece is left running, so loop and volume have no effect on this path.
  if (current && current->GetDesc().nSourceId == sourceId) return m_musicIndex;
  if (m_musicIndex != -1) StopSound(m_musicIndex);
  m_musicIndex = Play2D(sourceId, true, loop, volume, -1);
  return m_musicIndex;
}

void CSoundMan::PlayUISound(int sourceId, bool loop) {
  if (s_pGlobal) s_pGlobal->Play2D(sourceId, false, loop, 1.0f, -1);
}

void CSoundMan::StopSound(int index) {
  if (index < 0 || index >= static_cast<int>(m_sounds.size()) || !m_sounds[index]) return;
  CActiveSound* s = m_sounds[index];
  s->Stop();
  // Release must come before delete, because the base destructor stops the buffer but does not
  // release it.
  s->Release();
  delete s;
  m_sounds[index] = nullptr;
  if (index == m_musicIndex) m_musicIndex = -1;
}

void CSoundMan::StopAllSounds() {
  for (int i = 0; i < static_cast<int>(m_sounds.size()); ++i) StopSound(i);
  // Unlike StopSound, this discards the slots too, so numbering starts again from 0.
  m_sounds.clear();
  m_musicIndex = -1;
}

void CSoundMan::StopAllEffects() {
  for (int i = 0; i < static_cast<int>(m_sounds.size()); ++i) {
    // Crowd sounds count as effects here; only music is spared.
    if (m_sounds[i] && m_sounds[i]->GetDesc().nCategory != kSoundCategoryMusic) StopSound(i);
  }
}

void CSoundMan::StopAllMusic() {
  for (int i = 0; i < static_cast<int>(m_sounds.size()); ++i) {
    if (m_sounds[i] && m_sounds[i]->GetDesc().nCategory == kSoundCategoryMusic) StopSound(i);
  }
}

CActiveSound* CSoundMan::GetSound(int index) {
  if (index < 0 || index >= static_cast<int>(m_sounds.size())) return nullptr;
  return m_sounds[index];
}

bool CSoundMan::IsSoundPlaying(int index) const {
  if (index < 0 || index >= static_cast<int>(m_sounds.size()) || !m_sounds[index]) return false;
  return m_sounds[index]->IsPlaying();
}

bool CSoundMan::IsSoundActive(int index) const {
  if (index < 0 || index >= static_cast<int>(m_sounds.size()) || !m_sounds[index]) return false;
  return m_sounds[index]->IsActive();
}

// Points into the playing sound itself, so it must not be kept: a listener pass that collects the
// sound deletes it.
ActiveSoundDesc* CSoundMan::GetSoundDesc(int index) {
  CActiveSound* s = GetSound(index);
  return s ? &s->GetDesc() : nullptr;
}

int CSoundMan::FindSoundOfSource(int sourceId) const {
  for (int i = 0; i < static_cast<int>(m_sounds.size()); ++i) {
    // Skips sounds that have ended but still hold a slot; paused ones count as active.
    if (m_sounds[i] && m_sounds[i]->GetDesc().nSourceId == sourceId && m_sounds[i]->IsActive()) return i;
  }
  return -1;
}

void CSoundMan::UpdateSoundDesc(int index, const ActiveSoundDesc& desc) {
  CActiveSound* s = GetSound(index);
  if (!s) return;
  ActiveSoundDesc& live = s->GetDesc();
  // The buffer and its ownership stay the sound's own: a desc copied from
  // elsewhere must not make this sound release a buffer it does not hold.
  plat::CSoundBuffer* buffer = live.pBuffer;
  uint8_t fileBuffer = live.bFileBuffer;
  // The flag has to match what the buffer is really doing, or Resume would return early and leave
  // a paused sound silent.
  uint8_t paused = live.bPaused;
  live = desc;
  live.pBuffer = buffer;
  live.bFileBuffer = fileBuffer;
  live.bPaused = paused;
  ModifySound(live);
}

void CSoundMan::ApplyFrequency(ActiveSoundDesc& desc) {
  if (desc.nFrequency > 0 && desc.pBuffer) desc.pBuffer->SetFrequency(static_cast<uint32_t>(desc.nFrequency));
}

// Works out volume and pan for one sound and applies them to its buffer. It also writes nPan and
// fLevel back into desc, so each call on a ranged sound moves the level one more step.
void CSoundMan::ModifySound(ActiveSoundDesc& desc) {
  plat::CSoundBuffer* b = desc.pBuffer;
  if (!b) return;
  float c = GetCategoryVolume(desc.nCategory);
  if (!(desc.fRange > 0.0f)) {
    plat::SoundResult r = b->SetVolume(LoudnessToVolume(c * desc.fVolume));
    if (plat::SoundFailed(r)) DebugPrintf("Error In Modify Sound: %s", GetSoundErrorText(r));
    return;
  }
  // Projects the offset onto the listener's three axes; y decides left or right, and an
  // orthographic view ignores the distance along x.
  TVector3 rel = desc.GetPosition() - m_listener.origin;
  float x = rel.Dot(m_listener.rot.rows[0]);
  float y = rel.Dot(m_listener.rot.rows[1]);
  float z = rel.Dot(m_listener.rot.rows[2]);
  float a = m_listenerOrthographic ? 0.0f : std::fabs(x);
  float bl = std::fabs(y);
  float e = std::fabs(z);
  float d = ListenerDistance(a, bl, e);
  // Keeps the division by d in the pan below away from zero.
  if (d == 0.0f) d = 0.1f;
  if (d > desc.fRange || desc.fVolume == 0.0f) {
    b->SetVolume(plat::kVolumeMin);
    desc.nPan = 0;
    // A sound that comes back into range fades in from silence instead of resuming its old level.
    desc.fLevel = 0.0f;
    return;
  }
  if (desc.nCategory != kSoundCategoryMusic) {
    int pan = 1;
    // Within one unit on both axes the pan stays at 1, practically centred, so a sound at the
    // listener does not flip sides.
    if (a > 1.0f || bl > 1.0f) {
      float t = std::clamp(-y / d, -1.0f, 1.0f);
      // The pan grows in powers of two: y = 3 and z = 4 give d = 4.75 and t = -0.63, so the shift
      // is 8 and the pan -256. A sound fully to one side reaches 1 << 13 = 8192, the limit.
      int mag = 1 << static_cast<int>(13.0f * std::fabs(t));
      pan = t < 0.0f ? -mag : mag;
    }
    pan = std::clamp(pan, -kPanLimit, kPanLimit);
    desc.nPan = pan;
    b->SetPan(pan);
  }
  // The sound's volume scales its level, so a quieter sound stays quieter
  // at every distance.
  float v = Clamp01(d / desc.fRange);
  float target = (1.0f - v) * c * Clamp01(desc.fVolume);
  // Closes a third of the gap per call. With range 20, distance 5 and category volume 0.8 at full
  // sound volume, the target is 0.6, and a level starting at 0 goes 0.2, 0.33, 0.42.
  desc.fLevel += (target - desc.fLevel) * kLevelSmoothing;
  b->SetVolume(LoudnessToVolume(desc.fLevel));
  if (desc.nFrequency > 100 && desc.nFrequency < 100000) b->SetFrequency(static_cast<uint32_t>(desc.nFrequency));
}

// Changes only the buffers, not the stored volumes, so the next ModifySound call makes a sound
// audible again.
void CSoundMan::MuteAll() {
  for (CActiveSound* s : m_sounds) {
    if (!s || !s->GetDesc().pBuffer) continue;
    s->GetDesc().pBuffer->SetVolume(-9999);
    s->GetDesc().pBuffer->SetVolume(plat::kVolumeMin);
  }
}

void CSoundMan::UnloadAllSounds() {
  if (!m_sources) return;
  // Sounds must end first, because they may be playing on buffers owned by the sources unloaded
  // next.
  StopAllSounds();
  m_sources->UnloadWaveSources();
}

void CSoundMan::StopSource(int sourceId) {
  if (!s_pGlobal) return;
  // Stops the first match in slot order only and leaves it in its slot; a later listener pass
  // frees it unless it is paused.
  if (CActiveSound* s = FirstSoundOfSource(s_pGlobal->m_sounds, sourceId)) s->Stop();
}

bool CSoundMan::IsSourcePlaying(int sourceId) {
  if (!s_pGlobal) return false;
  const CActiveSound* s = FirstSoundOfSource(s_pGlobal->m_sounds, sourceId);
  return s && s->IsPlaying();
}

bool CSoundMan::IsSourceLooping(int sourceId) {
  if (!s_pGlobal) return false;
  const CActiveSound* s = FirstSoundOfSource(s_pGlobal->m_sounds, sourceId);
  return s && s->GetDesc().bLoop != 0;
}
