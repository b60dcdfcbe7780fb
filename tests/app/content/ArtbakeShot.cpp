// The interface-picture baker's drawing of one shot, built into this test
// as artbake has it.
#include "tools/artbake/ArtShot.cpp"
