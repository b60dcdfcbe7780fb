#pragma once
// Small objects for the world tests: each reports its updates, messages and
// deletion into a shared log so tests can check order and lifetime.
#include <functional>
#include <string>
#include <vector>

#include "world/GameActionLayer.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"
#include "world/ObjectTypes.h"
#include "world/SessionService.h"

struct CWorldLog {
  std::vector<int> vUpdated;   // object IDs (or tags) in update order
  std::vector<int> vDeleted;   // tags of deleted objects
  std::vector<std::string> vEvents;
};

class CProbeObject : public CGameObject {
public:
  CProbeObject(CWorldLog& log, int tag, uint32_t flags = GameObjectFlags::Networked)
      : CGameObject(-1, flags), pLog(&log), iTag(tag) {}
  ~CProbeObject() override { pLog->vDeleted.push_back(iTag); }
  void Update(float) override {
    pLog->vUpdated.push_back(iTag);
    if (onUpdate) onUpdate(*this);
  }
  bool HandleMessage(int32_t, const GameMessage*) override {
    ++iMessages;
    return bAccept;
  }
  void OnAdded(bool created) override { pLog->vEvents.push_back(created ? "added new" : "added from state"); }

  CWorldLog* pLog;
  int iTag;
  int iMessages = 0;
  bool bAccept = true;
  std::function<void(CProbeObject&)> onUpdate;
};

// Object 1 of a world without the session layer: no teams, no players.
class CStubSessionManager : public CGameObject, public CSessionService {
public:
  CStubSessionManager() : CGameObject(-1, GameObjectFlags::Networked) {}
  const char* GetName() const override { return "CStubSessionManager"; }
  bool IsTeamId(int32_t) const override { return false; }
  bool IsTeamObject(const CGameObject&) const override { return false; }
  bool IsPlayerObject(const CGameObject&) const override { return false; }
  CGameObject* GetLocalPlayerAvatar() const override { return nullptr; }
  void OnPlayerDisconnected(int32_t connectionId) override { viDisconnected.push_back(connectionId); }
  std::vector<int32_t> viDisconnected;
};

// Registered before any test makes a world, whose constructor already asks
// for object 1; tests of the session layer register the real one over it.
inline const bool kStubSessionRegistered =
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CStubSessionManager; });

// A world whose factory also makes probe objects (type 100).
class CProbeWorld : public CGameWorld {
public:
  static constexpr int kProbeType = 100;
  explicit CProbeWorld(CWorldLog& log) : CGameWorld(nullptr, nullptr), pLog(&log) {}
  CGameObject* CreateObjectByType(int type) override {
    if (type == kProbeType) {
      auto* o = new CProbeObject(*pLog, 1000 + iMade++);
      o->bAccept = bAcceptMade;
      return o;
    }
    return CGameWorld::CreateObjectByType(type);
  }
  CWorldLog* pLog;
  int iMade = 0;
  bool bAcceptMade = true;
};
