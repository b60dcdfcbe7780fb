#pragma once
// The line-break rule shared by every font, over per-character advances
// (the width of a text is the sum of its advances). For i = 0, 1, ...: when
// the first i characters are wider than the width, the break is at the last
// space seen after position 0, else at i - 1; a newline at i breaks there
// (also when i is where the width breaks);
// the scan stops before the last character. So a text that only overflows
// with its last character fits, and a long word breaks one character past
// the point where it stopped fitting.
#include <cstdint>

template <typename Advance>
int FindWrapIndexByAdvance(const char* text, int width, Advance&& advance) {
  if (!text || !text[0]) return -1;
  int64_t extent = 0;
  int lastSpace = -1;
  for (int i = 0;; ++i) {
    if (i > 0) extent += advance(static_cast<uint8_t>(text[i - 1]));
    // A newline at the breaking point wins over the width break.
    if (extent > width) return text[i] == '\n' ? i : lastSpace > 0 ? lastSpace : i - 1;
    if (text[i] == '\n') return i;
    if (text[i] == ' ') lastSpace = i;
    if (text[i + 1] == '\0') return -1;
  }
}
