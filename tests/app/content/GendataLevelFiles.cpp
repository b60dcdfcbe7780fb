// The generator's LevelFiles module, built into this test so that it checks the
// data the generator makes (one source a file, as in the tool).
#include "tools/gendata/LevelFiles.cpp"
