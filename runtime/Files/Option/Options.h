// The runtime's game-wide settings. They come from three places, read in this order during
// start-up: the command line, "options.ini" beside the data file (before the window exists) and
// the data file's options chunk OPTN (in the chunk pass), so a constant of the data file replaces
// what the first two set. The defaults live here, in one place.
//
// Settings kept elsewhere: the sleep margin is g_SleepMargin (runtime/Platform/Timing.h) and array
// copy-on-write is g_ArrayCopyOnWrite (runtime/Files/Code/Array.h).
#pragma once
#include <cstdint>

struct WadChunk;

struct OptionSettings {
  // Read by the window, audio, frame, error, file-sandbox and collision code.
  bool ShowCursor = true;
  bool AudioGroupsEnabled = false;
  bool AltEnterFullscreen = true;
  bool FreezeWhenInactive = false;
  bool ErrorsEndGame = false;
  bool SandboxOff = false;
  bool IntegerCollisionPositions = false;
  uint32_t WindowColour = 0xFF000000;  // alpha 255 over 0xBBGGRR
  uint32_t DrawColour = 0xFFFFFFFF;
  int32_t VersionMajor = 0;
  int32_t VersionMinor = 0;

  // The game constants other than "@@SleepMargin" and "@@DrawColour": parallel lists of own
  // copies (a value may be null).
  int32_t constantCount = 0;
  char** constantNames = nullptr;
  char** constantValues = nullptr;

  // Values of the options chunk that are stored and not read elsewhere.
  bool startFullscreen = false;  // cleared by "-inawindow"
  uint64_t storedFlags = 0;      // the option flag bits, new-layout numbering
  uint32_t stored10 = 100;
  uint32_t storedColour14 = 0xFFFFFF;
  uint32_t stored24 = 0;
  uint32_t stored28 = 0;
  uint32_t fileOffset34 = 0;
  bool flag38 = true;
  bool oldLayout = false;

  // From "options.ini" (section "DEFAULT"): orientation locks read by os_lock_orientation.
  bool orientLandscape = false;
  bool orientLandscapeFlipped = false;
  bool orientPortrait = false;
  bool orientPortraitFlipped = false;

  // Vertex-buffer method and alternate vertical sync ("options.ini" section "Windows"); the
  // command line ("-multivb", "-novb", "-manualvsync") sets them first and fixes them.
  bool vertexBufferFirst = true;
  bool vertexBufferSecond = false;
  bool vertexBufferFixed = false;
  bool alternateSync = false;
  bool alternateSyncFixed = false;
  // "-sleepmargin" was given, so "options.ini" does not change the margin.
  bool sleepMarginFixed = false;
  // "-codewatchdog" was given, so "options.ini" does not change the watchdog's seconds.
  bool codeWatchdogFixed = false;
};
extern OptionSettings g_Options;

// Sets the options to their defaults before the first chunk. The audio-group, sandbox, collision
// and copy-on-write switches, the window and draw colours, the sleep margin and the version
// numbers keep their values.
void Options_Reset();
// The OPTN reader; false for a new-layout chunk whose version is not 2 (ignored) and for a chunk
// whose data is bad (reported).
bool Options_ReadChunk(const WadChunk& chunk);
// Frees the constant lists.
void Options_FreeConstants();

// What the options reader needs of an INI file: the value of a key (null when missing) and the
// names of the sections.
struct OptionsIni {
  virtual ~OptionsIni() = default;
  virtual const char* Read(const char* section, const char* key) const = 0;
  virtual int32_t SectionCount() const = 0;
  virtual const char* SectionName(int32_t index) const = 0;
};

// The pre-graphics library calls and the "Windows" keys; nothing for a null file.
void Options_ReadPreGraphics(const OptionsIni* ini);
// Options_ReadPreGraphics, then the "DEFAULT" keys.
void Options_ReadRunnerIni(const OptionsIni* ini);
// True when the text can name a pre-graphics library: a plain file name, looked up only in the
// program's own folder.
bool Options_IsPlainFileName(const char* name);

// The path of "options.ini" beside the data file (kept by the loader; a memory-manager block).
extern char* g_OptionsIniPath;

// Opens and parses an INI file; null when it cannot be read. Close with delete.
OptionsIni* Options_OpenIniFile(const char* path);
