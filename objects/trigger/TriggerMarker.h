#pragma once
// The data block of a trigger marker in a level mesh: a box around the
// marker, a radius and a list of NUL-terminated property texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector.h"

struct TriggerMarkerRecord {
  TVector3 vBoxMin{0, 0, 0};
  TVector3 vBoxMax{0, 0, 0};
  float fRadius = 0.0f;
  std::vector<std::string> vTexts;
};

// False (logged, out unspecified) when the block is shorter than its
// header, or the text count promises more texts than the block holds
// NUL-terminated: a marker cut short makes no trigger rather than reading
// past its end.
bool ReadTriggerMarker(const uint8_t* data, size_t size, TriggerMarkerRecord& out);
