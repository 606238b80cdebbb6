// The handlers of the input built-ins, shared by their registration tables
// (InputBuiltinsRegister.cpp).
#pragma once
#include "runtime/Files/Code/CodeFunctionTypes.h"

// Gives the input built-ins one common signature, so that handlers defined in several source files
// can be named in a registration table elsewhere. The same macro heads both the prototype here and
// the definition, which keeps the two in step when the signature changes. The two object
// parameters have no name, so a handler body cannot use them; the others are marked as possibly
// unused because many handlers ignore some of them.
#define KV_INPUT_BUILTIN(name)                                                               \
  void name([[maybe_unused]] RValue* result, KVObjectBase*, KVObjectBase*,                   \
            [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* args)

// Keyboard (InputBuiltinsKeyboard.cpp).
KV_INPUT_BUILTIN(F_KeyboardGetNumlock);
KV_INPUT_BUILTIN(F_KeyboardSetNumlock);
KV_INPUT_BUILTIN(F_KeyboardKeyPress);
KV_INPUT_BUILTIN(F_KeyboardKeyRelease);
KV_INPUT_BUILTIN(F_KeyboardSetMap);
KV_INPUT_BUILTIN(F_KeyboardGetMap);
KV_INPUT_BUILTIN(F_KeyboardUnsetMap);
KV_INPUT_BUILTIN(F_KeyboardCheck);
KV_INPUT_BUILTIN(F_KeyboardCheckPressed);
KV_INPUT_BUILTIN(F_KeyboardCheckReleased);
KV_INPUT_BUILTIN(F_KeyboardCheckDirect);
KV_INPUT_BUILTIN(F_KeyboardClear);
KV_INPUT_BUILTIN(F_IoClear);
// The error and information dialogs sit with the keyboard handlers because they are defined in the
// same source file.
KV_INPUT_BUILTIN(F_ShowError);
KV_INPUT_BUILTIN(F_ShowInfo);
KV_INPUT_BUILTIN(F_LoadInfo);

// Mouse (InputBuiltinsMouse.cpp).
KV_INPUT_BUILTIN(F_MouseCheckButton);
KV_INPUT_BUILTIN(F_MouseCheckButtonPressed);
KV_INPUT_BUILTIN(F_MouseCheckButtonReleased);
KV_INPUT_BUILTIN(F_MouseWheelUp);
KV_INPUT_BUILTIN(F_MouseWheelDown);
KV_INPUT_BUILTIN(F_MouseClear);
KV_INPUT_BUILTIN(F_DeviceMouseDbclickEnable);
KV_INPUT_BUILTIN(F_DeviceMouseCheckButton);
KV_INPUT_BUILTIN(F_DeviceMouseCheckButtonPressed);
KV_INPUT_BUILTIN(F_DeviceMouseCheckButtonReleased);
KV_INPUT_BUILTIN(F_DeviceMouseX);
KV_INPUT_BUILTIN(F_DeviceMouseY);

// Virtual keys (VirtualKeyBuiltins.cpp).
KV_INPUT_BUILTIN(F_VirtualKeyAdd);
KV_INPUT_BUILTIN(F_VirtualKeyDelete);
KV_INPUT_BUILTIN(F_VirtualKeyShow);
KV_INPUT_BUILTIN(F_VirtualKeyHide);

// The functions that have no effect on this platform.
KV_INPUT_BUILTIN(F_InputNoEffect);
