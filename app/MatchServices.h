/*
 * Declares the start-up call that installs the match logic.
 */
#pragma once
void InstallMatchServices();
