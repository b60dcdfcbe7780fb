#pragma once
// The 16-bit format of the back buffer as last seen: 15 (5:5:5) or 16
// (5:6:5), initially 15. Every UI layer's draw and the device set-up record
// it; sprite sets and fonts convert what they draw to it.
int GetUIPixelFormat();
void SetUIPixelFormat(int format);
