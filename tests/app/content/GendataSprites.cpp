// The generator's Sprites module, built into this test (one source a file, as
// in the tool).
#include "tools/gendata/Sprites.cpp"
