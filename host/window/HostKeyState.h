// The keyboard state as the key events read so far left it (what a message procedure may ask while
// it handles a message), the Num Lock toggle, and the keyboard focus. The generic Shift, Control
// and Alt codes (16, 17, 18) are down while either side is; the side codes 160..165 follow their
// own key. Everything here runs on the video thread.
#pragma once

namespace host {

struct Window;

// Whether a virtual key is down: keys 8..255 from the key events, and the mouse buttons 1 (left),
// 2 (right), 4 (middle), 5 and 6 (the extra buttons) from the button events.
bool KeyIsDown(int virtualKey);
// The Num Lock toggle, and setting it within this program (no other program sees it).
bool NumLockIsOn();
void SetNumLock(bool on);
// True while the window has the keyboard focus.
bool WindowHasKeyboardFocus(const Window* window);

// --- For the event translation in host/window only --------------------------------------------

// Notes a key going down or up: its SDL scancode and the virtual key it was given.
void NoteKeyEvent(int scancode, int virtualKey, bool down);
// Forgets every held key (the video system closes).
void ResetKeyState();

}  // namespace host
