#pragma once
// Pictures that spritepack draws itself for a layout, so that screens need
// no painted art: lines of text and vertical gradients.
//
//   image text="Line one\nLine two" size=PX color=AARRGGBB [bg=AARRGGBB]
//         [bold] [width=W] [height=H] [align=left|center] [border=AARRGGBB]
//         [at=X,Y]
//   image gradient=WxH top=AARRGGBB bottom=AARRGGBB [at=X,Y]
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

struct GeneratedLayout {
  std::string sText;  // the layout with each generated image as a placeholder
  // Encoded images by the number of their image statement in the layout.
  std::map<size_t, std::vector<uint8_t>> images;
  std::string sError;
};

// False (with sError naming the line) when a generated image is malformed.
bool ExpandGeneratedImages(const std::string& layout, GeneratedLayout& out);
