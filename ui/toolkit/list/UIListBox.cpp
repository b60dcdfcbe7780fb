/*
 * Keeps text rows in a vector and draws those that fit a rectangle whose height the constructor
 * trims to whole rows. fScroll counts pixels and iFirstRow counts rows; drawing the text and
 * finding the clicked row both combine the two. Selection goes through Select, which holds the
 * index within the rows and moves the highlight sprite. The fields are public and can change
 * between calls, so Draw checks the selection and places the highlight again.
 */
#include "ui/toolkit/list/UIListBox.h"

#include <algorithm>
#include <cstdio>

#include "ui/toolkit/element/FocusMachine.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/text/Font.h"

using namespace UIElementState;

namespace {
// NaN gives 0 and values beyond a billion are held there, since casting a float that does not fit
// an int is undefined.
int Truncate(float f) {
  if (!(f > -1e9f)) return f != f ? 0 : -1000000000;
  if (!(f < 1e9f)) return 1000000000;
  return static_cast<int>(f);
}
}  // namespace

CUIListBox::CUIListBox(int id, CFont* font, CSpriteAnimPlayer* highlight, int left, int top, int right, int bottom,
                       int rowSpacing, int indent, int textOffset)
    : pHighlight(highlight), pFont(font), iLeft(left), iTop(top), iRight(right), iBottom(bottom), iIndent(indent),
      iTextOffset(textOffset) {
  iId = id;
  iState = On;
  bEnabled = 0;
  // A font without a face measures 0: rows still need a height to divide by.
  iRowHeight = std::max(1, (font ? font->GetLineHeight() : 0) + rowSpacing);
  int height = iBottom - iTop + 1;
  // With top 10, bottom 59 and 16-pixel rows, the height of 50 holds 3 rows, so the bottom becomes
  // 10 + 48 - 1 = 57.
  if (height > 0) iBottom = iTop + (height / iRowHeight) * iRowHeight - 1;
  if (pHighlight) pHighlight->rClip = ImageRect{iLeft, iTop, iRight, iBottom};
}

void CUIListBox::SetFont(CFont* font, int rowSpacing) {
  pFont = font;
  iRowHeight = std::max(1, (font ? font->GetLineHeight() : 0) + rowSpacing);
}

void CUIListBox::AddRow(const char* text) { vRows.push_back(std::string(text ? text : "") + "\n"); }

void CUIListBox::AddNumberRow(int value, bool dollar) {
  char buf[24];
  if (value < 0)
    std::snprintf(buf, sizeof buf, "%sNEG", dollar ? "$" : "");
  else
    std::snprintf(buf, sizeof buf, "%s%d", dollar ? "$" : "", value);
  AddRow(buf);
}

void CUIListBox::AppendWrapped(const char* text) {
  if (!text) return;
  if (vRows.empty()) vRows.emplace_back();
  vRows.back() += text;
  if (!pFont) return;
  const int width = iRight - iLeft + 1;
  for (;;) {
    const std::string& last = vRows.back();
    int w = pFont->FindWrapIndex(last.c_str(), width);
    if (w < 0 || static_cast<size_t>(w) >= last.size()) break;
    // The tail is copied out before resize and push_back, which cut or may move the string that
    // last refers to. The character at w stays on the upper row, so each rest is shorter than the
    // row before it and the loop ends.
    std::string rest = last.substr(static_cast<size_t>(w) + 1);
    vRows.back().resize(static_cast<size_t>(w) + 1);
    vRows.push_back(std::move(rest));
  }
}

void CUIListBox::Clear() {
  vRows.clear();
  fScroll = 0.0f;
  iSelected = kNoSelection;
}

void CUIListBox::RemoveRow(int position) {
  if (position < 0 || position >= GetRowCount()) return;
  vRows.erase(vRows.begin() + position);
  if (vRows.empty()) {
    bShowHighlight = 0;
    iSelected = kNoSelection;
  } else if (iSelected >= GetRowCount()) {
    Select(GetRowCount() - 1, false);
  }
}

void CUIListBox::PlaceHighlight() {
  if (pHighlight)
    pHighlight->SetPosition(static_cast<float>(iLeft),
                            static_cast<float>((int64_t(iSelected) - iFirstRow) * iRowHeight + iTop));
}

// A position past the end falls back to the last row. In an empty list that is -1, which hides the
// highlight; otherwise a false show leaves the flag as it was.
void CUIListBox::Select(int position, bool show) {
  iSelected = position;
  if (show) bShowHighlight = 1;
  if (iSelected >= GetRowCount()) iSelected = GetRowCount() - 1;
  if (iSelected < 0) {
    bShowHighlight = 0;
    return;
  }
  PlaceHighlight();
}

const char* CUIListBox::GetSelectedText() const {
  if (iSelected < 0 || iSelected >= GetRowCount()) return nullptr;
  return vRows[static_cast<size_t>(iSelected)].c_str();
}

void CUIListBox::Draw(const Draw2DTarget& target, int dx, int dy) {
  if (iState == Hidden) return;
  if (pBackground) pBackground->Draw(target, dx, dy, false);
  if (pHighlight && bShowHighlight && iSelected >= 0 && iSelected < GetRowCount()) {
    PlaceHighlight();
    pHighlight->Draw(target, dx, dy, false);
  }
  DrawRows(target, dx, dy);
}

void CUIListBox::DrawRows(const Draw2DTarget& target, int dx, int dy) {
  if (!pFont) return;
  // With 16-pixel rows, fScroll 40 and iFirstRow 0, drawing starts at row 2; a box 48 pixels high
  // ends at row 4, or at the last row if that comes sooner.
  const int f = std::max(Truncate(fScroll) / iRowHeight, 0) + iFirstRow;
  const int l = std::min(f + (iBottom - iTop + 1) / iRowHeight - 1, GetRowCount() - 1);
  int y = iTop + iTextOffset;
  const ImageRect clip{iLeft + dx, iTop + dy, iRight + dx + 1, iBottom + dy + 1};
  for (int i = std::max(f, 0); i <= l; ++i) {
    const std::string& row = vRows[static_cast<size_t>(i)];
    if (row.empty()) continue;
    int w = pFont->GetTextWidth(row.c_str(), -1, false);
    // For iLeft 0, iRight 200 and a text 50 wide, centring gives 75, and right alignment with an
    // indent of 10 gives 140.
    int off = iAlignment == 1 ? (iRight - iLeft - w) / 2 : iAlignment == 2 ? iRight - iLeft - iIndent - w : iIndent;
    pFont->DrawTextEx(target, iLeft + off + dx, y + dy, row.c_str(), clip, -1);
    y += iRowHeight;
  }
}

void CUIListBox::HandleMouse(int x, int y, bool down) {
  const bool inside = x >= iLeft && x < iRight && y >= iTop && y < iBottom;
  if (inside && down) {
    int row = Truncate((static_cast<float>(y - iTop) + fScroll) / static_cast<float>(iRowHeight));
    if (row >= 0 && row < GetRowCount()) {
      // The check above leaves iFirstRow out, so Select's clamp is what keeps the sum inside the
      // list.
      Select(row + iFirstRow, false);
      bShowHighlight = 1;
    }
  }
  iState = NextFocusState(iState, inside, down);
}

void CUIListBox::Update(float elapsedMs) {
  if (iState == On && bEnabled && pHighlight) pHighlight->Advance(elapsedMs);
}
