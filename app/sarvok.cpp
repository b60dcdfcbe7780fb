// The program's entry: everything starts in the application shell.
#include "app/App.h"

int main(int argc, char** argv) { return RunApplication(argc, argv); }
