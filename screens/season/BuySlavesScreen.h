#pragma once
// The slave market: ten freshly rolled fighters in a carousel, each with
// its figure, stats, weapon and special attacks; Buy adds the current one
// to the player's team for its value while there is room and cash.
#include <cstdint>
#include <memory>

#include "game/rules/season/FighterRecord.h"
#include "ui/toolkit/layer/UIActionLayer.h"

class CFighterPreviewStandIn;
class CUIManager;
class CUITextField;

class CBuySlavesScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/BUY_SLAVES/BuySlaves.bin";
  static constexpr int kCandidates = 10;
  static constexpr int kNameCount = 158;
  static constexpr float kSideHeading = 2.042035f;
  enum : int { kBuy = 1, kDone = 2, kLeft = 3, kRight = 4 };

  CBuySlavesScreen();
  ~CBuySlavesScreen() override;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  void Render(CRenderManager* renderManager, void** frameLockSlot) override;
  const char* GetName() const override { return "CBuySlavesScreen"; }

  static const char* MarketName(int index);
  static const char* WeaponClassName(int weaponClass);
  // The nearest candidate still for sale below (step -1) or above (+1).
  int Neighbour(int step) const;
  void FillTexts();
  void SelectCandidate(int index);
  void Buy();

  FighterRecord aCandidates[kCandidates];
  std::unique_ptr<CFighterPreviewStandIn> aFigures[kCandidates];
  int32_t iCurrent = 0;
  CFighterPreviewStandIn* pCurrent = nullptr;
  std::unique_ptr<CUIManager> pPlate;
  CUITextField* pHeadline = nullptr;
  CUITextField* pStats = nullptr;
  CUITextField* pSpecial1 = nullptr;
  CUITextField* pSpecial2 = nullptr;
  CUITextField* pPrice = nullptr;
  CUITextField* pCash = nullptr;
  CUITextField* pName = nullptr;
};
