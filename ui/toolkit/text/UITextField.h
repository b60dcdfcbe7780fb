#pragma once
// The multi-line text element: labels, panels, scrolling credits and the
// one-line name editor. Text is a list of lines, broken where the font says
// a line no longer fits; the field can reveal its text at a rate (and keep
// the newest revealed line in view), keep only the newest lines, scroll at a
// constant speed and add an empty line at intervals. Focused (state 5) and
// enabled, it shows a caret and takes keys. Line numbers keep growing as old
// lines fall off the front: line n is stored at n - the first line number.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/element/UIElement.h"

class CFont;
class CSpriteAnimPlayer;

class CUITextField : public CUIElement {
public:
  // Rectangle bounds are inclusive. A new field is disabled: no caret and
  // no typing until SetEnabled(true).
  CUITextField(int id, CFont* font, CSpriteAnimPlayer* caret, int left, int top, int right, int bottom,
               bool textCaret);

  void Draw(const Draw2DTarget& target, int dx, int dy) override;
  void HandleMouse(int x, int y, bool down) override;
  void HandleKey(int virtualKey, int character) override;
  void Update(float elapsedMs) override;

  // Empties the field and keeps at most n lines from now on.
  void SetLineCapacity(int n);
  // One empty line; the first line number stays.
  void Clear();
  void AppendText(const char* text);
  void TrimToCapacity();
  void SetAutoScrollRate(float charactersPerSecond);
  void SetScrollSpeed(float pixelsPerSecond) { fScrollSpeed = pixelsPerSecond; }
  void SetFinishOnEnter() { bFinishOnEnter = 1; }
  // The line at that array position becomes the number ("$%i" or "%i").
  void SetLineToNumber(int value, int position, bool dollar);
  const std::string& GetCaretLineText() const;
  int GetCaretLineLength() const { return static_cast<int>(GetCaretLineText().size()); }
  int GetLineLength(int lineNumber) const;
  void Backspace();

  int GetLineCount() const { return static_cast<int>(vLines.size()); }
  const std::string& GetLine(int position) const { return vLines[static_cast<size_t>(position)]; }
  int GetFirstLineNumber() const { return iFirstLine; }
  // One past the last kept line: where the reveal stands once all is shown.
  int GetEndLineNumber() const { return iFirstLine + GetLineCount(); }

  CSpriteAnimPlayer* pCaret = nullptr;
  uint8_t bTextCaret = 0;
  CFont* pFont = nullptr;
  CSpriteAnimPlayer* pBackground = nullptr;
  int32_t iAlignment = 0;  // 0 left, 1 centred, 2 right
  int32_t iLineHeight = 0;
  int32_t iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
  uint8_t bFinishOnEnter = 0;
  uint8_t bNoLeadingSpace = 0;
  uint8_t bEditable = 1;
  uint8_t bShiftCase = 0;
  int32_t iMaxLineLength = 0;
  uint8_t bNoWrap = 0;
  std::vector<std::string> vLines;
  int32_t iFirstLine = 0;
  int32_t iMaxLines = 1;
  float fScroll = 0.0f;
  uint8_t bSmoothScroll = 1;
  float fScrollSpeed = 0.0f;
  float fLineInterval = 0.0f;
  float fLineTimer = 0.0f;
  int32_t iCaretLine = 0;
  int32_t iCaretColumn = 0;
  float fRevealRate = -1.0f;
  float fRevealPeriod = 0.0f;
  int32_t iRevealLine = 0;
  int32_t iRevealColumn = 0;
  float fRevealAccumulator = 0.0f;
  uint8_t bDigitsOnly = 0;
  uint8_t bKeepCaretInView = 0;

private:
  int LineHeight() const { return iLineHeight > 0 ? iLineHeight : 1; }
  int LastLineNumber() const { return GetEndLineNumber() - 1; }
  std::string* LineAt(int lineNumber);
  const std::string* LineAt(int lineNumber) const;
  void ClampScroll();
  // A caret moved to a shorter line stands at its end.
  void ClampCaretColumn();
  float LineOffset(const std::string& line, int width, int caretWidth) const;
  void DrawLines(const Draw2DTarget& target, int dx, int dy, int& firstDrawn, int& pixelOffset);
  void DrawCaret(const Draw2DTarget& target, int dx, int dy, int firstDrawn, int pixelOffset);
  void TypeCharacter(int character);
};
