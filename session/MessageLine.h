#pragma once
// One line of the on-screen message layer as the layer needs it: text is
// appended (wrapping into further text lines), old text scrolls away, and
// the line draws itself. The user interface's text field is the real line;
// until it is wired in through SetMessageLineFactory, CPlainMessageLine
// keeps the text without drawing it.
#include <cstdint>
#include <deque>
#include <string>

class CFont;
class CRenderManager;

struct MessageLineLayout {
  int32_t iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
  CFont* pFont = nullptr;
  int32_t iCapacity = 1;      // text lines kept
  float fBlankPeriod = 0.0f;  // seconds per appended empty line, 0 off
};

class CMessageLine {
public:
  // The element ID every message line carries.
  static constexpr int32_t kElementId = 666;
  virtual ~CMessageLine() = default;
  virtual void AppendText(const char* text) = 0;
  virtual int32_t GetLineCapacity() const = 0;
  // Empties the line and scrolls to its top.
  virtual void SetLineCapacity(int32_t lines) = 0;
  virtual void Update(float seconds) = 0;
  virtual void Draw(CRenderManager* renderManager) { (void)renderManager; }
};

// Text kept as whole lines broken at line ends only (no font measures a
// width), trimmed to the capacity; an empty line is appended every blank
// period once text is shown.
class CPlainMessageLine : public CMessageLine {
public:
  explicit CPlainMessageLine(const MessageLineLayout& layout);
  void AppendText(const char* text) override;
  int32_t GetLineCapacity() const override { return iCapacity; }
  void SetLineCapacity(int32_t lines) override;
  void Update(float seconds) override;

  const std::deque<std::string>& GetLines() const { return vLines; }
  MessageLineLayout layout;

private:
  void TrimToCapacity();

  std::deque<std::string> vLines;
  int32_t iCapacity = 1;
  float fBlankPeriod = 0.0f;
  float fTimer = 0.0f;
};

using MessageLineFactory = CMessageLine* (*)(const MessageLineLayout& layout);
// Null restores the plain line.
void SetMessageLineFactory(MessageLineFactory factory);
CMessageLine* CreateMessageLine(const MessageLineLayout& layout);
