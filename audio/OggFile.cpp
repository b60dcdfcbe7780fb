/*
 * Opens an Ogg Vorbis file as a streaming sound source. Load maps the file, opens it once with
 * libvorbisfile just to learn its format, and keeps the mapping but not the decoder.
 * CreateActiveSound then gives each play request a new buffer and a new CVorbisActiveSound that
 * decodes from the shared mapping. It needs a successful Load first, since bValid guards it.
 */
#include "audio/OggCallbacks.h"
#include "audio/SoundFile.h"
#include "audio/SoundMan.h"
#include "audio/VorbisStream.h"
#include "core/DebugLog.h"
#include "platform/PlatformDebug.h"

namespace {

constexpr uint32_t kMusicStreamFlags = 0x1018A;
constexpr uint32_t kEffectStreamFlags = 0x101EA;

}  // namespace

COggFile::~COggFile() { Unload(); }

bool COggFile::Load(const void* source, size_t /*size*/) {
  // Drops the previous file first, so a failure below leaves the source empty rather than playing
  // old data.
  Unload();
  const char* name = static_cast<const char*>(source);
  if (!name || bOpenFailed) return false;
  if (!plat::FileExists(name)) {
    // Like a handle that failed to open: not tried again.
    bOpenFailed = true;
    LogFileLoadError(name);
    return false;
  }
  view = std::make_shared<plat::CMappedFile>();
  if (!view->Map(name, false)) {
    view.reset();
    LogFileLoadError(name);
    return false;
  }
  // The cursor and source are locals, which is enough because ov_clear ends the decoder's use of
  // them before Load returns.
  int64_t pos = 0;
  OggMemorySource src;
  src.pData = view->Data();
  src.nDataSize = static_cast<int64_t>(view->Size());
  src.pReadPosition = &pos;
  OggVorbis_File vf;
  if (ov_open_callbacks(&src, &vf, nullptr, 0, OggMemoryCallbacks()) < 0) {
    DebugPrintf("COggFile: '%s' is not an Ogg Vorbis stream.\n", name);
    view.reset();
    return false;
  }
  vorbis_info* info = ov_info(&vf, -1);
  plat::WaveFormat f;
  if (info) {
    f.wFormatTag = plat::kWaveFormatPcm;
    f.nChannels = static_cast<uint16_t>(info->channels > 0 && info->channels <= 0xFFFF ? info->channels : 0);
    f.nSamplesPerSec = info->rate > 0 ? static_cast<uint32_t>(info->rate) : 0;
    // Samples are decoded to 16 bits, 2 bytes per channel: stereo at 44100 Hz gives a block of 4
    // bytes and 176400 bytes per second.
    f.nBlockAlign = static_cast<uint16_t>(f.nChannels * 2);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    f.wBitsPerSample = 16;
    f.cbSize = 0;
  }
  // The stream plays in the format of its first part; a chained part of
  // another format ends it (VorbisStream.cpp).
  for (long part = 1; info && part < ov_streams(&vf); ++part) {
    vorbis_info* later = ov_info(&vf, int(part));
    if (later && (later->channels != info->channels || later->rate != info->rate)) {
      DebugPrintf("COggFile: '%s' changes to %d channels at %ld Hz in its part %ld of %ld; it plays only the "
                  "parts before, in %d channels at %ld Hz.\n",
                  name, later->channels, later->rate, part + 1, ov_streams(&vf), info->channels, info->rate);
      break;
    }
  }
  ov_clear(&vf);
  if (!plat::IsPlayableFormat(f)) {
    DebugPrintf("COggFile: '%s' has a channel count or rate that cannot be played.\n", name);
    view.reset();
    return false;
  }
  format = f;
  bValid = true;
  return true;
}

CActiveSound* COggFile::CreateActiveSound(ActiveSoundDesc& desc, CSoundMan& manager) {
  plat::CSoundDevice* device = manager.GetDevice();
  if (!bValid || !device) return nullptr;
  plat::SoundBufferDesc bd;
  // Categories other than music, crowd included, take the effect flags.
  bd.dwFlags = desc.nCategory == kSoundCategoryMusic ? kMusicStreamFlags : kEffectStreamFlags;
  bd.dwBufferBytes = kStreamBufferBytes;
  bd.format = format;
  plat::CSoundBuffer* buffer = nullptr;
  if (plat::SoundFailed(device->CreateSoundBuffer(bd, &buffer))) {
    plat::DebugOutput("Failed to create sound buffer\n");
    return nullptr;
  }
  // A new buffer is silent already; only its content is ours to set.
  desc.pBuffer = buffer;
  desc.bFileBuffer = 1;
  // Runs before the sound copies desc, so the copy starts with the level and pan just worked out.
  manager.ModifySound(desc);
  auto* sound = new CVorbisActiveSound(desc);
  sound->Start(view->Data(), view->Size(), view);
  return sound;
}

// Gives up only this object's share of the mapping. bOpenFailed is kept, so a file found missing
// stays refused on later loads.
void COggFile::Unload() {
  view.reset();
  bValid = false;
}
