// The world's network modes: the transport of the server and client modes,
// its polling and the network-use report.
#include "core/DebugLog.h"
#include "platform/PlatformClock.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"
#include "world/SessionService.h"
#include "world/WorldServices.h"

namespace {
constexpr uint32_t kReportPeriodMs = 10000;

// Bytes per second over the report period, worked in 64 bits because a 32-bit count times 1000 can
// overflow. From 50,000 to 250,000 bytes: 200,000 * 1000 / 10,000 = 20,000.
int Rate(uint32_t now, uint32_t before) {
  return static_cast<int>((static_cast<int64_t>(now) * 1000 - static_cast<int64_t>(before) * 1000) / kReportPeriodMs);
}
}  // namespace

void CGameWorld::CloseTransport() {
  if (!pTransport) return;
  pTransport->CloseAll();
  // A message handled during Poll can lead here while the transport is still on the call stack.
  // Deleting it then would pull it from under its own Poll, so it is parked until ReportNetworkUse
  // drops it.
  if (bPollingTransport)
    pRetiredTransport = std::move(pTransport);
  else
    pTransport.reset();
}

void CGameWorld::SetNetworkMode(int32_t mode) {
  // An unknown mode leaves the present transport and mode alone; a repeat of the present server or
  // client mode closes the transport and asks for a new one.
  if (mode != NetworkMode::Local && mode != NetworkMode::Server && mode != NetworkMode::Client) return;
  CloseTransport();
  if (mode != NetworkMode::Local) {
    const WorldServices& services = GetWorldServices();
    if (services.pfnCreateTransport) pTransport.reset(services.pfnCreateTransport(mode));
    if (pTransport)
      pTransport->SetReceiver(this);
    else
      DebugPrintf("GameWorld: No transport for network mode %d.\n", mode);
  }
  iNetworkMode = mode;
  netUse = NetByteCounts{};
  netUseAtReport = NetByteCounts{};
  bNetReportStarted = false;
}

void CGameWorld::ReportNetworkUse(float seconds) {
  if (!pTransport) return;
  // Rounded to the nearest millisecond: 0.0167 s gives 16.7 + 0.5, cut to 17.
  uint32_t ms = seconds > 0.0f ? static_cast<uint32_t>(seconds * 1000.0f + 0.5f) : 0;
  bPollingTransport = true;
  pTransport->Poll(ms);
  bPollingTransport = false;
  pRetiredTransport.reset();
  // A handler run by Poll may have changed the mode, so the pointer is tested again.
  if (!pTransport) return;
  netUse = pTransport->GetByteCounts();

  uint32_t now = plat::GetTimeMs();
  // The first poll after a mode change only sets the baseline; the first report comes more than
  // ten seconds later.
  if (!bNetReportStarted) {
    bNetReportStarted = true;
    uNetReportMs = now;
    netUseAtReport = netUse;
    return;
  }
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 0x00000100 is 512
  // ms.
  if (now - uNetReportMs <= kReportPeriodMs) return;
  DebugPrintf(iNetworkMode == NetworkMode::Client
                  ? "<********************* Network Use Report (Client) ********************>\n"
                  : "<********************** Network Use Report (Server) *********************>\n");
  int tcpOut = Rate(netUse.uTcpOut, netUseAtReport.uTcpOut);
  int tcpIn = Rate(netUse.uTcpIn, netUseAtReport.uTcpIn);
  int udpOut = Rate(netUse.uUdpOut, netUseAtReport.uUdpOut);
  int udpIn = Rate(netUse.uUdpIn, netUseAtReport.uUdpIn);
  DebugPrintf("TCP Send: %d, TCP Rec: %d, UDP Send: %d, UDP Rec: %d, Total: %d In BytesPerSecond\n", tcpOut, tcpIn,
              udpOut, udpIn, tcpOut + tcpIn + udpOut + udpIn);
  uNetReportMs = now;
  netUseAtReport = netUse;
}

void CGameWorld::AnnounceCreation(CGameObject* object) {
  if (!pTransport) return;
  const bool critical = (object->uFlags & GameObjectFlags::NotCritical) == 0;
  if (object->uFlags & GameObjectFlags::CreateToAll) {
    GameMessage* m = object->MakeStateMessage(true);
    if (!m) return;
    // ReceiveMessage tells a create from a state message by this kind and passes true to OnAdded
    // for it.
    SetMessageKind(m, GameMessageKind::Create);
    SendMessage(MessageDestination::AllPeers, m, true, critical);
  } else if (object->uFlags & GameObjectFlags::CreateToOwner) {
    CSessionService* sm = GetSessionManager();
    CGameObject* owner = FindObject(object->iOwnerId);
    if (!sm || !owner || !sm->IsPlayerObject(*owner)) return;
    int32_t key = sm->GetPlayerConnectionKey(*owner);
    // Key 0 would reach every connection instead of the owner alone.
    if (key == MessageDestination::Unset || key == MessageDestination::Self || key == 0) return;
    GameMessage* m = object->MakeStateMessage(true);
    if (!m) return;
    SetMessageKind(m, GameMessageKind::Create);
    pTransport->Send(key, m, true, critical);
  }
}

void CGameWorld::AnnounceDestruction(CGameObject* object) {
  // Only the header is sent, as the receiver needs no more than target and kind to mark its own
  // object for deletion.
  GameMessage* m = AllocMessage(GameMessageLayout::kMinSize);
  if (!m) return;
  SetMessageSize(m, static_cast<uint16_t>(GameMessageLayout::kMinSize));
  SetMessageTarget(m, object->iObjectId);
  SetMessageKind(m, GameMessageKind::Destroy);
  SendMessage(MessageDestination::AllPeers, m, true, true);
  DebugPrintf("GameWorld: Destroy Message Sent for Object ID=%d, %s\n", object->iObjectId, object->GetName());
}
