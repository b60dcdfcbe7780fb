// The layout tool's image generator, built into this test so that it builds
// the layouts as make-data.sh has them built.
#include "tools/spritepack/GeneratedImages.cpp"
