// What the loader needs from subsystems that are built later: program entry and its command
// line, the save area's path rules, dialogs and the graphics device. Each body in
// DataFileSeams.cpp is the smallest stand-in; the owning subsystem replaces it (or points it at
// its own routine).
#pragma once
#include <cstdint>

// The data file's path (UTF-8), set by program entry from the probe beside the executable or from
// "-game"; a memory-manager block.
extern char* DataFileName;

// The command-line options the loader reads.
struct WadLaunchSettings {
  bool inAWindow = false;  // "-inawindow": the fullscreen bits are cleared
  bool headless = false;   // "-headless": no open-file dialog when no data file is named
};
extern WadLaunchSettings g_WadLaunchSettings;

// The executable's full path (program entry's cached path).
const char* WadSeam_ExecutablePath();
// Records the program directory (the folder of the data file) for the path rules.
void WadSeam_SetProgramDirectory(const char* dataFilePath);
// The path to read a bundle file from under the read rules, or null when it is not there.
// The result is a memory-manager block.
char* WadSeam_ResolveReadPath(const char* name);
// The path of the file in the save area under the write rules, or null. A memory-manager block.
char* WadSeam_ResolveWritePath(const char* name);
// The open-file dialog ("All Files (*.*)", "*.*"): the chosen path as a memory-manager block, or
// null when nothing was chosen.
char* WadSeam_AskForDataFile();
// A topmost message box with the text.
void WadSeam_MessageBox(const char* text);
// Registers the chunk readers of the subsystems that read their own chunks (texture groups,
// embedded images, rooms); graphics start-up does it before the chunk pass.
void WadSeam_InstallChunkReaders();
// Starts the graphics device on the game window; false when it fails.
bool WadSeam_StartGraphics(int32_t width, int32_t height, uint32_t flags);
// Creates the textures of the backgrounds and of the sprites.
void WadSeam_CreateAssetTextures();
