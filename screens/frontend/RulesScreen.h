#pragma once
// The help pages: a title and a body per page, paged with Prev and Next.
#include <cstdint>
#include <string>

#include "ui/toolkit/layer/UIActionLayer.h"

class CUITextField;

class CRulesScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/rules/rules.bin";
  static constexpr int kPageCount = 21;
  enum : int { kPrev = 1, kNext = 2, kDone = 3 };

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  bool BlocksInputBelow() override { return true; }
  const char* GetName() const override { return "CRulesScreen"; }

  // The page's title and body; the pages of special attacks list the
  // weapons of the rule tables.
  static const char* GetPageTitle(int page);
  static std::string GetPageBody(int page);

  CUITextField* pTitle = nullptr;
  CUITextField* pBody = nullptr;
  int32_t iPage = 0;
};
