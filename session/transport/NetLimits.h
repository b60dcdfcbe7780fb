#pragma once
// Sizes every message must respect on either channel: a message is framed
// by its own u16 size, which counts the size field, the target and the kind.
#include <cstddef>

namespace NetLimits {
constexpr size_t kMinMessage = 7;
constexpr size_t kMaxMessage = 2048;
}  // namespace NetLimits
