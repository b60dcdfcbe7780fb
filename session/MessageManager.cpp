#include "session/MessageManager.h"

#include "session/SessionManager.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/text/UITextField.h"
#include "world/GameWorld.h"

namespace {
CMessageManager* gInstance = nullptr;
}  // namespace

CMessageManager::CMessageManager() {
  if (!gInstance) gInstance = this;
}

CMessageManager::~CMessageManager() {
  if (gInstance == this) gInstance = nullptr;
}

CMessageManager* CMessageManager::GetInstance() { return gInstance; }

void CMessageManager::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  if (!bKeepOnTop) return;
  if (CGameWorld* w = GetGameWorld()) w->BringCurrentLayerToTop();
}

int CMessageManager::AddLine(int32_t left, int32_t top, int32_t right, int32_t bottom, CFont* font,
                             int32_t capacity, float blankPeriod) {
  auto* field = new CUITextField(kLineId, font, nullptr, left, top, right, bottom, false);
  field->bEditable = 0;
  field->SetLineCapacity(capacity);
  field->SetAutoScrollRate(0.0f);
  field->SetScrollSpeed(0.0f);
  field->fLineInterval = blankPeriod;
  field->iAlignment = 0;
  return AddElement(field);
}

int CMessageManager::AddElement(CUIElement* element) {
  if (element) pManager->AddElement(element);
  // A new element goes last, so its index is the count less one. A null element adds nothing and
  // answers the index of the present last element, or -1 when there is none.
  return pManager->GetCount() - 1;
}

int CMessageManager::GetLineCount() const { return pManager->GetCount(); }

CUITextField* CMessageManager::GetLine(int index) const {
  if (index < 0 || index >= pManager->GetCount()) return nullptr;
  return dynamic_cast<CUITextField*>(pManager->GetChild(index));
}

void CMessageManager::SetLineText(const char* text, int lineIndex) {
  if (!text || !*text) return;
  if (CUITextField* line = GetLine(lineIndex)) line->AppendText(text);
}

void CMessageManager::RefreshLine(int lineIndex) {
  if (CUITextField* line = GetLine(lineIndex)) line->SetLineCapacity(line->iMaxLines);
}

void CMessageManager::RefreshLines() {
  for (int i = 0; i < GetLineCount(); ++i) RefreshLine(i);
}

// Indices handed out before this no longer name a line; GetLine answers null for them until lines
// are added again.
void CMessageManager::RemoveLines() { pManager->DeleteAll(); }

void ShowDebugConfirmation(const char* text) {
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  if (CMessageManager* mm = sm ? sm->GetMessageLayer() : nullptr) mm->SetLineText(text, 0);
}
