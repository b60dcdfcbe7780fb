/*
 * Sends a caption and text to the debug output, then to one replaceable hook shared by the whole
 * program, if set.
 */
#include "image/ImageMessage.h"

#include <utility>

#include "core/DebugLog.h"

// A function-local static, so the hook is constructed before its first use, even during static
// initialisation.
static ImageMessageHook& Hook() {
  static ImageMessageHook hook;
  return hook;
}

void ShowImageMessage(const std::string& caption, const std::string& text) {
  DebugPrintf("%s: %s\n", caption.c_str(), text.c_str());
  if (Hook()) Hook()(caption, text);
}

ImageMessageHook SetImageMessageHook(ImageMessageHook hook) { return std::exchange(Hook(), std::move(hook)); }
