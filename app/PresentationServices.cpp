/*
 * Passes the start-up call on to the fighters' presentation installer.
 */
#include "app/PresentationServices.h"

#include "game/fighters/render/SarvokPresentation.h"

void InstallPresentationServices() { InstallSarvokPresentation(); }
