#pragma once
// Where the tooltip goes: a box of 10-pixel tiles between two 7-pixel
// ends around the text, centred over the cursor, kept on screen.
struct TooltipLayout {
  int iX = 0, iY = 0;
  int iTiles = 0;
  int iBoxWidth = 0;
  int iTextLeft = 0, iTextTop = 0, iTextRight = 0, iTextBottom = 0;
};

TooltipLayout LayoutTooltip(int textWidth, int mouseX, int mouseY, int screenWidth);
