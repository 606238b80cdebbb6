// What the options readers hand to subsystems that are built later: the window colour, the error
// dialog's setting, debug mode, the interpreter's script-call trace and the pre-graphics library
// call. The defaults in OptionsHooks.cpp stand in until those subsystems exist; tests install
// their own entries.
#pragma once
#include <cstdint>

struct OptionsHooks {
  // window_set_colour's operation (colour with alpha 255).
  void (*setWindowColour)(uint32_t colour);
  // The error dialog shows runtime errors again (the options reset undoes "-noerrors").
  void (*showErrorsInDialog)();
  // Debug mode on, as "-debug" does.
  void (*enableDebugMode)();
  // The interpreter's script-call trace on or off.
  void (*setScriptTrace)(bool on);
  // Seconds interpreted code may run without finishing (0: no limit).
  void (*setCodeWatchdog)(int32_t seconds);
  // Loads the plain-named library from the program's own folder and calls its
  // "PreGraphicsInitialisation" with the text argument.
  void (*runPreGraphicsInit)(const char* fileName, const char* argument);
};

extern OptionsHooks g_OptionsHooks;
OptionsHooks OptionsHooks_Defaults();
