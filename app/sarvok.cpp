// The program's entry: everything else starts in the application shell.
#include "core/App.h"

int main(int argc, char** argv) { return RunApplication(argc, argv); }
