#pragma once
// Fixed texts of the sound device's result codes, for log lines.
#include "platform/sound/SoundTypes.h"

const char* GetSoundErrorText(plat::SoundResult code);
