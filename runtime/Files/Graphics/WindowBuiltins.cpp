/*
 * Wraps window, mouse and clipboard operations as functions that are called by name with an
 * argument array. A wrapper converts its arguments with the KVG readers, calls one operation and
 * stores the answer, if it has one, in `result`. Two tables at the end bind names to wrappers: one
 * is handed to the caller as rows, the other is registered here. The wrappers keep no state of
 * their own; the two handle queries read the shared g_GameWindow and g_Display.
 */
#include "runtime/Files/Graphics/WindowBuiltins.h"

#include <cstddef>

#include "host/window/HostClipboard.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Shell/GameWindow.h"

namespace {

// Gives the wrappers one signature, so that they all fit the function column of the tables below.
// The two object pointers stay unnamed because no wrapper uses them; the other parameters may go
// unused, as in a getter without arguments.
#define KV_WINDOW_BUILTIN(name)                                              \
  void name([[maybe_unused]] RValue* result, KVObjectBase*, KVObjectBase*, \
            [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* args)

// Sizes the stack buffer in F_WindowGetVisibleRects: 64 groups of 8 numbers, 512 doubles.
constexpr int32_t kMaxDisplays = 64;

void ResultNumber(RValue* result, double value) { RValue_FromReal(result, value); }

// Like the other plain setters here, it leaves `result` untouched.
KV_WINDOW_BUILTIN(F_WindowSetFullscreen) { Window_SetFullscreen(KVGB(args, 0)); }
KV_WINDOW_BUILTIN(F_WindowGetFullscreen) { RValue_FromBool(result, Window_GetFullscreen()); }
KV_WINDOW_BUILTIN(F_WindowSetCaption) { Graphics_WindowSetCaption(KVGS(args, 0)); }
KV_WINDOW_BUILTIN(F_WindowGetCaption) { RValue_SetString(result, Window_GetCaption()); }
KV_WINDOW_BUILTIN(F_WindowSetCursor) { Window_SetCursor(KVGI32(args, 0)); }
KV_WINDOW_BUILTIN(F_WindowGetCursor) { ResultNumber(result, Window_GetCursor()); }
// Read as unsigned 32 bits, unlike the signed sizes and positions around it.
KV_WINDOW_BUILTIN(F_WindowSetColour) { Window_SetColour(KVGU32(args, 0)); }
KV_WINDOW_BUILTIN(F_WindowGetColour) { ResultNumber(result, Window_GetColour()); }
KV_WINDOW_BUILTIN(F_WindowSetMinWidth) { Window_SetMinWidth(KVGI32(args, 0)); }
KV_WINDOW_BUILTIN(F_WindowSetMaxWidth) { Window_SetMaxWidth(KVGI32(args, 0)); }
KV_WINDOW_BUILTIN(F_WindowSetMinHeight) { Window_SetMinHeight(KVGI32(args, 0)); }
KV_WINDOW_BUILTIN(F_WindowSetMaxHeight) { Window_SetMaxHeight(KVGI32(args, 0)); }
KV_WINDOW_BUILTIN(F_WindowSetPosition) { Window_SetPosition(KVGI32(args, 0), KVGI32(args, 1)); }
KV_WINDOW_BUILTIN(F_WindowSetSize) { Window_SetSize(KVGI32(args, 0), KVGI32(args, 1)); }
KV_WINDOW_BUILTIN(F_WindowSetRectangle) {
  Window_SetRectangle(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2), KVGI32(args, 3));
}
KV_WINDOW_BUILTIN(F_WindowCenter) { Window_Center(); }
KV_WINDOW_BUILTIN(F_WindowGetX) { ResultNumber(result, Window_GetX()); }
KV_WINDOW_BUILTIN(F_WindowGetY) { ResultNumber(result, Window_GetY()); }
// Width and height report the client area, without the window's frame.
KV_WINDOW_BUILTIN(F_WindowGetWidth) { ResultNumber(result, Window_GetClientWidth()); }
KV_WINDOW_BUILTIN(F_WindowGetHeight) { ResultNumber(result, Window_GetClientHeight()); }

// Returns one flat array of numbers, eight for each group reported: two groups give 16 elements,
// with the second group starting at element 8. A count of zero or less gives an empty array, not
// an undefined result.
KV_WINDOW_BUILTIN(F_WindowGetVisibleRects) {
  double numbers[kMaxDisplays * 8];
  int32_t count = Window_GetVisibleRects(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2),
                                         KVGI32(args, 3), numbers, kMaxDisplays);
  // The buffer holds kMaxDisplays groups, so a larger reported count must be cut before the copy:
  // 70 would otherwise make the loop read 560 numbers out of 512.
  if (count > kMaxDisplays) count = kMaxDisplays;
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  // The elements must exist before ElementAt is used on them in the loop below.
  if (count > 0) array->Grow(count * 8);
  for (int32_t i = 0; i < count * 8; ++i) RValue_FromReal(array->ElementAt(i), numbers[i]);
  // The array pointer and the kind together make the result an array, so both have to be set.
  result->arr = array;
  result->kind = KIND_ARRAY;
}

KV_WINDOW_BUILTIN(F_WindowMouseGetX) { ResultNumber(result, Window_MouseGetX()); }
KV_WINDOW_BUILTIN(F_WindowMouseGetY) { ResultNumber(result, Window_MouseGetY()); }
KV_WINDOW_BUILTIN(F_WindowMouseSet) { Window_MouseSet(KVGI32(args, 0), KVGI32(args, 1)); }
// Takes a view index, and answers 0 when that view's record cannot convert the point.
KV_WINDOW_BUILTIN(F_WindowViewMouseGetX) { ResultNumber(result, Window_ViewMouseGetX(KVGI32(args, 0))); }
KV_WINDOW_BUILTIN(F_WindowViewMouseGetY) { ResultNumber(result, Window_ViewMouseGetY(KVGI32(args, 0))); }
// The fixed 0 is the device index, so these two follow the first pointer device; the script passes
// no argument.
KV_WINDOW_BUILTIN(F_WindowViewsMouseGetX) { ResultNumber(result, Window_ViewsMouseGetX(0)); }
KV_WINDOW_BUILTIN(F_WindowViewsMouseGetY) { ResultNumber(result, Window_ViewsMouseGetY(0)); }
KV_WINDOW_BUILTIN(F_WindowGetVisible) { RValue_FromBool(result, Window_GetVisible()); }
// Stands behind names that are accepted but change nothing. It neither reads the arguments nor
// writes `result`, so rows with different argument counts can share it.
KV_WINDOW_BUILTIN(F_WindowNoEffect) {}
KV_WINDOW_BUILTIN(F_WindowHasFocus) { RValue_FromBool(result, Window_HasFocus()); }

// The handle is passed out as a raw pointer value, with ownership staying where it was; the device
// below is handled the same way.
KV_WINDOW_BUILTIN(F_WindowHandle) { RValue_FromPointer(result, g_GameWindow.handle); }
KV_WINDOW_BUILTIN(F_WindowDevice) { RValue_FromPointer(result, g_Display.device); }

KV_WINDOW_BUILTIN(F_ClipboardHasText) { RValue_FromBool(result, host::ClipboardHasText()); }

// A null text becomes an empty string, so the caller gets a string in either case.
KV_WINDOW_BUILTIN(F_ClipboardGetText) {
  char* text = host::GetClipboardText();
  RValue_SetString(result, text ? text : "");
  // Freed only after the result has been set from it; the text comes from the host and goes back
  // to the host's own release function.
  host::FreeClipboardText(text);
}

// Accepts strings only and does not convert a number to text. `result` is written on refusal, with
// 0, and left alone when the text is set.
KV_WINDOW_BUILTIN(F_ClipboardSetText) {
  // The argument count is tested first, so args[0] is not read when there is none. The mask drops
  // the bits of `kind` that are not part of the type before the comparison.
  if (argc < 1 || (args[0].kind & RVALUE_KIND_MASK) != KIND_STRING) {
    ResultNumber(result, 0);
    return;
  }
  host::SetClipboardText(KVGS(args, 0));
}

// A row holds the name, the wrapper and the number of arguments, which must cover the highest
// index the wrapper reads: four for the rectangle, which reads 0 to 3. Both spellings of colour
// lead to the same wrapper.
const BuiltinTableEntry kWindowBuiltins[] = {
    {"window_set_fullscreen", F_WindowSetFullscreen, 1},
    {"window_get_fullscreen", F_WindowGetFullscreen, 0},
    {"window_set_caption", F_WindowSetCaption, 1},
    {"window_get_caption", F_WindowGetCaption, 0},
    {"window_set_cursor", F_WindowSetCursor, 1},
    {"window_get_cursor", F_WindowGetCursor, 0},
    {"window_set_colour", F_WindowSetColour, 1},
    {"window_set_color", F_WindowSetColour, 1},
    {"window_get_colour", F_WindowGetColour, 0},
    {"window_get_color", F_WindowGetColour, 0},
    {"window_set_min_width", F_WindowSetMinWidth, 1},
    {"window_set_max_width", F_WindowSetMaxWidth, 1},
    {"window_set_min_height", F_WindowSetMinHeight, 1},
    {"window_set_max_height", F_WindowSetMaxHeight, 1},
    {"window_set_position", F_WindowSetPosition, 2},
    {"window_set_size", F_WindowSetSize, 2},
    {"window_set_rectangle", F_WindowSetRectangle, 4},
    {"window_center", F_WindowCenter, 0},
    {"window_get_x", F_WindowGetX, 0},
    {"window_get_y", F_WindowGetY, 0},
    {"window_get_width", F_WindowGetWidth, 0},
    {"window_get_height", F_WindowGetHeight, 0},
    {"window_get_visible_rects", F_WindowGetVisibleRects, 4},
    {"window_mouse_get_x", F_WindowMouseGetX, 0},
    {"window_mouse_get_y", F_WindowMouseGetY, 0},
    {"window_mouse_set", F_WindowMouseSet, 2},
    {"window_view_mouse_get_x", F_WindowViewMouseGetX, 1},
    {"window_view_mouse_get_y", F_WindowViewMouseGetY, 1},
    {"window_views_mouse_get_x", F_WindowViewsMouseGetX, 0},
    {"window_views_mouse_get_y", F_WindowViewsMouseGetY, 0},
    {"window_get_visible", F_WindowGetVisible, 0},
    {"window_set_visible", F_WindowNoEffect, 1},
    {"window_set_showborder", F_WindowNoEffect, 1},
    {"window_set_showicons", F_WindowNoEffect, 1},
    {"window_set_stayontop", F_WindowNoEffect, 1},
    {"window_set_sizeable", F_WindowNoEffect, 1},
    {"window_default", F_WindowNoEffect, 0},
    {"window_get_showborder", Builtin_ReturnZero, 0},
    {"window_get_showicons", Builtin_ReturnZero, 0},
    {"window_get_stayontop", Builtin_ReturnZero, 0},
    {"window_get_sizeable", Builtin_ReturnZero, 0},
    {"window_view_mouse_set", F_WindowNoEffect, 3},
    {"window_views_mouse_set", F_WindowNoEffect, 2},
};

const BuiltinTableEntry kMiscBuiltins[] = {
    {"clipboard_has_text", F_ClipboardHasText, 0},
    {"clipboard_get_text", F_ClipboardGetText, 0},
    {"clipboard_set_text", F_ClipboardSetText, 1},
    {"window_handle", F_WindowHandle, 0},
    {"window_device", F_WindowDevice, 0},
    {"window_has_focus", F_WindowHasFocus, 0},
};

}  // namespace

// Only hands over the rows; nothing is registered until the caller does it. The table has static
// storage, so the rows stay valid for the whole run.
BuiltinRows WindowFunctions_Rows() { return RowsOf(kWindowBuiltins); }

void WindowFunctions_RegisterMisc() { Function_RegisterTable(kMiscBuiltins); }
