#pragma once
// Sound sources of the resource cache: WAV files played from memory and Ogg
// Vorbis files streamed from a mapped file. A source makes a CActiveSound
// for each play request.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/WaveChunks.h"
#include "core/resource/ResourceTypes.h"
#include "platform/PlatformFile.h"
#include "platform/sound/SoundTypes.h"

namespace plat {
class CSoundBuffer;
}
class CActiveSound;
class CSoundMan;
struct ActiveSoundDesc;

class CSoundFile {
public:
  CSoundFile() = default;
  CSoundFile(const CSoundFile&) = delete;
  CSoundFile& operator=(const CSoundFile&) = delete;

  virtual const uint8_t* GetData() const { return pData; }
  // WAV: (file bytes, size). Ogg: (file name, 0).
  virtual bool Load(const void* source, size_t size) = 0;
  // A new playing sound for the request, or null. Sets desc.pBuffer.
  virtual CActiveSound* CreateActiveSound(ActiveSoundDesc& desc, CSoundMan& manager) = 0;
  virtual void Unload() = 0;

protected:
  ~CSoundFile() = default;
  uint8_t* pData = nullptr;
};

class CWaveFile final : public CSoundFile {
public:
  CWaveFile() = default;
  ~CWaveFile();

  // Takes a copy of the header and the samples; the caller keeps its bytes.
  // The chunks are walked (WaveChunks.h); false (nothing kept) for an image
  // that is not PCM the mixer can play or whose chunks run past its end.
  bool Load(const void* source, size_t size) override;
  CActiveSound* CreateActiveSound(ActiveSoundDesc& desc, CSoundMan& manager) override;
  void Unload() override;

  const plat::WaveFormat& GetFormat() const { return format; }
  uint32_t GetDataSize() const { return uDataSize; }
  plat::CSoundBuffer* GetOwnBuffer() const { return pOwnBuffer; }
  // Why the last Load refused the image.
  const char* GetLoadError() const { return sLoadError.empty() ? nullptr : sLoadError.c_str(); }

private:
  bool CreateSoundBuffer(CSoundMan& manager, int category);

  uint8_t header[kWaveHeaderSize] = {};
  plat::WaveFormat format;
  uint32_t uDataSize = 0;
  plat::CSoundBuffer* pOwnBuffer = nullptr;
  std::string sLoadError;
};

class COggFile final : public CSoundFile {
public:
  COggFile() = default;
  ~COggFile();

  // source is the file name (a C string). False when the file cannot be
  // mapped or is not an Ogg Vorbis stream; the source then plays nothing.
  bool Load(const void* source, size_t size) override;
  CActiveSound* CreateActiveSound(ActiveSoundDesc& desc, CSoundMan& manager) override;
  void Unload() override;

  bool IsLoaded() const { return bValid; }
  const plat::WaveFormat& GetFormat() const { return format; }
  const uint8_t* GetView() const { return view ? view->Data() : nullptr; }
  size_t GetSize() const { return view ? view->Size() : 0; }

private:
  // Shared with the streams that play it, so unloading the source while
  // music plays never pulls the data from under a decode thread.
  std::shared_ptr<plat::CMappedFile> view;
  plat::WaveFormat format;
  bool bValid = false;
  bool bOpenFailed = false;
};

// For the resource cache: makes and frees the source objects of resource
// types 6 and 8 (null for other types or a failed WAV load).
void* CreateSoundResource(int type, const char* fileName, const void* bytes, size_t size);
void FreeSoundResource(int type, void* object);
