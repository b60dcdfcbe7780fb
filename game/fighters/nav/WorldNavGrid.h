#pragma once
// The one navigation grid of the running level. The level loader builds it
// when the level folder holds a "navpath.bin" (whose contents are not read)
// and hands it over here, replacing the previous level's grid; the fighters'
// control AIs and the grid-cell refresh of every fighter take it from here.
#include <memory>
#include <string>
#include <string_view>

class CGameWorld;
class CNavGrid;

// Null while no level has a grid.
CNavGrid* GetWorldNavGrid();
// Deletes the grid held before.
void SetWorldNavGrid(std::unique_ptr<CNavGrid> grid);
void ClearWorldNavGrid();

// The level load's step: when levelFolder (ending in a separator) holds
// "navpath.bin", a grid laid out from the world's static meshes is built
// and becomes the world's grid (true); otherwise the world's grid is
// cleared (false).
bool BuildNavGridForLevel(CGameWorld* world, std::string_view levelFolder);

// The level load's step for the route library: the folder's "scriptlib.bin"
// into the program's script library (left cleared when it fails).
bool LoadScriptLibraryForLevel(std::string_view levelFolder);

// Writes the marker file that makes a level build its grid (empty: the
// grid is laid out from the level's own markers). False (logged) when it
// cannot be written.
bool WriteNavPathFile(std::string_view fileName);
