/*
 * Keeps one format value for the whole program; anything but 15 or 16 is ignored.
 */
#include "ui/toolkit/sprite/UIPixelFormat.h"

namespace {
int gPixelFormat = 15;
}

int GetUIPixelFormat() { return gPixelFormat; }
void SetUIPixelFormat(int format) {
  if (format == 15 || format == 16) gPixelFormat = format;
}
