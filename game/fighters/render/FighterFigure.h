#pragma once
// A fighter shown alone on the front-end screens: its body mesh lit by its
// own three lights and drawn orthographically into a screen rectangle,
// turning slowly, idling or showing one of its weapon's attacks. Only the
// body is drawn: no markers, trails, texts or bars.
#include <memory>

class CLight;
class CRenderManager;
class CSarvokAvatar;

class CFighterFigure {
public:
  static constexpr float kTurnRate = 0.5f;
  static constexpr float kRestHeading = 2.0420353f;
  static constexpr float kCameraDistance = 15.0f;
  static constexpr float kFarDistance = 20.0f;

  // The fighter is not owned and outlives the figure.
  explicit CFighterFigure(CSarvokAvatar* fighter);
  ~CFighterFigure();
  CFighterFigure(const CFighterFigure&) = delete;
  CFighterFigure& operator=(const CFighterFigure&) = delete;

  // The body's own light list becomes the figure's key, fill and ambient.
  void AddPreviewLights();
  void PlayPreviewAnimation(bool turning, bool showAttack);
  // The body's clips (a finished clip's follow-up replays) and the turn.
  void UpdatePreview(float dt);
  // Into the inclusive pixel rectangle {left, top, right, bottom}; the
  // caller's back-buffer-locked flag is unlocked first when set.
  void RenderPreview(CRenderManager* rm, bool* backBufferLocked, const int rect[4]);

  CSarvokAvatar* GetFighter() const { return pFighter; }

private:
  CSarvokAvatar* pFighter;
  std::unique_ptr<CLight> pLights[3];
};
