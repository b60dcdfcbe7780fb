#pragma once
// The fonts and sprites most screens share: nine fonts from the world's UI
// resource cache, the popup-text background behind the tooltip and the
// three text-cursor sprites. The game's world makes one, calls LoadFonts at
// once and keeps it as long as itself.
#include <memory>

class CUIResourceCache;
class CTrueTypeFont;
class CSpriteAnimPlayer;
class CUISpriteSet;

class CSarvokFonts {
public:
  static constexpr const char* kPopupFile = "DATA/ui/POPUPTEXTBG/PopupTextBG.bin";
  static constexpr const char* kTextCursorFile = "data/ui/global/textcursor.bin";

  explicit CSarvokFonts(CUIResourceCache* cache);
  virtual ~CSarvokFonts();
  CSarvokFonts(const CSarvokFonts&) = delete;
  CSarvokFonts& operator=(const CSarvokFonts&) = delete;

  virtual void LoadFonts();
  // After a display-mode change: these sets belong to no layer.
  void ReloadImages();

  CTrueTypeFont* pBold10Red = nullptr;
  CTrueTypeFont* pBold10Blue = nullptr;
  CTrueTypeFont* pRegular10 = nullptr;
  CTrueTypeFont* pBold10 = nullptr;
  CTrueTypeFont* pBold12 = nullptr;
  CTrueTypeFont* pBold14 = nullptr;
  CTrueTypeFont* pBold16 = nullptr;
  CTrueTypeFont* pBold14Orange = nullptr;
  CTrueTypeFont* pRegular11 = nullptr;
  CSpriteAnimPlayer* pPopupBackground = nullptr;
  std::unique_ptr<CUISpriteSet> pPopupSet;
  CSpriteAnimPlayer* pCursor10 = nullptr;
  CSpriteAnimPlayer* pCursor12 = nullptr;
  CSpriteAnimPlayer* pCursor14 = nullptr;
  std::unique_ptr<CUISpriteSet> pCursorSet;

private:
  CUIResourceCache* pCache = nullptr;
};
