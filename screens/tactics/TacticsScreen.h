#pragma once
// The in-match HUD: the player's fighters as numbered portraits with
// health and swing bars, the selected fighter's and its opponent's panels,
// the command bar with its recharge gauges, the map controls, the ground
// markers of given orders and the three right-click menus. It never moves
// a fighter itself: orders go into the fighter's command list, its control
// AI's mode, target and route, its defend time and recharge levels.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector.h"
#include "screens/tactics/HudLayout.h"
#include "ui/toolkit/layer/UIActionLayer.h"

class CSarvokAvatar;
class CZubControlAI;
class CContextMenu;
class CFriendContextMenu;
class CEnemyContextMenu;
class CMoveContextMenu;
class CUIButton;
class CUIButtonGroup;
class CUISprite;
class CSpriteAnimPlayer;
class CTexture;

struct GroundMarker {
  float fAge = 0.0f;
  float fLife = 2.0f;
  TVector3 vPosition{0, 0, 0};
  uint32_t uColour = 0;
  float fStartSize = 0.0f;
  float fEndSize = 0.65f;
  int32_t iFollowedId = -1;
};

struct GaugeRects {
  int32_t left[4];
  int32_t right[4];
};

class CTacticsScreen : public CUIActionLayer {
public:
  static constexpr int kMaxFighters = 10;
  static constexpr uint32_t kAttackMarkerColour = 0xCFDF0808;
  static constexpr uint32_t kMoveMarkerColour = 0xCF3D9455;
  enum GroundMode { kNoMode = 0, kMoveMode = 1, kSprintMode = 2 };

  CTacticsScreen();
  ~CTacticsScreen() override;
  static bool Exists();

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  void HandleInput(const InputEvent& event) override;
  void HandleMouse(int x, int y, bool down) override;
  void Render(CRenderManager* renderManager, void** frameLockSlot) override;
  const char* GetName() const override { return "CTacticsScreen"; }

  // Displays (once per step).
  void UpdatePortraits();
  void UpdateCommandBar();
  void UpdateGauges(CSarvokAvatar& fighter);
  void ShowRechargedCommands(CSarvokAvatar& fighter);
  void AgeGroundMarkers(float dt);
  void UpdateHighlights();
  void DrawGroundMarkers(CRenderManager& renderManager);
  // The marker's size now: growing to its end size over half its life,
  // then shrinking back.
  static float MarkerSize(const GroundMarker& marker);
  void UpdateSelectedFlags();
  static int GetPortraitFrame(const CSarvokAvatar& fighter);
  GaugeRects SplitGaugeRect(const CSpriteAnimPlayer& sprite, int length, float fill) const;

  // Commands.
  void OrderAttack(CSarvokAvatar* fighter, int kind);
  void OrderDefend(CSarvokAvatar* fighter);
  void OrderStokeCrowd(CSarvokAvatar* fighter);
  void OrderSprint(CSarvokAvatar* fighter);
  void CollectReadyFighters();
  bool IsFighterReady(int32_t id) const;
  void SelectNextReadyFighter();
  void HandleClicks();
  bool PickAtCursor(bool groundOnly, int x, int y, TVector3& point, CSarvokAvatar** fighter);
  void BuildMoveRoute(int32_t fighterId, int node);
  static CZubControlAI* GetFighterControlAI(int32_t fighterId);

  CSarvokAvatar* SelectedFighter() const;
  int32_t SelectedId() const;
  void CloseMenu() { pOpenMenu = nullptr; }
  CContextMenu* OpenMenu() const { return pOpenMenu; }
  void SetGroundClick() { bGroundClick = true; }
  void SelectPortrait(int index);
  int FighterIndex(int32_t id) const;

  const HudLayout* pLayout = nullptr;
  int iDisplayWidth = 640, iDisplayHeight = 480;
  std::vector<int32_t> viFighters;
  int iSelected = 0;
  int iPendingMode = kNoMode;
  int iGroundNode = -1;
  TVector3 vPickedPoint{0, 0, 0};
  bool bGroundClick = false;
  std::vector<int32_t> viReady;
  int32_t iLastShownFighter = -1;
  int iLastReady = -1;
  std::vector<GroundMarker> vMarkers;
  int iArrowLeft = 0, iArrowRight = 0;

  static constexpr const char* kMarkerTexture = "data/textures/SelectionRect/target.tga";
  std::unique_ptr<CTexture> pMarkerTexture;
  std::unique_ptr<CUISpriteSet> pSpecialSet;
  std::unique_ptr<CUISpriteSet> pPopUpSet;
  std::unique_ptr<CFriendContextMenu> pFriendMenu;
  std::unique_ptr<CEnemyContextMenu> pEnemyMenu;
  std::unique_ptr<CMoveContextMenu> pMoveMenu;
  CContextMenu* pOpenMenu = nullptr;
  CUIButtonGroup* pPortraits = nullptr;

  struct StatusColumn {
    CUISprite* pFrame = nullptr;
    CUISprite* pHealth = nullptr;
    CUISprite* pSwing = nullptr;
    CUISprite* pSkull = nullptr;
  } aStatus[kMaxFighters];
  CUISprite* pBackgroundPlayer = nullptr;
  CUISprite* pBackgroundZoom = nullptr;
  CUISprite* pBackgroundOpponent = nullptr;
  CUISprite* pBigSwing = nullptr;
  CUISprite* pBigHealth = nullptr;
  CUISprite* pBigNumbers = nullptr;
  CUISprite* pBottomPicture = nullptr;
  CUISprite* pBigSkull = nullptr;
  CUISprite* pOpponentHealth = nullptr;
  CUISprite* pOpponentSwing = nullptr;
  CUISprite* pTopPicture = nullptr;
  CUISprite* pOpponentSkull = nullptr;
  CUISprite* pSprintBar = nullptr;
  CUISprite* pKillBlowBar = nullptr;
  CUISprite* pPumpCrowdBar = nullptr;
  CUIButton* pSprintButton = nullptr;
  CUIButton* pKillBlowButton = nullptr;
  CUIButton* pPumpCrowdButton = nullptr;
  CUISprite* apSpecialBases[kSpecialAttackCount] = {};
  CUISprite* apSpecialBars[kSpecialAttackCount] = {};
  CUIButton* apSpecialButtons[kSpecialAttackCount] = {};
  CUIButton* apShownSpecial[2] = {};
  CUISprite* apChargingBase[2] = {};
  CUISprite* apChargingBar[2] = {};

private:
  void Build();
  void BuildFighterList();
  void CarryOutCommand(int id, CSarvokAvatar* fighter);
  void CarryOutMove(CSarvokAvatar* fighter);
  void AddMarker(const TVector3& at, uint32_t colour, int32_t follow);
  void HideSpecials();
  // The special's name of the weapon's attack entry, or null.
  static const char* SpecialName(const CSarvokAvatar& fighter, size_t entry);
};

// The fighter's swing readiness (T - t) / T, 1.0 without a control AI.
float SwingReadiness(const CSarvokAvatar& fighter);
bool FighterAlive(const CSarvokAvatar& fighter);
