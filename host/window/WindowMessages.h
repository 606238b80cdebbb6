// The window messages that the host turns system events into, and how each packs its two
// parameters. The runtime's message procedure handles them; nothing here depends on SDL.
//
// Packing (all positions are client coordinates, each a signed 16-bit value):
//   WM_SIZE          wparam: 0 restored, 1 minimised, 2 enlarged to the screen; lparam: w | h << 16
//   WM_ACTIVATE      wparam: 0 inactive, 1 active; lparam: 0 (the other window is never ours)
//   WM_ACTIVATEAPP   wparam: 0 or 1
//   WM_NCACTIVATE    wparam: 0 or 1
//   WM_KEYDOWN/UP, WM_SYSKEYDOWN/UP  wparam: virtual-key code; lparam: repeat count (bits 0-15),
//                    scan code (16-23), extended key (24), Alt held (29), previous state (30),
//                    released (31)
//   WM_CHAR          wparam: one UTF-16 code unit
//   WM_SYSCOMMAND    wparam: command (SC_KEYMENU); lparam: the key of a keyboard menu command
//   WM_MOUSEMOVE, button messages  wparam: held buttons (MK_*); lparam: x | y << 16;
//                    WM_XBUTTON*: high word of wparam is 1 for the first extra button, 2 for the
//                    second
//   WM_MOUSEWHEEL    wparam: held buttons in the low word, signed delta (120 a step) in the high
//                    word; lparam: x | y << 16
//   WM_SETCURSOR     lparam low word: hit-test code (HTCLIENT inside the client area)
//   WM_GETMINMAXINFO lparam: pointer to a host::MinMaxInfo that the procedure may fill
//   WM_POINTER*      wparam low word: pointer id; lparam: x | y << 16
#pragma once
#include <cstdint>

namespace host {

constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr uint32_t WM_NCACTIVATE = 0x0086;
constexpr uint32_t WM_NCLBUTTONUP = 0x00A2;
constexpr uint32_t WM_NCRBUTTONUP = 0x00A5;
constexpr uint32_t WM_NCMBUTTONUP = 0x00A8;
constexpr uint32_t WM_NCXBUTTONUP = 0x00AC;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_XBUTTONDOWN = 0x020B;
constexpr uint32_t WM_XBUTTONUP = 0x020C;
constexpr uint32_t WM_SIZING = 0x0214;
constexpr uint32_t WM_DEVICECHANGE = 0x0219;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr uint32_t WM_POINTERUPDATE = 0x0245;
constexpr uint32_t WM_POINTERDOWN = 0x0246;
constexpr uint32_t WM_POINTERUP = 0x0247;
constexpr uint32_t WM_IME_NOTIFY = 0x0282;

constexpr uint64_t SC_KEYMENU = 0xF100;
constexpr int64_t HTCLIENT = 1;
constexpr uint64_t IMN_OPENCANDIDATE = 5;

// Held-button bits of mouse messages.
constexpr uint64_t MK_LBUTTON = 0x01;
constexpr uint64_t MK_RBUTTON = 0x02;
constexpr uint64_t MK_SHIFT = 0x04;
constexpr uint64_t MK_CONTROL = 0x08;
constexpr uint64_t MK_MBUTTON = 0x10;
constexpr uint64_t MK_XBUTTON1 = 0x20;
constexpr uint64_t MK_XBUTTON2 = 0x40;

constexpr int kWheelDelta = 120;

// Tracking limits of a window's client size; 0 means no limit.
struct MinMaxInfo {
  int minTrackWidth = 0;
  int minTrackHeight = 0;
  int maxTrackWidth = 0;
  int maxTrackHeight = 0;
};

inline int64_t PackPoint(int x, int y) {
  return static_cast<int64_t>((static_cast<uint32_t>(x) & 0xFFFF) |
                              ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}
inline int PointX(int64_t lparam) { return static_cast<int16_t>(lparam & 0xFFFF); }
inline int PointY(int64_t lparam) { return static_cast<int16_t>((lparam >> 16) & 0xFFFF); }
inline int WordLow(uint64_t value) { return static_cast<int>(value & 0xFFFF); }
inline int WordHighSigned(uint64_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }

}  // namespace host
