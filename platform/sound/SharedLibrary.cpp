/*
 * Wraps dlopen, dlsym and dlclose with null checks. RTLD_NOW makes unresolved functions fail at
 * opening, not at the first call.
 */
#include "platform/sound/SharedLibrary.h"

#include <dlfcn.h>

namespace plat {

void* OpenSharedLibrary(const char* name) { return name ? dlopen(name, RTLD_NOW | RTLD_LOCAL) : nullptr; }

void* FindSharedSymbol(void* library, const char* symbol) {
  return library && symbol ? dlsym(library, symbol) : nullptr;
}

void CloseSharedLibrary(void* library) {
  if (library) dlclose(library);
}

}  // namespace plat
