// Feeds arbitrary bytes to libvorbisfile through the memory callbacks the
// streaming sounds use, reading, looping back and seeking as a stream does.
#include <cstdint>

#include "audio/OggCallbacks.h"

// libvorbisfile 1.3.7 leaks inside itself on some damaged chains: the
// serial-number list it began for a chained part whose headers turn out
// broken (8 bytes a file) and, rarer, the decoder setup of such a part.
// That is not ours to fix, and it must not end every run that finds a
// chain. The leak check at the end of a long run takes its stacks with the
// fast unwinder, which stops inside libvorbis (built without frame
// pointers) before it reaches libvorbisfile, so both libraries are named;
// this target reaches libvorbis only through libvorbisfile.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\nleak:libvorbis.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int64_t pos = 0;
  OggMemorySource src;
  src.pData = data;
  src.nDataSize = static_cast<int64_t>(size);
  src.pReadPosition = &pos;
  OggVorbis_File vf;
  if (ov_open_callbacks(&src, &vf, nullptr, 0, OggMemoryCallbacks()) < 0) return 0;
  vorbis_info* info = ov_info(&vf, -1);
  (void)info;
  char buf[8192];
  int bs = 0;
  // A stream may loop back once; bound the work on endless gaps.
  bool looped = false;
  for (int i = 0; i < 2000; ++i) {
    long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &bs);
    if (n == 0) {
      if (looped || ov_pcm_seek(&vf, 0) != 0) break;
      looped = true;
    } else if (n < 0 && n != OV_HOLE) {
      break;
    }
  }
  ov_time_seek(&vf, 0.05);
  ov_read(&vf, buf, sizeof buf, 0, 2, 1, &bs);
  ov_clear(&vf);
  return 0;
}
