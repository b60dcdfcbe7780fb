#pragma once
// Optional codec libraries opened at run time (the Vorbis encoder, which
// the program itself never links). Null when absent.
namespace plat {

void* OpenSharedLibrary(const char* name);
void* FindSharedSymbol(void* library, const char* symbol);
void CloseSharedLibrary(void* library);

}  // namespace plat
