/*
 * Fetches the shared fonts from the resource cache and loads the popup and cursor sprite sets. The
 * fonts come from the cache; the sprite pointers belong to the two sets here and last as long as
 * those do.
 */
#include "ui/toolkit/text/SarvokFonts.h"

#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/UIResourceCache.h"

namespace {
constexpr uint32_t kGold = 0xBEA679;
}

CSarvokFonts::CSarvokFonts(CUIResourceCache* cache) : pCache(cache) {}

// Defined here because destroying the sets needs the full CUISpriteSet type, which the header only
// declares.
CSarvokFonts::~CSarvokFonts() = default;

void CSarvokFonts::LoadFonts() {
  if (pCache) {
    pBold10Red = pCache->GetFont("arial", 10, 0xFF0000, true, false);
    pBold10Blue = pCache->GetFont("arial", 10, 0x0000FF, true, false);
    pRegular10 = pCache->GetFont("arial", 10, kGold, false, false);
    pBold10 = pCache->GetFont("arial", 10, kGold, true, false);
    pBold12 = pCache->GetFont("arial", 12, kGold, true, false);
    pBold14 = pCache->GetFont("arial", 14, kGold, true, false);
    pBold16 = pCache->GetFont("arial", 16, kGold, true, false);
    pBold14Orange = pCache->GetFont("arial", 14, 0xFF9600, true, false);
    pRegular11 = pCache->GetFont("arial", 11, kGold, false, false);
  }
  // A second call keeps the loaded set but asks it for a new player. If loading fails, FindSprite
  // gives null and so the sprite pointer is null.
  if (!pPopupSet) {
    pPopupSet = std::make_unique<CUISpriteSet>();
    pPopupSet->Load(kPopupFile);
  }
  pPopupBackground = pPopupSet->FindSprite("PopupTextBG");
  if (!pCursorSet) {
    pCursorSet = std::make_unique<CUISpriteSet>();
    pCursorSet->Load(kTextCursorFile);
  }
  pCursor10 = pCursorSet->FindSprite("Cursor10");
  pCursor12 = pCursorSet->FindSprite("Cursor12");
  pCursor14 = pCursorSet->FindSprite("Cursor14");
}

void CSarvokFonts::ReloadImages() {
  if (pCursorSet) pCursorSet->ReloadIfFormatChanged();
  if (pPopupSet) pPopupSet->ReloadIfFormatChanged();
}
