// The layout tool's painter of panels and fitted pictures, built into this
// test as spritepack has it.
#include "tools/spritepack/PanelArt.cpp"
