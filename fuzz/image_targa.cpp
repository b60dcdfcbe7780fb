// Feeds arbitrary bytes to the 2D library's Targa import (the sprite layouts'
// and the tools' pictures): plain and run-length coded, any origin.
#include <cstddef>
#include <cstdint>

#include "image/GenericImage.h"
#include "image/TargaImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageHandle h = ImportTarga(data, size);
  if (h) {
    int w = 0, ht = 0;
    h->GetSize(&w, &ht);
    (void)h->HitTest(w - 1, ht - 1);
  }
  return 0;
}
