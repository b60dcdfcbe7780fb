/*
 * Reads and writes three animation flags on the sprite player behind the software cursor, looking
 * the player up anew at each call instead of holding a pointer to it.
 */
#include "screens/tactics/CursorFlags.h"

#include "device/cursor/SoftwareCursor.h"
#include "ui/toolkit/sprite/CursorSprite.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "world/GameWorld.h"

namespace {
CSpriteAnimPlayer* CursorPlayer() {
  CGameWorld* w = GetGameWorld();
  CSoftwareCursor* c = w ? w->GetSoftwareCursor() : nullptr;
  // A cursor whose sprite is of another type gives null here, so Read returns false and Write does
  // nothing.
  auto* sprite = c ? dynamic_cast<CUICursorSprite*>(c->GetSprite()) : nullptr;
  return sprite ? sprite->GetPlayer() : nullptr;
}
}  // namespace

namespace CursorFlags {

bool Read(int32_t out[3]) {
  CSpriteAnimPlayer* p = CursorPlayer();
  if (!p) return false;
  out[0] = p->bLoop;
  out[1] = p->bVisible;
  out[2] = p->bPlaying;
  return true;
}

void Write(const int32_t flags[3]) {
  if (CSpriteAnimPlayer* p = CursorPlayer()) {
    p->bLoop = flags[0];
    p->bVisible = flags[1];
    p->bPlaying = flags[2];
  }
}

void Animate() {
  const int32_t on[3] = {1, 1, 1};
  Write(on);
}

}  // namespace CursorFlags
