#pragma once
// The on-screen message layer: short text lines over everything else (the
// session's texts, the avatar waiting line, the game's notices). One for
// the whole run: the first session manager makes it and pushes it on top,
// later ones reuse it; it keeps itself on top and survives the world's
// removal of all layers. Every text of the session layer goes to line 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "session/MessageLine.h"
#include "world/GameActionLayer.h"

class CMessageManager : public CGameActionLayer {
public:
  // Becomes the one instance when there is none yet.
  CMessageManager();
  // Forgets the instance when it is this layer; deletes the lines.
  ~CMessageManager() override;
  static CMessageManager* GetInstance();

  // Moves the layer to the top of the stack while keep-on-top is set.
  void Update(float seconds) override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  void Render(CRenderManager* renderManager, void** frameLockSlot) override;

  // A new line for the rectangle, font, capacity and blank-line period;
  // answers its index.
  int AddLine(int32_t left, int32_t top, int32_t right, int32_t bottom, CFont* font, int32_t capacity,
              float blankPeriod);
  // Takes any line; answers its index.
  int AddElement(CMessageLine* line);
  // Appends the text to the line; nothing for an index out of range or an
  // empty text.
  void SetLineText(const char* text, int lineIndex);
  // Empties a line (or every line) by setting its capacity again.
  void RefreshLine(int lineIndex);
  void RefreshLines();
  void RemoveLines();
  size_t GetLineCount() const { return vLines.size(); }
  CMessageLine* GetLine(size_t index) const { return index < vLines.size() ? vLines[index].get() : nullptr; }

  uint8_t bKeepOnTop = 1;

private:
  std::vector<std::unique_ptr<CMessageLine>> vLines;
};

// Where the debug key sequences' confirmations go: line 0 of the message
// layer, when there is one.
void ShowDebugConfirmation(const char* text);
