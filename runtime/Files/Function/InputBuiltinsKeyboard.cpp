// The keyboard built-ins. Synthetic key presses are posted to the game window's own queue, so
// they come back through the window procedure like real keys and never reach another program.
#include "host/window/HostKeyState.h"
#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/InputBuiltinHandlers.h"
#include "runtime/Files/Function/InputBuiltins.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Shell/GameWindow.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MessagePump.h"

namespace {

// Keyboard queries take two paths: the check functions read the flags gathered in g_InputFrame,
// while the direct check asks the host for the key's state at the moment of the call. Synthetic
// presses change no flag here; they are posted as window messages and count once the message pump
// has delivered them. The clearing functions therefore pump first and clear afterwards.
constexpr int32_t VK_NUMLOCK = 144;
constexpr int32_t kFirstDirectKey = 8;
constexpr int32_t kLastDirectKey = 254;
// Bits 30 and 31 of a key message's parameter say that the key was down before and is now being
// released. The shifts are done in 64 bits, so bit 31 does not land on a sign bit.
constexpr int64_t kKeyUpBits = (int64_t{1} << 30) | (int64_t{1} << 31);

bool AnyFlag(const uint8_t* flags) {
  for (int32_t k = 0; k < IO_KEY_COUNT; ++k) {
    if (flags[k]) return true;
  }
  return false;
}

// Key 0: no key has the flag; key 1: some key has it; 2..255: the key's flag; else 0.
bool CheckKey(const uint8_t* flags, int32_t key) {
  // The two special codes must be handled before the array is indexed, since 0 and 1 are questions
  // about the whole keyboard.
  if (key == VK_NOKEY) return !AnyFlag(flags);
  if (key == VK_ANYKEY) return AnyFlag(flags);
  return IO_IsKey(key) && flags[key];
}

void PostKey(int32_t code, bool down) {
  if (!IO_IsKey(code)) return;
  // The conditional binds looser than the bitwise or: a press sends 1, the repeat count, and a
  // release sends 1 with both key-up bits, 0xC0000001.
  host::PostWindowMessage(g_GameWindow.handle, down ? host::WM_KEYDOWN : host::WM_KEYUP,
                          uint64_t(code), down ? 1 : 1 | kKeyUpBits);
}

}  // namespace

bool KVC_KeyboardCheck(int32_t key) { return CheckKey(g_InputFrame.keyHeld, key); }

KV_INPUT_BUILTIN(F_KeyboardCheck) {
  RValue_FromReal(result, KVC_KeyboardCheck(KVGI32(args, 0)) ? 1 : 0);
}

KV_INPUT_BUILTIN(F_KeyboardCheckPressed) {
  RValue_FromReal(result, CheckKey(g_InputFrame.keyPressed, KVGI32(args, 0)) ? 1 : 0);
}

KV_INPUT_BUILTIN(F_KeyboardCheckReleased) {
  RValue_FromReal(result, CheckKey(g_InputFrame.keyReleased, KVGI32(args, 0)) ? 1 : 0);
}

KV_INPUT_BUILTIN(F_KeyboardCheckDirect) {
  const int32_t key = KVGI32(args, 0);
  bool down = false;
  if (key == VK_ANYKEY) {
    // The scan starts at 8 because the Windows codes below it include the mouse buttons, which
    // must not count as a key. It stops at the first key found down.
    for (int32_t k = kFirstDirectKey; k <= kLastDirectKey && !down; ++k) down = host::KeyIsDown(k);
  } else if (key != VK_NOKEY) {
    down = host::KeyIsDown(key);
  }
  RValue_FromReal(result, down ? 1 : 0);
}

KV_INPUT_BUILTIN(F_KeyboardGetNumlock) {
  // While the Num Lock key itself is held the answer is 0, even if the lock is on.
  RValue_FromReal(result, host::NumLockIsOn() && !host::KeyIsDown(VK_NUMLOCK) ? 1 : 0);
}

KV_INPUT_BUILTIN(F_KeyboardSetNumlock) {
  const bool wanted = KVGB(args, 0);
  // Nothing is posted when the lock already has the wanted state, so the game sees no key press
  // without a change.
  if (wanted == host::NumLockIsOn()) return;
  host::SetNumLock(wanted);
  PostKey(VK_NUMLOCK, true);
  PostKey(VK_NUMLOCK, false);
}

KV_INPUT_BUILTIN(F_KeyboardKeyPress) { PostKey(KVGI32(args, 0), true); }

KV_INPUT_BUILTIN(F_KeyboardKeyRelease) { PostKey(KVGI32(args, 0), false); }

KV_INPUT_BUILTIN(F_KeyboardSetMap) { IO_SetKeyMap(KVGI32(args, 0), KVGI32(args, 1)); }

KV_INPUT_BUILTIN(F_KeyboardGetMap) { RValue_FromInt32(result, IO_GetKeyMap(KVGI32(args, 0))); }

KV_INPUT_BUILTIN(F_KeyboardUnsetMap) { IO_ResetKeyMap(); }

KV_INPUT_BUILTIN(F_KeyboardClear) {
  const int32_t key = KVGI32(args, 0);
  // Queued key messages are delivered before the clear; otherwise a press still waiting in the
  // queue would set the key again afterwards.
  ProcessMessages();
  IO_ClearKey(key);
}

KV_INPUT_BUILTIN(F_IoClear) {
  ProcessMessages();
  IO_Clear();
}

// show_error(text, abort): a runtime error with that text; abort makes it fatal when nothing
// catches it.
KV_INPUT_BUILTIN(F_ShowError) { Error_Handle(KVGS(args, 0), KVGB(args, 1), false); }

KV_INPUT_BUILTIN(F_ShowInfo) {
  if (g_DebugConsole) g_DebugConsole->Output("show_info(str) not supported\n");
  // The input state is cleared even though no dialog is shown.
  IO_Clear();
}

KV_INPUT_BUILTIN(F_LoadInfo) {
  if (g_DebugConsole) g_DebugConsole->Output("load_info(str) not supported\n");
  RValue_FromReal(result, 0);
}

// The result is left untouched; several script names share this one handler.
KV_INPUT_BUILTIN(F_InputNoEffect) {}
