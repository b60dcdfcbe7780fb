#pragma once
// What the UI layers read and write of the engine world's input state: the
// cursor, the left button and the modal byte. Kept in this one place so that
// a change of how the world exposes them is a change here only.
#include "world/GameWorld.h"

namespace UIWorldInput {

struct CursorState {
  int iX = 0;
  int iY = 0;
  bool bLeftDown = false;
};

// False without a world.
inline bool ReadCursor(CursorState& out) {
  CGameWorld* w = GetGameWorld();
  if (!w) return false;
  const WorldMouse& mouse = w->GetMouse();
  out.iX = mouse.iCursorX;
  out.iY = mouse.iCursorY;
  out.bLeftDown = mouse.bLeftHeld != 0;
  return true;
}

inline bool IsModal() {
  CGameWorld* w = GetGameWorld();
  return w && w->IsModal();
}

inline void SetModal() {
  if (CGameWorld* w = GetGameWorld()) w->SetModal(true);
}

inline int ClientWidth() {
  CGameWorld* w = GetGameWorld();
  return w ? w->GetClientWidth() : 640;
}

inline int ClientHeight() {
  CGameWorld* w = GetGameWorld();
  return w ? w->GetClientHeight() : 480;
}

}  // namespace UIWorldInput
