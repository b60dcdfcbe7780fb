#include "platform/input/InputHooks.h"

#include <cstddef>
#include <vector>

namespace plat {
namespace {

struct Hook {
  int iHandle;
  KeyboardHookProc key;
  MouseHookProc mouse;
  void* pUser;
};

struct Hooks {
  std::vector<Hook> list;
  int iNext = 1;
};

// Never destroyed: a static input manager removes its hooks at program
// exit, after function statics made later than it are gone.
Hooks& AllHooks() {
  static Hooks* h = new Hooks;
  return *h;
}

}  // namespace

int InstallKeyboardHook(KeyboardHookProc proc, void* user) {
  if (!proc) return 0;
  Hooks& h = AllHooks();
  h.list.push_back({h.iNext, proc, nullptr, user});
  return h.iNext++;
}

int InstallMouseHook(MouseHookProc proc, void* user) {
  if (!proc) return 0;
  Hooks& h = AllHooks();
  h.list.push_back({h.iNext, nullptr, proc, user});
  return h.iNext++;
}

void RemoveInputHook(int handle) {
  std::vector<Hook>& l = AllHooks().list;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].iHandle == handle) {
      l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

// Walked by index: a hook that removes itself cannot make the walk read
// past the end (at worst the next hook is skipped once).
void RunKeyboardHooks(int virtualKey, bool released, bool wasDown) {
  std::vector<Hook>& l = AllHooks().list;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].key) l[i].key(l[i].pUser, virtualKey, released, wasDown);
}

void RunMouseHooks(int button, bool released, int clientX, int clientY) {
  std::vector<Hook>& l = AllHooks().list;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].mouse) l[i].mouse(l[i].pUser, button, released, clientX, clientY);
}

}  // namespace plat
