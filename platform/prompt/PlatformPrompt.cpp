/*
 * Asks a Retry/Cancel question and turns the pressed button into a PromptAnswer. An installed
 * handler answers first, before the window is checked. Without an SDL main window the question
 * goes to the debug log instead, and the answer is Cancel.
 */
#include "platform/prompt/PlatformPrompt.h"

#include <SDL2/SDL.h>

#include "platform/PlatformDebug.h"
#include "platform/window/PlatformWindow.h"

namespace plat {
namespace {
PromptHandler gHandler = nullptr;
constexpr int kRetryButton = 1, kCancelButton = 2;
}  // namespace

void SetPromptHandler(PromptHandler handler) { gHandler = handler; }

PromptAnswer AskRetryCancel(const char* text, const char* caption) {
  if (gHandler) return gHandler(text, caption);
  if (!HasMainWindow() || GetWindowBackend() != WindowBackend::Sdl) {
    DebugOutput(caption);
    DebugOutput(": ");
    DebugOutput(text);
    DebugOutput(" (no window: Cancel)\n");
    return PromptAnswer::Cancel;
  }
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kRetryButton, "Retry"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancelButton, "Cancel"},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_ERROR;
  box.title = caption;
  box.message = text;
  box.numbuttons = 2;
  box.buttons = buttons;
  // Cancel is preset, so the result is defined before SDL writes to it. Closing the box without a
  // button leaves an id other than kRetryButton, which also becomes Cancel.
  int pressed = kCancelButton;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return PromptAnswer::Cancel;
  return pressed == kRetryButton ? PromptAnswer::Retry : PromptAnswer::Cancel;
}

}  // namespace plat
