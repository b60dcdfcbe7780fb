#pragma once
// A list of text rows in a rectangle: team names, rosters, statistics,
// prices. A click selects the row under the cursor and a highlight sprite is
// drawn under the selected row. Rows keep a trailing newline, which drawing
// and measuring ignore.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/element/UIElement.h"

class CFont;
class CSpriteAnimPlayer;

class CUIListBox : public CUIElement {
public:
  static constexpr int kNoSelection = -2;

  // The bottom is trimmed so that the height is a whole number of rows.
  // A new box is in state 5 and disabled.
  CUIListBox(int id, CFont* font, CSpriteAnimPlayer* highlight, int left, int top, int right, int bottom,
             int rowSpacing, int indent, int textOffset);

  void Draw(const Draw2DTarget& target, int dx, int dy) override;
  void HandleMouse(int x, int y, bool down) override;
  void HandleKey(int, int) override {}
  void Update(float elapsedMs) override;
  virtual void AddRow(const char* text);
  // Decimal digits, "0" for zero, "NEG" for any negative value; "$" first
  // when asked.
  virtual void AddNumberRow(int value, bool dollar);
  // Appended to the last row, broken like a text field's lines.
  virtual void AppendWrapped(const char* text);
  virtual void DrawRows(const Draw2DTarget& target, int dx, int dy);

  void Clear();
  void RemoveRow(int position);
  void Select(int position, bool show);
  int GetSelectedIndex() const { return iSelected; }
  // Null when no valid row is selected.
  const char* GetSelectedText() const;
  int GetRowCount() const { return static_cast<int>(vRows.size()); }
  const std::string& GetRow(int i) const { return vRows[static_cast<size_t>(i)]; }
  // A box made before its font was known: the font and the row height it
  // gives (with the extra spacing).
  void SetFont(CFont* font, int rowSpacing);

  CSpriteAnimPlayer* pHighlight = nullptr;
  CFont* pFont = nullptr;
  CSpriteAnimPlayer* pBackground = nullptr;
  int32_t iRowHeight = 1;
  int32_t iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
  int32_t iIndent = 0;
  int32_t iTextOffset = 0;
  std::vector<std::string> vRows;
  float fScroll = 0.0f;
  int32_t iSelected = kNoSelection;
  uint8_t bShowHighlight = 0;
  int32_t iFirstRow = 0;
  int32_t iAlignment = 0;

private:
  void PlaceHighlight();
};
