// Feeds arbitrary bytes to the key-track readers: a whole track set as the
// mesh file stores it and, from the same bytes, a single track as a texture
// record carries it. Whatever is accepted must write back to its own size
// and evaluate without reading outside its keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "scene/anim/KeyTrack.h"

namespace {

void Exercise(KeyTrack& t) {
  const float times[] = {-1.0f, 0.0f, 0.5f, t.GetDuration(), t.GetDuration() * 0.37f, 1e9f};
  for (float time : times) {
    TTransform out;
    t.Evaluate(time, out);
    (void)t.EvaluateScalar(time);
  }
  (void)t.GetMaxMatrixElement();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    CByteReader r(data, size);
    KeyTrackSet set;
    if (set.Read(r)) {
      if (r.Tell() > size) std::abort();
      for (KeyTrack& t : set.vTracks) Exercise(t);
      CByteWriter w;
      set.Write(w);
      if (w.Size() != set.GetSerializedSize()) std::abort();
    } else if (set.GetCount() != 0) {
      std::abort();
    }
  }
  {
    CByteReader r(data, size);
    KeyTrack t;
    if (t.Read(r)) {
      if (r.Tell() != t.GetSerializedSize()) std::abort();
      Exercise(t);
    }
  }
  return 0;
}
