#include "session/MessageManager.h"

#include "session/SessionManager.h"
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

bool CMessageManager::HandleMessage(int32_t, const GameMessage*) { return false; }

void CMessageManager::Update(float seconds) {
  for (auto& line : vLines) line->Update(seconds);
  if (!bKeepOnTop) return;
  if (CGameWorld* w = GetGameWorld()) w->BringCurrentLayerToTop();
}

void CMessageManager::Render(CRenderManager* renderManager, void**) {
  for (auto& line : vLines) line->Draw(renderManager);
}

int CMessageManager::AddLine(int32_t left, int32_t top, int32_t right, int32_t bottom, CFont* font,
                             int32_t capacity, float blankPeriod) {
  MessageLineLayout l;
  l.iLeft = left;
  l.iTop = top;
  l.iRight = right;
  l.iBottom = bottom;
  l.pFont = font;
  l.iCapacity = capacity;
  l.fBlankPeriod = blankPeriod;
  return AddElement(CreateMessageLine(l));
}

int CMessageManager::AddElement(CMessageLine* line) {
  if (!line) return static_cast<int>(vLines.size()) - 1;
  vLines.emplace_back(line);
  return static_cast<int>(vLines.size()) - 1;
}

void CMessageManager::SetLineText(const char* text, int lineIndex) {
  if (!text || !*text || lineIndex < 0 || static_cast<size_t>(lineIndex) >= vLines.size()) return;
  vLines[static_cast<size_t>(lineIndex)]->AppendText(text);
}

void CMessageManager::RefreshLine(int lineIndex) {
  if (lineIndex < 0 || static_cast<size_t>(lineIndex) >= vLines.size()) return;
  CMessageLine& l = *vLines[static_cast<size_t>(lineIndex)];
  l.SetLineCapacity(l.GetLineCapacity());
}

void CMessageManager::RefreshLines() {
  for (size_t i = 0; i < vLines.size(); ++i) RefreshLine(static_cast<int>(i));
}

void CMessageManager::RemoveLines() { vLines.clear(); }

void ShowDebugConfirmation(const char* text) {
  CSessionManager* sm = GetSessionManager(GetGameWorld());
  if (CMessageManager* mm = sm ? sm->GetMessageLayer() : nullptr) mm->SetLineText(text, 0);
}
