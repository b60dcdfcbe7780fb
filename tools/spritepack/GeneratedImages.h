#pragma once
// Pictures that spritepack draws itself for a layout, so that screens need
// no painted art: lines of text, gradients, shaded panels, skulls, medals
// and the pictures baked from the meshes.
//
//   image text="Line one\nLine two" size=PX color=AARRGGBB [bg=AARRGGBB|panel]
//         [bold] [width=W] [height=H] [align=left|center] [border=AARRGGBB]
//         [at=X,Y]
//   image gradient=WxH top=AARRGGBB bottom=AARRGGBB [grain] [at=X,Y]
//   image panel=WxH color=AARRGGBB [edge=AARRGGBB] [sunken|flat] [at=X,Y]
//   image skull=WxH [color=AARRGGBB] [at=X,Y]
//   image medal=WxH [color=AARRGGBB] [at=X,Y]
//   image art=NAME fit=WxH [grey] [alt="text" size=PX color=AARRGGBB bold]
//         [at=X,Y]
//
// Any of them with the word beneath is painted for the pictures after it
// in its frame to draw over (text with bg=panel, art) and is not a picture
// of the frame itself.
//
// Panels, grain, skulls and medals are the look of panelart (PanelArt.h). Text
// with bg=panel is blended onto what its frame has painted under it so
// far; so is a baked picture: NAME.tga of the art folder (made by
// artbake), fitted into its box. Without that picture its alt text
// stands there instead.
//
// Text without bg is the text colour with the glyphs' coverage as alpha, so
// its edges blend into what it is drawn over; with bg it is blended onto
// that colour (opaque). A text
// picture is as large as its lines or the given size, lines centred
// vertically; a border is a one-pixel outline round the whole picture.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/toolkit/sprite/SpriteSetWriter.h"

// One picture a frame shows, in its sprite's own coordinates (corners
// inclusive): what checks of a screen's arrangement read.
struct LayoutPicture {
  enum class Kind {
    kText,     // one line of a label: the box of its glyphs
    kPanel,    // a panel, a backdrop, an outline or an opaque fill: a frame
               // that texts sit inside or keep clear of
    kPicture,  // a baked picture (or the text standing in for it), a skull,
               // a medal
  };
  Kind eKind = Kind::kPanel;
  ImageRect rBox;
  std::string sText;  // the line, for a text
  bool bRim = false;     // a frame with a rim (an edge colour, an outline)
  bool bOpaque = false;  // hides what lies under it
};

struct GeneratedLayout {
  std::string sText;  // the layout with each generated image as a placeholder
  // Encoded images by the number of their image statement in the layout.
  std::map<size_t, std::vector<uint8_t>> images;
  // What each frame shows (the pictures beneath included), by sprite name
  // as the layout spells it; a name given twice (in any case) keeps its
  // first sprite, as the sprite set finds it. Pictures read from files are
  // left out.
  std::map<std::string, std::vector<std::vector<LayoutPicture>>> pictures;
  std::string sError;
};

// False (with sError naming the line) when a generated image is malformed.
// artFolder: where the baked pictures are ("" for none).
bool ExpandGeneratedImages(const std::string& layout, GeneratedLayout& out, const std::string& artFolder = "");

// Puts each generated picture in place of its placeholder in the sprites
// parsed from out.sText: the placeholders stand in statement order.
void PlaceGeneratedImages(const GeneratedLayout& generated, std::vector<SpriteDesc>& sprites);
