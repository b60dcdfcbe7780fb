#pragma once
// The image library's user-facing messages ("Unsupported blt", "Failed To
// Write File"). There is no modal box here: the message goes to the debug
// output, and a hook lets the shell or a test see it.
#include <functional>
#include <string>

using ImageMessageHook = std::function<void(const std::string& caption, const std::string& text)>;

void ShowImageMessage(const std::string& caption, const std::string& text);
// Installs a hook (or removes it with an empty one); returns the previous.
ImageMessageHook SetImageMessageHook(ImageMessageHook hook);
