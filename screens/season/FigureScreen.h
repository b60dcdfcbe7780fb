#pragma once
// The frame of the season screens that show one fighter as a turning
// figure: a plate drawn first on a cleared screen, the figure in the large
// view over it, then the screen's own elements. Also the helpers those
// screens share: the roster list, the cash text and the item icons.
#include <memory>

#include "screens/season/FighterPreview.h"
#include "ui/toolkit/layer/UIActionLayer.h"

class CUIButtonGroup;
class CUIListBox;
class CUISprite;
class CUITextField;
class CSarvokEquipmentInfo;
class CSarvokTeamSettings;

class CFigureScreen : public CUIActionLayer {
public:
  static constexpr const char* kIconsFile = "data/ui/EQUIPMENT_ICONS/EquipmentIcons.bin";
  static constexpr int kFigureView[4] = {29, 81, 156, 272};

  CFigureScreen();
  ~CFigureScreen() override;
  void Render(CRenderManager* renderManager, void** frameLockSlot) override;

protected:
  // The layout, the plate ("BGPlate") and the figure, spawned on a record.
  void BuildFrame(const char* layoutFile, const FighterRecord& record);
  // Whether the figure is drawn this frame.
  virtual bool ShowsFigure() const { return true; }

  std::unique_ptr<CUIManager> pPlate;
  std::unique_ptr<CSarvokAvatar> pFigure;
};

namespace SeasonKit {

// One row per live fighter of the team, by name.
void FillRoster(CUIListBox* list, CSarvokTeamSettings* team);
// "%dg" of the team's cash.
void ShowCash(CUITextField* field, const CSarvokTeamSettings* team);
// Ctrl and the numeric-pad plus held, with the cheat flag: 1000 more gold.
void CheatCash(CSarvokTeamSettings* team);
// The world's right-button release, taken (false when there was none).
bool TakeRightRelease();

// The item's icon for a body model from the icons set, visible and stopped
// on a frame; null when the set has no such sprite.
CUISprite* AddItemIcon(CUIManager* manager, CUISpriteSet* icons, const CSarvokEquipmentInfo* item, int bodyModel,
                       int frame, int x, int y, int id);
void SetIconFrame(CUIManager* manager, int id, int frame);
// The button of that id selected in the group (every other one off).
void SelectInGroup(CUIButtonGroup* group, int id);

// A weapon and a shield can be worn together.
bool FitsTogether(const CSarvokEquipmentInfo* a, const CSarvokEquipmentInfo* b);

}  // namespace SeasonKit
