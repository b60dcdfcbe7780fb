/*
 * Runs the button's state machine and shows its result as a sprite frame. HandleMouse takes the
 * cursor position and whether the button is held, so it can be called every step, and compares
 * them with the stored state; a click is a press seen in one call and a release seen in a later
 * one. HandleKey switches the state directly. Draw then turns the state into a frame.
 */
#include "ui/toolkit/button/UIButton.h"

#include "ui/toolkit/element/UISound.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"

using namespace UIElementState;

CUIButton::CUIButton(int id, CSpriteAnimPlayer* player, int x, int y, int hotKey, int clickSound, int rolloverSound,
                     int userValue, bool rolloverLoops, bool clickLoops)
    : pPlayer(player),
      iX(x),
      iY(y),
      iHotKey(hotKey),
      iClickSound(clickSound),
      iRolloverSound(rolloverSound),
      iUserValue(userValue),
      bRolloverLoops(rolloverLoops ? 1 : 0),
      bClickLoops(clickLoops ? 1 : 0) {
  iId = id;
  if (pPlayer) {
    pPlayer->fSpeed = 0.0f;
    pPlayer->SetPosition(static_cast<float>(x), static_cast<float>(y));
  }
}

CUIButton::~CUIButton() {
  // Stop ends only looping sounds, so a one-shot click sound still plays out after its button is
  // deleted.
  if (iRolloverSound) UISound::Stop(iRolloverSound);
  if (iClickSound) UISound::Stop(iClickSound);
  pPlayer = nullptr;
}

void CUIButton::SetPosition(int x, int y) {
  iX = x;
  iY = y;
  if (pPlayer) pPlayer->SetPosition(static_cast<float>(x), static_cast<float>(y));
}

int CUIButton::FrameForState(int32_t state, int frameCount) {
  // Both tables are indexed by state. On (5) shows frame 3 of a six-frame sprite, but frame 2, the
  // pressed look, of a three-frame one.
  static const int kMany[9] = {-1, 0, 1, 2, 5, 3, 4, 3, 4};
  static const int kFew[9] = {-1, 0, 1, 2, 0, 2, 2, 3, 4};
  if (state < 0 || state > 8) return -1;
  return frameCount > 3 ? kMany[state] : kFew[state];
}

void CUIButton::UpdateFrameForState() {
  if (!pPlayer) return;
  int f = FrameForState(iState, pPlayer->GetFrameCount());
  if (f >= 0) pPlayer->SetFrame(f);
}

void CUIButton::Draw(const Draw2DTarget& target, int dx, int dy) {
  if (iState == Hidden) return;
  // An override may replace pPlayer here, so the null test has to follow.
  UpdateFrameForState();
  if (!pPlayer) return;
  pPlayer->SetPosition(static_cast<float>(iX), static_cast<float>(iY));
  pPlayer->Draw(target, dx, dy, false);
}

bool CUIButton::HitTest(int x, int y) {
  return pPlayer && pPlayer->HitTest(static_cast<float>(x), static_cast<float>(y));
}

void CUIButton::StopLoopingSounds() {
  if (bRolloverLoops) UISound::Stop(iRolloverSound);
  if (bClickLoops) UISound::Stop(iClickSound);
}

void CUIButton::HandleMouse(int x, int y, bool down) {
  if (!bEnabled || iState == Hidden || !pPlayer) return;
  // Counts the hover by the state the previous call left, before the switch below changes it.
  CUIElement::HandleMouse(x, y, down);
  pPlayer->SetPosition(static_cast<float>(iX), static_cast<float>(iY));
  const bool over = HitTest(x, y);
  // Keeps a looping rollover sound going while the cursor rests here; a one-shot one plays only on
  // entry.
  auto restartRollover = [&] {
    if (iRolloverSound && bRolloverLoops && !UISound::IsPlaying(iRolloverSound))
      UISound::Play(iRolloverSound, true);
  };
  switch (iState) {
    case Off:
      if (over && down) {
        iState = OffPressed;
      } else if (over) {
        iState = OffHovered;
        if (iRolloverSound) {
          StopLoopingSounds();
          UISound::Play(iRolloverSound, bRolloverLoops != 0);
        }
      }
      break;
    case OffHovered:
      if (!over) {
        iState = Off;
        StopLoopingSounds();
      } else {
        if (down) iState = OffPressed;
        restartRollover();
      }
      break;
    case OffPressed:
      // Leaving with the button held cancels the press, so no click is reported.
      if (!over) {
        iState = Off;
        pPlayer->SetFrame(0);
        StopLoopingSounds();
      } else if (!down) {
        // The release inside completes the click; this is the state GetActivatedId looks for.
        iState = On;
        if (iClickSound) {
          StopLoopingSounds();
          UISound::Play(iClickSound, bClickLoops != 0);
        }
      }
      break;
    case OnPressed:
      // Leaving keeps the button on; only a release inside switches it off.
      if (!over) {
        iState = On;
      } else if (!down) {
        iState = Off;
        StopLoopingSounds();
      }
      break;
    case On:
      // Waits for the button to be up, so a press begun elsewhere and dragged in cannot switch
      // this one off.
      if (over && !down) iState = OnHovered;
      break;
    case OnHovered:
      if (!over)
        iState = On;
      else if (down)
        iState = OnPressed;
      break;
    case Disabled:
      if (over) iState = DisabledHovered;
      break;
    case DisabledHovered:
      if (!over) iState = Disabled;
      break;
    default:
      break;
  }
}

bool CUIButton::HotKeyMatches(int hotKey, int virtualKey, int character) {
  const int c = static_cast<int8_t>(static_cast<uint8_t>(character));
  // Character 255 becomes -1 as a signed byte and would otherwise press every button without a hot
  // key.
  if (hotKey == -1) return false;
  if (c == 0) {
    // A key without a character (Escape, Enter, the arrows) answers to its
    // virtual key. The keypad's keys (96 to 111) share their codes with '`'
    // and the letters a to o, so those hot keys stay with the character
    // rule: keypad 1 presses no 'A' button.
    const bool typedLetter = hotKey >= '`' && hotKey <= 'z';
    return !typedLetter && virtualKey > 0 && virtualKey == hotKey;
  }
  if (c == hotKey) return true;
  // Setting bit 0x20 folds case, so 'y' (0x79) meets 'Y' (0x59). The lower bound keeps control
  // characters out: Enter (13) would fold to 45 and match '-'.
  return c > 32 && (c | 0x20) == (hotKey | 0x20);
}

void CUIButton::HandleKey(int virtualKey, int character) {
  if (!bEnabled || iState == Hidden || iState == Disabled || iState == DisabledHovered) return;
  if (!HotKeyMatches(iHotKey, virtualKey, character)) return;
  iState = (iState == On || iState == OnHovered) ? Off : On;
}
