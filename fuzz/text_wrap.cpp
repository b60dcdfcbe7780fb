// Appends arbitrary text to text fields and list boxes of many widths and
// asks for wrap points directly: breaking lines must always end. The first
// bytes pick the width, the capacity and whether advances come from a fixed
// table or from the installed face.
#include <cstdint>
#include <string>

#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/text/TextWrap.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"

namespace {

// Advances from the character itself, 0 to 15 pixels.
class CTableFont : public CFont {
public:
  void DrawText(const Draw2DTarget&, const char*, ImageRect, int) override {}
  void DrawTextEx(const Draw2DTarget&, int, int, const char*, ImageRect, int) override {}
  int GetLineHeight() override { return 7; }
  int GetTextHeight(const char*) override { return 7; }
  int FindWrapIndex(const char* text, int width) override {
    return FindWrapIndexByAdvance(text, width, [](uint8_t c) { return c & 15; });
  }
  int GetTextWidth(const char* text, int count, bool) override {
    int w = 0;
    for (int i = 0; text[i] && (count < 0 || i < count); ++i) w += text[i] & 15;
    return w;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static CTableFont table;
  static CTrueTypeFont face("arial", 11, 0xFFFFFF, false, false, false, 0, 0, 0);
  CFont* font = data[0] & 1 ? static_cast<CFont*>(&face) : &table;
  const int width = static_cast<int>(data[1]) - 16;
  const int capacity = 1 + (data[2] & 31);
  std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  // Characters after a NUL are a second append.
  size_t nul = text.find('\0');
  std::string first = text.substr(0, nul), second = nul == std::string::npos ? "" : text.substr(nul + 1);
  font->FindWrapIndex(first.c_str(), width);
  CUITextField field(1, font, nullptr, 0, 0, width, 40, true);
  field.bNoWrap = data[0] & 2 ? 1 : 0;
  field.SetLineCapacity(capacity);
  field.AppendText(first.c_str());
  field.AppendText(second.c_str());
  field.SetAutoScrollRate(static_cast<float>(data[2]));
  field.Update(1000.0f);
  CUIListBox box(1, font, nullptr, 0, 0, width, 40, 0, 0, 0);
  box.AppendWrapped(first.c_str());
  box.AppendWrapped(second.c_str());
  return 0;
}
