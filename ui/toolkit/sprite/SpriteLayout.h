#pragma once
// Our text description of a sprite-set file, from which the content tool
// builds the screens' .bin files. One statement a line; '#' starts a
// comment; words are separated by blanks, values follow '='.
//
//   sprite NAME                       a new sprite (names up to 63 chars)
//   frame [duration=MS] [bounds=auto|none|L,T,R,B] [hit=pixels|bounds]
//   image SOURCE [at=X,Y] [source=L,T,R,B] [pack]
//
// where SOURCE is one of
//   tga=PATH [key=RRGGBB]             a 24 or 32-bit Targa picture (its path
//                                     relative to the description's folder)
//   fill=WxH color=AARRGGBB           a plain rectangle
//   frame=WxH color=AARRGGBB          a one-pixel outline, clear inside
//
// A frame's bounds default to the union of its images' placements; its
// duration to 100 ms. Images belong to the last frame, frames to the last
// sprite.
#include <string>
#include <vector>

#include "ui/toolkit/sprite/SpriteSetWriter.h"

struct SpriteLayoutResult {
  std::vector<SpriteDesc> vSprites;
  std::string sError;  // "line N: ..." when parsing failed
};

// baseFolder: where relative picture paths start ("" for the working
// directory).
bool ParseSpriteLayout(const std::string& text, const std::string& baseFolder, SpriteLayoutResult& out);
