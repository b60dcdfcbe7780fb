#pragma once
// Makes the world's transport for its network mode; the program's
// composition hands CreateNetTransport to the world
// (WorldServices::pfnCreateTransport).
class CNetTransport;
class CSenderAuthority;

// 2: a CNetServer, 4: a CNetClient, both with the current TransportConfig;
// null for any other mode.
CNetTransport* CreateNetTransport(int mode);

// The authority servers made from now on check their peers' messages
// against (the session layer registers it); null accepts only joins and
// text lines from peers.
void SetSenderAuthority(const CSenderAuthority* authority);
const CSenderAuthority* GetSenderAuthority();
