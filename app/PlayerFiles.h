#pragma once
// Where the player's own files live: the saved teams and the settings go to
// the user's data folder ($XDG_DATA_HOME/sarvok, by default
// ~/.local/share/sarvok) under their usual names, so that cleaning or
// replacing the game folder loses no season. Files of an older install in
// the game folder (settings.dat, data/teams.dat) are moved there on the
// first start; one the user folder already has is kept, and the game
// folder's is left where it is, with a log line.
#include <string>

struct PlayerFilePaths {
  std::string sSettings;  // settings.dat
  std::string sTeams;     // teams.dat
};

// The user folder, "<data home>/sarvok".
std::string GetPlayerFilesFolder();
// Headless runs (the challenge runner, matchsim) leave the game folder's
// files where they are: a run must not carry a player's saves away.
void SetGameFolderFilesLeft(bool left);
// Makes the user folder, moves the game folder's files into it where it
// has none, and gives the paths to use. When the folder cannot be made the
// game folder's own paths are given (and logged), so the game still saves.
PlayerFilePaths PreparePlayerFiles();
