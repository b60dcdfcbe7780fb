#pragma once
// The software cursor's animation flags (loop, visible, playing) as the
// match screens read and set them; nothing happens without a cursor that
// plays a sprite.
#include <cstdint>

namespace CursorFlags {
// False when there is no sprite cursor (out is left as it was).
bool Read(int32_t out[3]);
void Write(const int32_t flags[3]);
// Loop, visible and playing all on: the cursor animates.
void Animate();
}  // namespace CursorFlags
