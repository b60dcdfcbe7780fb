#pragma once
// The application shell's entry point, called by main.
int RunApplication(int argc, char** argv);
