#pragma once
// The toolkit's modal question: a background and two buttons on top of the
// layer stack. The answer, 1 for yes and 0 for no, goes into a byte of the
// caller's once, in the step of the click; the dialog then removes itself.
// While it is open every UI layer below it ignores the mouse.
#include <cstdint>

#include "ui/toolkit/layer/UIActionLayer.h"

class CYesNoDialog : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/YesNoDialog/YesNoDialog.bin";
  static constexpr int kYesId = 1;
  static constexpr int kNoId = 2;

  // target must outlive the dialog (callers set it to 0 first).
  CYesNoDialog(uint8_t* target, bool clear, bool blockUpdates);

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  bool BlocksInputBelow() override { return true; }
  bool BlocksUpdateBelow() override { return bBlockUpdates != 0; }
  const char* GetName() const override { return "CYesNoDialog"; }

  uint8_t* pTarget = nullptr;
  uint8_t bClearFlag = 0;
  uint8_t bBlockUpdates = 0;
};
