/*
 * Defines the three hook tables, whose entries all start as null.
 */
#include "runtime/Files/IO/InputSeams.h"

InputEventDispatch g_InputEventDispatch;
InputHooks g_InputHooks;
VirtualKeyHooks g_VirtualKeyHooks;
