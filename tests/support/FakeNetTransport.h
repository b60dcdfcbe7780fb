/*
 * Stands in for a real transport without moving any data: what the world calls lands in public
 * fields for a test to read, and counts is returned just as the test left it.
 */
#pragma once
// A transport for the world's tests: records what the world sends and
// what it polls, and can run a callback from inside a poll.
#include <cstdint>
#include <functional>
#include <vector>

#include "world/GameMessage.h"
#include "world/NetTransport.h"

class CFakeNetTransport : public CNetTransport {
public:
  struct Sent {
    int32_t iKey;
    uint8_t uKind;
    int32_t iTarget;
    bool bReliable;
    bool bCritical;
  };
  explicit CFakeNetTransport(int mode) : iMode(mode) { ++Made(); }
  ~CFakeNetTransport() override { ++Deleted(); }

  void SetReceiver(CMessageReceiver* receiver) override { pReceiver = receiver; }
  void Poll(uint32_t elapsedMs) override {
    vPolls.push_back(elapsedMs);
    // Runs after the time is recorded, so the callback already finds this poll in vPolls.
    if (onPoll) onPoll(*this);
  }
  void Send(int32_t key, const GameMessage* m, bool reliable, bool critical) override {
    // Kind and target are read out during the call; the message pointer is not kept.
    vSent.push_back({key, GetMessageKind(m), GetMessageTarget(m), reliable, critical});
  }
  NetByteCounts GetByteCounts() const override { return counts; }
  void CloseAll() override { ++iClosed; }

  // Shared by all instances and not reset by them, so compare differences between counts.
  static int& Made() {
    static int n = 0;
    return n;
  }
  static int& Deleted() {
    static int n = 0;
    return n;
  }

  int iMode;
  CMessageReceiver* pReceiver = nullptr;
  std::vector<uint32_t> vPolls;
  std::vector<Sent> vSent;
  NetByteCounts counts;
  int iClosed = 0;
  std::function<void(CFakeNetTransport&)> onPoll;
};
