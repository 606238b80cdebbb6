// Pumping the window messages on the main thread, and the two flags that closing sets.
#pragma once
#include <cstdint>

extern uint8_t g_Running;  // the main loop runs while set
extern bool g_Quit;        // WM_QUIT was seen

// Translates and dispatches every waiting message; WM_QUIT clears g_Running, sets g_Quit and
// stops. Does nothing on any thread but the main one.
void ProcessMessages();
