// Feeds arbitrary bytes to the clip-table reader (a mesh attribute's data)
// and walks every accepted record the way playback does: group members,
// time mapping in every mode, frame addressing and marker activity.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "scene/anim/AnimationClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CByteReader r(data, size);
  AnimationClipTable table;
  if (!table.Read(r)) {
    if (table.GetCount() != 0) std::abort();
    return 0;
  }
  const float times[] = {-3.0f, 0.0f, 0.06f, 0.5f, 1.75f, 1e7f};
  for (const AnimationClip& c : table.vClips) {
    if (table.FindClip(c.GetName()) == nullptr) std::abort();
    for (int type = 0; type <= 4; ++type)
      for (int n = 0; n < 3; ++n) (void)c.FindChild(type, n);
    for (float t : times) {
      for (int mode = -1; mode <= 5; ++mode) (void)c.MapTimeWithMode(t, mode);
      float local = c.MapTime(t);
      (void)c.GetTrackTime(local, 1.0f / 30.0f);
      (void)c.GetVertexFrame(local);
      if (c.GetTextureFrame(local, 4) < 0) std::abort();
      for (int n = 0; n < 3; ++n)
        if (const AnimationClip* m = c.FindChild(AnimationClip::kEventMarker, n))
          (void)AnimationClipTable::GetMarkerValue(&c, m->iIdOrCount, t);
    }
  }
  CByteWriter w;
  table.Write(w);
  if (w.Size() != table.GetSerializedSize()) std::abort();
  return 0;
}
