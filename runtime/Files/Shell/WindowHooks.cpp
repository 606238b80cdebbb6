/*
 * Defines the single shared instances of the window settings and hooks.
 */
#include "runtime/Files/Shell/WindowHooks.h"

WindowSettings g_WindowSettings;
WindowHooks g_WindowHooks;
