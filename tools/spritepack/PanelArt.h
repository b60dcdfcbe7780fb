#pragma once
// The interface's one look, painted by spritepack: panels and buttons of
// grained stone-and-leather with a light from the top left, textured
// backdrops, skulls, and the baked pictures of the meshes fitted into
// their boxes. Pixels are 0xAARRGGBB, row by row.
#include <cstdint>
#include <string>
#include <vector>

namespace panelart {

enum class Relief { kRaised, kSunken, kFlat };

// A w by h panel of base colour (its alpha kept): grain, a falling light,
// a bevel of the relief and, when edge has alpha, a one-pixel rim in it.
void PaintPanel(int w, int h, uint32_t base, uint32_t edge, Relief relief, std::vector<uint32_t>& px);

// The grain of the look laid over pixels already painted (a backdrop),
// with the corners darkened.
void AddBackdropGrain(int w, int h, std::vector<uint32_t>& px);

// A skull facing the viewer in colour (bone) on clear pixels.
void PaintSkull(int w, int h, uint32_t bone, std::vector<uint32_t>& px);

// A struck medal: a domed disc of colour with a raised rim and a star,
// lit from the top left, on clear pixels.
void PaintMedal(int w, int h, uint32_t metal, std::vector<uint32_t>& px);

// The 32-bit Targa picture at path, area-scaled to fit w by h (aspect kept,
// centred, clear around). grey: drained and darkened (an owned item).
// False when the file is missing or unreadable: the caller draws its
// stand-in.
bool LoadFittedArt(const std::string& path, int w, int h, bool grey, std::vector<uint32_t>& px);

// src (sw by sh) drawn over dst (dw by dh) at x, y by src's alpha.
void Compose(std::vector<uint32_t>& dst, int dw, int dh, const std::vector<uint32_t>& src, int sw, int sh, int x,
             int y);

}  // namespace panelart
