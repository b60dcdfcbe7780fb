#pragma once
// The palette form the back buffer wants, as last seen: 16 (5:6:5) for a
// 5-6-5 surface, 15 (5:5:5) for a 5-5-5 one and for 24 and 32-bit surfaces,
// whose spans read palettes as 5-5-5; initially 15. Every UI layer's draw
// and the device set-up record it; sprite sets reload when it changes.
int GetUIPixelFormat();
void SetUIPixelFormat(int format);
