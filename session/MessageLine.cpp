/*
 * Hands out message lines, from the installed factory or as plain ones, and keeps a plain line's
 * text in a deque whose last entry is the open line that new characters join; resets and trims
 * leave at least that entry.
 */
#include "session/MessageLine.h"

namespace {
MessageLineFactory gFactory = nullptr;
}  // namespace

void SetMessageLineFactory(MessageLineFactory factory) { gFactory = factory; }

CMessageLine* CreateMessageLine(const MessageLineLayout& layout) {
  CMessageLine* line = gFactory ? gFactory(layout) : nullptr;
  return line ? line : new CPlainMessageLine(layout);
}

CPlainMessageLine::CPlainMessageLine(const MessageLineLayout& l)
    : layout(l), iCapacity(l.iCapacity > 0 ? l.iCapacity : 1), fBlankPeriod(l.fBlankPeriod) {
  vLines.emplace_back();
}

void CPlainMessageLine::SetLineCapacity(int32_t lines) {
  iCapacity = lines > 0 ? lines : 1;
  vLines.clear();
  vLines.emplace_back();
  fTimer = 0.0f;
}

void CPlainMessageLine::AppendText(const char* text) {
  if (!text) return;
  if (vLines.empty()) vLines.emplace_back();
  for (const char* p = text; *p; ++p) {
    vLines.back().push_back(*p);
    // The line end stays with the earlier line, as the text field keeps it.
    if (*p == '\n') vLines.emplace_back();
  }
  // The open line counts toward the capacity: with capacity 2, "a\nb\n" makes "a\n", "b\n" and an
  // empty line, so "a\n" is dropped.
  TrimToCapacity();
  fTimer = 0.0f;
}

void CPlainMessageLine::TrimToCapacity() {
  while (vLines.size() > static_cast<size_t>(iCapacity)) vLines.pop_front();
}

void CPlainMessageLine::Update(float seconds) {
  if (fBlankPeriod <= 0.0f) return;
  fTimer += seconds;
  if (fTimer > fBlankPeriod) {
    fTimer = 0.0f;
    AppendText("\n");
  }
}
