// The folders that the file sandbox's path rules work with: the save area (where writes go), the
// bundle (the data file's folder, where reads go) and the working directory (the folder part of
// the data file's path as start-up gave it).
//
// Invariant: every folder these routines answer is absolute, has its symbolic links resolved and
// ends in "/" (or is empty: not known), so the rules compare real locations and a prefix test can
// only match at a separator.
#pragma once

// The save-area folder name used until the data file's header names the game's own
// (GetSavePrePend answers empty until then).
extern const char* g_SaveAreaDefaultName;

// The save area: GetSavePrePend, else $XDG_DATA_HOME/<g_SaveAreaDefaultName>/; empty when no user
// data folder is known. Follows a change of GetSavePrePend (the header read, a restart). The first
// answer of each folder opens it: the temporaries left there by interrupted saves of runs that
// have ended are removed (host::RemoveStaleTemporaries).
const char* LoadSave_SaveArea();
// The bundle: the data file's folder (GetBundleDirectory).
const char* LoadSave_BundleDirectory();
// The working directory: the folder of the data file's path, or empty when that path has no
// separator or start-up has not set it.
const char* LoadSave_WorkingDirectory();

// Start-up: fixes the working directory from the data file's path.
void LoadSave_SetWorkingDirectory(const char* dataFilePath);
// Puts another folder in place of the save area or the bundle (tests and tools); null goes back
// to the default.
void LoadSave_OverrideSaveArea(const char* folder);
void LoadSave_OverrideBundleDirectory(const char* folder);
