#pragma once
// A question put to the user in a message box over the main window. Without
// a window (headless runs, tests) the answer is the safe one: Cancel.
namespace plat {

enum class PromptAnswer { Retry, Cancel };

// The Retry/Cancel box.
PromptAnswer AskRetryCancel(const char* text, const char* caption);

// Tests answer in place of the user; null restores the ordinary form.
using PromptHandler = PromptAnswer (*)(const char* text, const char* caption);
void SetPromptHandler(PromptHandler handler);

}  // namespace plat
