// The mouse and device-mouse built-ins.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/InputBuiltinHandlers.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Platform/MessagePump.h"

namespace {

using ButtonFlag = uint8_t (*)(int32_t button, int32_t device);

// Buttons are numbered from 1, so the loop includes IO_BUTTON_COUNT itself.
bool AnyButton(ButtonFlag flag, int32_t device) {
  for (int32_t b = 1; b <= IO_BUTTON_COUNT; ++b) {
    if (flag(b, device)) return true;
  }
  return false;
}

// Button 0: no button has the flag; -1: some button has it; 1..5: that button's flag; else 0.
// A device outside 0..9 has no button down.
bool CheckButton(ButtonFlag flag, int32_t button, int32_t device) {
  // A device with no buttons down answers true here, and so does one out of range: button 0 on
  // device 12 gives true, as each of its flags reads 0.
  if (button == MB_NONE) return !AnyButton(flag, device);
  if (button == MB_ANY) return AnyButton(flag, device);
  // The button and device go on unchecked, so a function passed as `flag` has to answer 0 for
  // numbers outside its range.
  return flag(button, device) != 0;
}

bool g_DoubleClickEnabled = false;  // kept; double clicks have no meaning here

}  // namespace

// The plain mouse functions are the device functions fixed to device 0; the three differ only in
// the flag function they pass.
KV_INPUT_BUILTIN(F_MouseCheckButton) {
  RValue_FromReal(result, CheckButton(IO_MouseButtonDown, KVGI32(args, 0), 0) ? 1 : 0);
}

KV_INPUT_BUILTIN(F_MouseCheckButtonPressed) {
  RValue_FromReal(result, CheckButton(IO_MouseButtonPressed, KVGI32(args, 0), 0) ? 1 : 0);
}

KV_INPUT_BUILTIN(F_MouseCheckButtonReleased) {
  RValue_FromReal(result, CheckButton(IO_MouseButtonReleased, KVGI32(args, 0), 0) ? 1 : 0);
}

KV_INPUT_BUILTIN(F_DeviceMouseCheckButton) {
  // The device comes first in the script call and the button second, the reverse of CheckButton's
  // parameters.
  const int32_t device = KVGI32(args, 0);
  RValue_FromReal(result, CheckButton(IO_MouseButtonDown, KVGI32(args, 1), device) ? 1 : 0);
}

KV_INPUT_BUILTIN(F_DeviceMouseCheckButtonPressed) {
  const int32_t device = KVGI32(args, 0);
  RValue_FromReal(result, CheckButton(IO_MouseButtonPressed, KVGI32(args, 1), device) ? 1 : 0);
}

KV_INPUT_BUILTIN(F_DeviceMouseCheckButtonReleased) {
  const int32_t device = KVGI32(args, 0);
  RValue_FromReal(result, CheckButton(IO_MouseButtonReleased, KVGI32(args, 1), device) ? 1 : 0);
}

KV_INPUT_BUILTIN(F_MouseWheelUp) { RValue_FromInt32(result, IO_WheelUp(0)); }

KV_INPUT_BUILTIN(F_MouseWheelDown) { RValue_FromInt32(result, IO_WheelDown(0)); }

KV_INPUT_BUILTIN(F_MouseClear) {
  const int32_t button = KVGI32(args, 0);
  // Pending messages are handled first, so a click already queued is cleared too instead of
  // showing up after the call.
  ProcessMessages();
  if (button == MB_ANY) {
    // The "any" code is no button number, so it is spread over the single buttons; just device 0
    // is cleared.
    for (int32_t b = 1; b <= IO_BUTTON_COUNT; ++b) IO_ClearMouseButton(b, 0);
  } else {
    IO_ClearMouseButton(button, 0);
  }
}

KV_INPUT_BUILTIN(F_DeviceMouseDbclickEnable) {
  // The argument is read only when the call passes one, as args may hold nothing at index 0
  // otherwise.
  if (argc > 0) g_DoubleClickEnabled = KVGB(args, 0);
}

KV_INPUT_BUILTIN(F_DeviceMouseX) { RValue_FromInt32(result, Window_ViewsMouseGetX(KVGI32(args, 0))); }

KV_INPUT_BUILTIN(F_DeviceMouseY) { RValue_FromInt32(result, Window_ViewsMouseGetY(KVGI32(args, 0))); }
