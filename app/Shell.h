#pragma once
// The application shell: single instance, working directory, main window,
// start-up in a fixed order, the main loop and the shutdown.
#include <cstdint>

#include "core/cmdline/CommandLine.h"
#include "platform/window/PlatformWindow.h"

class CSarvokWorld;
class CResourceCache;
class CRenderManager;

// Makes the executable's folder the working directory and records it as
// "InstallDirectory" in the registry store.
void RecordInstallDirectory();
// The window procedure over our own event records.
void WndProc(const plat::WindowEvent& event);
void OnActivateApp(bool active, bool minimized);
void PostKeyMessage(int virtualKey, int character);
void PostMouseMessage(const plat::WindowEvent& event);
// Builds every process-wide object; arguments: argv[1..] as one text.
void InitGame(void* window, void* instance, const char* arguments);
// The frame loop forgets the time spent so far (a screen that loaded long).
void ResetFrameClock();
// 1 to go on, 0 to end.
int FrameTick();
// Safe to call more than once.
void ShutdownGame();
void SetFrontEndDisplayMode();
void SetGameDisplayMode();

CSarvokWorld* GetShellWorld();
const CommandLineOptions& GetCommandLineOptions();
namespace plat {
class CSingleInstance;
}
// The lock whose raise requests the main loop answers (null for none).
void SetInstanceLock(plat::CSingleInstance* lock);
// The main loop until the program ends; returns the exit code.
int RunMainLoop();
