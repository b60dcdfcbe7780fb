#pragma once
// The on-screen message layer: short text lines over everything else (the
// session's texts, the avatar waiting line, the game's notices). One for
// the whole run: the first session manager makes it and pushes it on top,
// later ones reuse it; it keeps itself on top and survives the world's
// removal of all layers. Every text of the session layer goes to line 0.
// The lines are the elements of its UI manager, text fields with ID 666.
#include <cstdint>

#include "ui/toolkit/layer/UIActionLayer.h"

class CFont;
class CUIElement;
class CUITextField;

class CMessageManager : public CUIActionLayer {
public:
  static constexpr int kLineId = 666;

  // Becomes the one instance when there is none yet.
  CMessageManager();
  // Forgets the instance when it is this layer; the lines go with the layer.
  ~CMessageManager() override;
  static CMessageManager* GetInstance();

  // The elements' update, then to the top of the stack while keep-on-top
  // is set.
  void Update(float seconds) override;

  // A new text field for the rectangle, font, capacity and blank-line
  // period; answers its index.
  int AddLine(int32_t left, int32_t top, int32_t right, int32_t bottom, CFont* font, int32_t capacity,
              float blankPeriod);
  // Takes any element; answers its index.
  int AddElement(CUIElement* element);
  // Appends the text to the line; nothing for an index out of range, an
  // empty text or an element that is not a text field.
  void SetLineText(const char* text, int lineIndex);
  // Empties a line (or every line) by setting its capacity again.
  void RefreshLine(int lineIndex);
  void RefreshLines();
  void RemoveLines();
  int GetLineCount() const;
  // The text field at the index, or null.
  CUITextField* GetLine(int index) const;

  uint8_t bKeepOnTop = 1;
};

// Where the debug key sequences' confirmations go: line 0 of the message
// layer, when there is one.
void ShowDebugConfirmation(const char* text);
