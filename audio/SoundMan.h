#pragma once
// The one sound manager: plays sound sources of the resource cache, keeps the
// playing sounds in a table addressed by stable indices, and mixes positions
// in software: a sound's world position becomes a volume and pan from the
// listener's frame. Sounds belong to three categories (0 effects, 1 music,
// 2 crowd), each with its own volume. Every operation runs on the main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/ActiveSound.h"
#include "audio/SoundDesc.h"
#include "core/math/CameraView.h"
#include "core/math/Matrix.h"
#include "platform/sound/SoundDevice.h"

class CResourceCache;
class CSettings;
class CSoundFile;

constexpr int kSoundCategoryEffects = 0;
constexpr int kSoundCategoryMusic = 1;
constexpr int kSoundCategoryCrowd = 2;
constexpr int kSoundCategoryCount = 3;

// Where the manager finds its sources by resource index. The resource cache
// answers through an adapter; tests supply their own.
class ISoundSources {
public:
  virtual ~ISoundSources() = default;
  // Number of source files of an entry (several for a wildcard entry);
  // 0 when there is none.
  virtual int GetSourceCount(int sourceId) = 0;
  virtual CSoundFile* GetSourceFile(int sourceId, int variant) = 0;
  // File name for log lines, or null.
  virtual const char* GetSourceName(int sourceId) = 0;
  // Unloads every loaded WAV entry, calling CSoundFile::Unload on each file
  // before the entry is freed.
  virtual void UnloadWaveSources() = 0;
};

class CSoundMan {
public:
  CSoundMan();
  ~CSoundMan();
  CSoundMan(const CSoundMan&) = delete;
  CSoundMan& operator=(const CSoundMan&) = delete;

  // Takes the category volumes, opens the sound device, becomes the global
  // sound manager when there is none. False when no device could be made;
  // the game then runs silent and every play request is refused.
  bool Init(CResourceCache* cache, void* window, const CSettings* settings);
  // The same over any source table and device kind (tests, tools).
  bool InitWith(ISoundSources* sources, plat::SoundOutputKind output);
  // Closes the device after stopping everything; Init may be called again.
  void Shutdown();

  void SetCategoryVolumes(const CSettings& settings);
  void SetCategoryVolumes(float effects, float music, float crowd);
  float GetCategoryVolume(int category) const;
  // Direct write for temporary fades; takes effect at the next application.
  void SetCategoryVolume(int category, float volume);

  // Every world step; past 400 ms gathered it takes the listener frame and
  // re-applies every sound, removing those that have finished.
  void SetListener(float seconds, const TTransform& listener, bool orthographic = false);
  void SetListener(float seconds, const CameraView& view) { SetListener(seconds, view.view, view.orthographic); }
  // Sound capture is never started; kept for the world step's call.
  void PollCapture() {}

  // Starts a sound; its index, or -1 when refused. Writes the source id and
  // variant into desc.
  int Play(int sourceId, ActiveSoundDesc& desc, int variant = -1);
  int Play2D(int sourceId, bool music, bool loop, float volume, int variant = -1);
  int PlayMusic(int sourceId, bool loop, float volume);
  static void PlayUISound(int sourceId, bool loop = false);

  void StopSound(int index);
  void StopAllSounds();
  void StopAllEffects();
  void StopAllMusic();
  bool IsSoundPlaying(int index) const;
  bool IsSoundActive(int index) const;
  bool IsMusicPlaying() const { return IsSoundPlaying(m_musicIndex); }
  int GetMusicIndex() const { return m_musicIndex; }
  ActiveSoundDesc* GetSoundDesc(int index);
  CActiveSound* GetSound(int index);
  // Index of the first sound playing the source, or -1.
  int FindSoundOfSource(int sourceId) const;
  void UpdateSoundDesc(int index, const ActiveSoundDesc& desc);

  void ApplyFrequency(ActiveSoundDesc& desc);
  // Applies volume, pan and frequency of desc to its buffer.
  void ModifySound(ActiveSoundDesc& desc);
  void MuteAll();
  void UnloadAllSounds();

  static void StopSource(int sourceId);
  static bool IsSourcePlaying(int sourceId);
  static bool IsSourceLooping(int sourceId);
  static CSoundMan* GetGlobal() { return s_pGlobal; }
  // The source's file name for log lines, or null.
  const char* GetSourceName(int sourceId) const;

  plat::CSoundDevice* GetDevice() { return m_device.get(); }
  const TTransform& GetListener() const { return m_listener; }
  int GetSoundTableSize() const { return static_cast<int>(m_sounds.size()); }

private:
  void RestoreSound(int index);
  int AllocateSound(CSoundFile* file, ActiveSoundDesc& desc);

  std::vector<CActiveSound*> m_sounds;
  float m_categoryVolume[kSoundCategoryCount] = {1.0f, 1.0f, 1.0f};
  ISoundSources* m_sources = nullptr;
  std::unique_ptr<ISoundSources> m_cacheSources;
  TTransform m_listener;
  bool m_listenerOrthographic = false;
  float m_listenerTimerMs = 0.0f;
  int m_musicIndex = -1;
  std::unique_ptr<plat::CSoundDevice> m_device;

  static CSoundMan* s_pGlobal;
};

// Volume in hundredths of a decibel for a loudness 0..1: -10000 at 0, else
// -5000 * (1 - l)^2 truncated toward zero.
int LoudnessToVolume(float level);
// The one distance measure of the game: the largest absolute offset plus a
// quarter of the other two.
float ListenerDistance(float a, float b, float c);
