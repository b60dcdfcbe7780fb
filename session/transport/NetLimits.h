#pragma once
// Sizes every message must respect on either channel: a message is framed
// by its own u16 size, which counts the size field, the target and the kind.
#include <cstddef>

namespace NetLimits {
constexpr size_t kMinMessage = 7;
constexpr size_t kMaxMessage = 2048;
// The keep-alive: the shortest message, to object 0 and of kind 0, which
// no object sends. A client's transport sends it over its stream, and the
// server's transport takes it without handing it on.
constexpr size_t kKeepAliveSize = kMinMessage;
}  // namespace NetLimits
