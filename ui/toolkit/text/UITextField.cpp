#include "ui/toolkit/text/UITextField.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "ui/toolkit/element/FocusMachine.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/text/Font.h"

using namespace UIElementState;

namespace {
const std::string kNoLine;

int Truncate(float f) {
  if (!(f > -1e9f)) return f != f ? 0 : -1000000000;
  if (!(f < 1e9f)) return 1000000000;
  return static_cast<int>(f);
}
}  // namespace

CUITextField::CUITextField(int id, CFont* font, CSpriteAnimPlayer* caret, int left, int top, int right, int bottom,
                           bool textCaret)
    : pCaret(caret), bTextCaret(textCaret ? 1 : 0), pFont(font), iLeft(left), iTop(top), iRight(right),
      iBottom(bottom) {
  iId = id;
  bEnabled = 0;
  iLineHeight = font ? font->GetLineHeight() : 0;
  vLines.emplace_back();
}

std::string* CUITextField::LineAt(int n) {
  int64_t p = int64_t(n) - iFirstLine;
  return p >= 0 && p < GetLineCount() ? &vLines[static_cast<size_t>(p)] : nullptr;
}

const std::string* CUITextField::LineAt(int n) const {
  int64_t p = int64_t(n) - iFirstLine;
  return p >= 0 && p < GetLineCount() ? &vLines[static_cast<size_t>(p)] : nullptr;
}

void CUITextField::SetLineCapacity(int n) {
  Clear();
  iMaxLines = std::max(1, n);
  vLines.reserve(static_cast<size_t>(std::min(iMaxLines, 4096)));
  iCaretLine = iRevealLine = iFirstLine;
  iCaretColumn = iRevealColumn = 0;
  fScroll = static_cast<float>(iLineHeight) * static_cast<float>(iFirstLine);
}

void CUITextField::Clear() {
  vLines.clear();
  vLines.emplace_back();
}

void CUITextField::SetAutoScrollRate(float rate) {
  fRevealRate = rate;
  fRevealPeriod = rate > 0.0f ? 1.0f / rate : 0.0f;
}

void CUITextField::AppendText(const char* text) {
  if (!text) return;
  if (vLines.empty()) vLines.emplace_back();
  vLines.back() += text;
  const int width = bNoWrap ? 1024 : iRight - iLeft + 1;
  if (pFont) {
    // Each break keeps at least one character on its line, so the lines
    // measured get shorter and the loop ends.
    for (;;) {
      const std::string& last = vLines.back();
      int w = pFont->FindWrapIndex(last.c_str(), width);
      if (w < 0 || static_cast<size_t>(w) >= last.size()) break;
      std::string rest = last.substr(static_cast<size_t>(w) + 1);
      vLines.back().resize(static_cast<size_t>(w) + 1);
      vLines.push_back(std::move(rest));
    }
  }
  TrimToCapacity();
  iCaretLine = LastLineNumber();
  iCaretColumn = static_cast<int>(vLines.back().size());
  if (fRevealPeriod == 0.0f) iRevealLine = GetEndLineNumber();
  fLineTimer = 0.0f;
}

void CUITextField::ClampScroll() {
  float lo = static_cast<float>(iLineHeight) * static_cast<float>(iFirstLine);
  float hi = static_cast<float>(iLineHeight) * static_cast<float>(GetEndLineNumber());
  fScroll = std::clamp(fScroll, lo, hi);
}

void CUITextField::TrimToCapacity() {
  while (GetLineCount() > iMaxLines) {
    vLines.erase(vLines.begin());
    ++iFirstLine;
    if (iCaretLine < iFirstLine) {
      iCaretLine = iFirstLine;
      iCaretColumn = 0;
    }
    if (iRevealLine < iFirstLine) {
      iRevealLine = iFirstLine;
      iRevealColumn = 0;
    }
  }
  ClampScroll();
}

void CUITextField::SetLineToNumber(int value, int position, bool dollar) {
  if (position < 0 || position >= GetLineCount()) return;
  char buf[24];
  std::snprintf(buf, sizeof buf, dollar ? "$%i" : "%i", value);
  vLines[static_cast<size_t>(position)] = buf;
}

const std::string& CUITextField::GetCaretLineText() const {
  const std::string* l = LineAt(iCaretLine);
  return l ? *l : kNoLine;
}

int CUITextField::GetLineLength(int lineNumber) const {
  const std::string* l = LineAt(lineNumber);
  return l ? static_cast<int>(l->size()) : 0;
}

void CUITextField::ClampCaretColumn() {
  iCaretColumn = std::clamp(iCaretColumn, 0, GetCaretLineLength());
}

void CUITextField::Backspace() {
  ClampCaretColumn();
  std::string* l = LineAt(iCaretLine);
  if (!l || iCaretColumn == 0) return;
  l->erase(static_cast<size_t>(iCaretColumn) - 1, 1);
  --iCaretColumn;
}

void CUITextField::Update(float elapsedMs) {
  if (iState == Hidden) return;
  if (iState == On && bEnabled && pCaret) pCaret->Advance(elapsedMs);
  if (iRevealLine >= GetEndLineNumber() && fLineInterval > 0.0f) {
    fLineTimer += elapsedMs / 1000.0f;
    if (fLineTimer > fLineInterval) {
      fLineTimer = 0.0f;
      AppendText("\n");
    }
  }
  if (fRevealRate <= 0.0f) {
    iRevealLine = GetEndLineNumber();
    iRevealColumn = 0;
  } else if (iRevealLine < GetEndLineNumber()) {
    fRevealAccumulator += elapsedMs / 1000.0f;
    float steps = std::floor(fRevealAccumulator * fRevealRate);
    // Bounded by what is left to show, so a long pause cannot spin here.
    int64_t n = steps > 0.0f ? static_cast<int64_t>(std::min(steps, 1e9f)) : 0;
    fRevealAccumulator -= static_cast<float>(n) * fRevealPeriod;
    for (int64_t k = 0; k < n && iRevealLine < GetEndLineNumber(); ++k) {
      ++iRevealColumn;
      if (iRevealColumn >= GetLineLength(iRevealLine)) {
        ++iRevealLine;
        iRevealColumn = 0;
      }
    }
  } else {
    fRevealAccumulator = 0.0f;
  }
  if (fScrollSpeed != 0.0f) {
    fScroll += elapsedMs * fScrollSpeed / 1000.0f;
    ClampScroll();
  } else if (fRevealRate > 0.0f) {
    int l = std::min(iRevealLine, LastLineNumber());
    fScroll = static_cast<float>((int64_t(l) + 2) * iLineHeight - (iBottom - iTop + 1));
    ClampScroll();
  }
}

float CUITextField::LineOffset(const std::string& line, int width, int caretWidth) const {
  float off = 0.0f;
  const int boxWidth = iRight - iLeft + 1;
  if (iAlignment == 1)
    off = static_cast<float>(boxWidth - width) * 0.5f;
  else if (iAlignment == 2)
    off = static_cast<float>(boxWidth - width);
  (void)line;
  if (bKeepCaretInView && iState == On && bEnabled && caretWidth >= 0) {
    if (static_cast<float>(caretWidth) + off < 0.0f) off = static_cast<float>(-caretWidth);
    if (static_cast<float>(caretWidth) + off > static_cast<float>(boxWidth))
      off = static_cast<float>(boxWidth - caretWidth);
  }
  return off;
}

void CUITextField::DrawLines(const Draw2DTarget& target, int dx, int dy, int& firstDrawn, int& pixelOffset) {
  const int lh = LineHeight();
  const int s = Truncate(fScroll);
  const int first = std::max(s / lh, iFirstLine);
  const int offset = bSmoothScroll ? s % lh : 0;
  const int rows = (iBottom - iTop + 1 + offset) / lh;
  int last = std::min({first + rows, iRevealLine, LastLineNumber()});
  firstDrawn = first;
  pixelOffset = offset;
  if (!pFont) return;
  const ImageRect clip{iLeft + dx, iTop + dy, iRight + dx + 1, iBottom + dy + 1};
  for (int i = first; i <= last; ++i) {
    const std::string* line = LineAt(i);
    if (!line || line->empty()) continue;
    const int y = iTop - offset + (i - first) * lh;
    int width = pFont->GetTextWidth(line->c_str(), -1, false);
    int caretWidth = -1;
    if (bKeepCaretInView && iState == On && bEnabled)
      caretWidth = pFont->GetTextWidth(line->c_str(), std::min<int>(iCaretColumn, int(line->size())), true);
    float off = LineOffset(*line, width, caretWidth);
    int count = i == iRevealLine ? iRevealColumn : -1;
    if (count == 0) continue;
    pFont->DrawTextEx(target, Truncate(static_cast<float>(iLeft + dx) + off), y + dy, line->c_str(), clip, count);
  }
}

void CUITextField::DrawCaret(const Draw2DTarget& target, int dx, int dy, int firstDrawn, int pixelOffset) {
  if (!pFont || (!pCaret && !bTextCaret)) return;
  const std::string& line = GetCaretLineText();
  const int col = std::clamp(iCaretColumn, 0, static_cast<int>(line.size()));
  int width = pFont->GetTextWidth(line.c_str(), -1, true);
  int c = pFont->GetTextWidth(line.c_str(), col, true);
  float off = LineOffset(line, width, c);
  int x = Truncate(static_cast<float>(iLeft + c + dx) + off);
  int y = iTop - pixelOffset + (iCaretLine - firstDrawn) * LineHeight() + dy;
  if (pCaret) {
    pCaret->SetPosition(static_cast<float>(x), static_cast<float>(y));
    pCaret->DrawUnoffset(target);
    return;
  }
  int w = pFont->GetTextWidth("_", -1, true), h = pFont->GetTextHeight("_");
  pFont->DrawText(target, "_", ImageRect{x, y, x + w, y + h}, -1);
}

void CUITextField::Draw(const Draw2DTarget& target, int dx, int dy) {
  if (iState == Hidden) return;
  if (pBackground) pBackground->Draw(target, dx, dy, false);
  int firstDrawn = 0, pixelOffset = 0;
  DrawLines(target, dx, dy, firstDrawn, pixelOffset);
  if (iState == On && bEnabled) DrawCaret(target, dx, dy, firstDrawn, pixelOffset);
}

void CUITextField::HandleMouse(int x, int y, bool down) {
  if (iState == Hidden) return;
  const bool inside = x >= iLeft && x <= iRight && y >= iTop && y <= iBottom;
  if (inside && down) {
    int n = Truncate((static_cast<float>(y - iTop) + fScroll) / static_cast<float>(LineHeight()));
    if (n < GetEndLineNumber()) {
      iCaretLine = std::max(n, iFirstLine);
      ClampCaretColumn();
    }
  }
  iState = NextFocusState(iState, inside, down);

}

void CUITextField::TypeCharacter(int ch) {
  if (iMaxLineLength > 0 && GetCaretLineLength() >= iMaxLineLength) return;
  if (ch < 32 || ch > 126) return;
  ClampCaretColumn();
  if (ch == ' ' && iCaretColumn == 0) return;
  if (bShiftCase && std::isalpha(ch)) {
    bool upper = plat::IsKeyDownNoQuery(plat::VKey::Shift) != plat::IsKeyToggled(plat::VKey::Capital);
    ch = upper ? std::toupper(ch) : std::tolower(ch);
  }
  if (bDigitsOnly && (ch < '0' || ch > '9')) return;
  std::string* l = LineAt(iCaretLine);
  if (!l) return;
  l->insert(static_cast<size_t>(iCaretColumn), 1, static_cast<char>(ch));
  ++iCaretColumn;
}

void CUITextField::HandleKey(int virtualKey, int character) {
  if (iState != On || !bEditable) return;
  const int ch = character & 127;
  const int rows = (iBottom - iTop + 1) / LineHeight();
  namespace K = plat::VKey;
  switch (virtualKey) {
    case K::Prior: iCaretLine = std::max(iCaretLine - rows, iFirstLine); ClampCaretColumn(); break;
    case K::Next: iCaretLine = std::min(iCaretLine + rows, LastLineNumber()); ClampCaretColumn(); break;
    case K::End: iCaretColumn = GetCaretLineLength(); break;
    case K::Home: iCaretColumn = 0; break;
    case K::Left: iCaretColumn = std::max(0, std::min(iCaretColumn, GetCaretLineLength()) - 1); break;
    case K::Up: iCaretLine = std::max(iCaretLine - 1, iFirstLine); ClampCaretColumn(); break;
    case K::Right: iCaretColumn = std::min(iCaretColumn + 1, GetCaretLineLength()); break;
    case K::Down: iCaretLine = std::min(iCaretLine + 1, LastLineNumber()); ClampCaretColumn(); break;
    case K::Insert: break;
    case K::Delete:
      if (bEnabled) {
        ClampCaretColumn();
        if (iCaretColumn < GetCaretLineLength()) {
          ++iCaretColumn;
          Backspace();
        }
      }
      break;
    case K::Back:
      if (bEnabled) Backspace();
      break;
    case K::Return:
      if (bEnabled && bFinishOnEnter) iState = Disabled;
      break;
    default:
      if (bEnabled) TypeCharacter(ch);
      break;
  }
}
