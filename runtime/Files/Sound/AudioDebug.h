// The sound system's notes on the debug console, when there is one. A macro, so the compiler
// checks each format against its arguments as printf's (a template forwarding them checks none).
#pragma once
#include "runtime/Platform/Console.h"

#define AUDIO_DEBUG(...)                                     \
  do {                                                       \
    if (g_DebugConsole) g_DebugConsole->Output(__VA_ARGS__); \
  } while (0)
