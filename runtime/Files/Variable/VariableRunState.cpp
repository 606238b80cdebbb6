// Global variables over run-wide state owned elsewhere: mouse and keyboard input, frame rates and
// clocks, the event being run, the last runtime error, and display, font and audio settings.
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Base/DateTime.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/InputVariables.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Variable/VariableHandlers.h"
#include "runtime/Files/Variable/VariableRules.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/Timing.h"

namespace {

constexpr int32_t kMouseDevice = 0;

// One calendar field of the current date and time; 0 when the clock cannot be read.
template <typename Field>
bool AnswerNow(RValue* out, Field field) {
  // Each variable reads the clock anew. Two fields taken around midnight can belong to different
  // days: hour 23 read just before it, then minute 0 just after.
  host::CalendarTime now{};
  // Returning before the field function runs keeps its offset out of the failure answer: an
  // unreadable clock gives year 0, not 1900, and month 0, not 1.
  if (!Date_Now(&now)) return Variable_Answer(out, 0);
  return Variable_Answer(out, field(now));
}

}  // namespace

// --- Mouse and keyboard -------------------------------------------------------------------------

bool VarGet_mouse_x(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, Window_ViewsMouseGetX(kMouseDevice));
}
bool VarGet_mouse_y(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, Window_ViewsMouseGetY(kMouseDevice));
}
// Buttons other than 1 .. 5 change nothing (the input state refuses them).
bool VarGet_mouse_button(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, IO_GetMouseButton(kMouseDevice));
}
bool VarSet_mouse_button(CInstance*, int32_t, const RValue* value) {
  // Rounding comes before the range test: 1.5 becomes button 2, while 0.5 becomes 0 and is
  // refused.
  IO_SetMouseButton(kMouseDevice, Variable_RoundValue(value));
  return true;
}
bool VarGet_mouse_lastbutton(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, IO_GetMouseLastButton(kMouseDevice));
}
bool VarSet_mouse_lastbutton(CInstance*, int32_t, const RValue* value) {
  IO_SetMouseLastButton(kMouseDevice, Variable_RoundValue(value));
  return true;
}
// Keys other than 0 .. 255 keep the current key (the input state refuses them).
bool VarGet_keyboard_key(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, IO_GetKeyboardKey());
}
bool VarSet_keyboard_key(CInstance*, int32_t, const RValue* value) {
  // NaN and numbers too large for an int32 arrive as INT32_MIN, outside the key range; 255.5
  // rounds to the even 256 and is refused too.
  IO_SetKeyboardKey(Variable_RoundValue(value));
  return true;
}
bool VarGet_keyboard_lastkey(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, IO_GetLastKey());
}
bool VarSet_keyboard_lastkey(CInstance*, int32_t, const RValue* value) {
  IO_SetLastKey(Variable_RoundValue(value));
  return true;
}
bool VarGet_keyboard_lastchar(CInstance*, int32_t, RValue* out) {
  IO_GetLastChar(out);
  return true;
}
bool VarSet_keyboard_lastchar(CInstance*, int32_t, const RValue* value) {
  // Handed over unconverted, unlike the key setters: a number or a string reaches the input state
  // as the script wrote it.
  IO_SetLastChar(value);
  return true;
}
bool VarGet_keyboard_string(CInstance*, int32_t, RValue* out) {
  RValue_InitString(out, IO_GetKeyboardString());
  return true;
}
bool VarSet_keyboard_string(CInstance*, int32_t, const RValue* value) {
  IO_SetKeyboardString(value);
  return true;
}

// --- Frame rates and clocks ---------------------------------------------------------------------------

bool VarGet_fps(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, g_FPS); }
bool VarGet_fps_real(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, Display_MeasuredFPS);
}
bool VarGet_delta_time(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, static_cast<double>(g_DeltaTime));
}
// The game's clock, as get_timer and delta_time read it: on a clock of frames the game's timings
// do not follow the machine's pace.
bool VarGet_current_time(CInstance*, int32_t, RValue* out) {
  // The division happens before the widening, so an integer clock loses its remainder: 1999
  // answers 1, not 1.999.
  return Variable_Answer(out, static_cast<double>(g_TickClock.now() / 1000));
}
bool VarGet_current_year(CInstance*, int32_t, RValue* out) {
  // The clock's year counts from 1900, so 124 answers 2024.
  return AnswerNow(out, [](const host::CalendarTime& t) { return t.year + 1900; });
}
bool VarGet_current_month(CInstance*, int32_t, RValue* out) {
  // Months are kept from 0: 0 answers 1 and 11 answers 12.
  return AnswerNow(out, [](const host::CalendarTime& t) { return t.month + 1; });
}
bool VarGet_current_day(CInstance*, int32_t, RValue* out) {
  return AnswerNow(out, [](const host::CalendarTime& t) { return t.day; });
}
bool VarGet_current_weekday(CInstance*, int32_t, RValue* out) {
  return AnswerNow(out, [](const host::CalendarTime& t) { return t.weekday; });
}
bool VarGet_current_hour(CInstance*, int32_t, RValue* out) {
  return AnswerNow(out, [](const host::CalendarTime& t) { return t.hour; });
}
bool VarGet_current_minute(CInstance*, int32_t, RValue* out) {
  return AnswerNow(out, [](const host::CalendarTime& t) { return t.minute; });
}
bool VarGet_current_second(CInstance*, int32_t, RValue* out) {
  return AnswerNow(out, [](const host::CalendarTime& t) { return t.second; });
}

// --- The event being run -------------------------------------------------------------------------

bool VarGet_event_type(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, g_EventState.type); }
// Type, number and object are read live from the one g_EventState; a script that needs them after
// the state changes has to keep its own copy.
bool VarGet_event_number(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, g_EventState.number);
}
bool VarGet_event_object(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, g_EventState.object);
}
// A constant: it reads 0 in every event and consults no state.
bool VarGet_event_action(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, 0); }
bool VarGet_async_load(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, g_AsyncLoad); }
bool VarGet_event_data(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, Event_DataMap); }

// --- Errors -------------------------------------------------------------------------------------------

bool VarGet_error_occurred(CInstance*, int32_t, RValue* out) {
  return Variable_AnswerFlag(out, g_ErrorState.occurred);
}
bool VarSet_error_occurred(CInstance*, int32_t, const RValue* value) {
  // This switch has its own threshold: 0.5 counts as true, though Variable_SwitchValue would round
  // it to 0 and call it false. Negative numbers and NaN give false.
  g_ErrorState.occurred = Variable_Number(value) >= 0.5;
  return true;
}
// "" before any error was handled.
bool VarGet_error_last(CInstance*, int32_t, RValue* out) {
  // The script's string and the error state share one counted text. The reference added for the
  // script keeps its string alive when a later write drops the state's own.
  return Variable_AnswerSharedText(out, g_ErrorState.lastError);
}
// A string's counted string is kept with a new reference; any other kind forgets the text.
bool VarSet_error_last(CInstance*, int32_t, const RValue* value) {
  // Storing the text already held adds one reference before dropping one, so its count ends where
  // it began.
  Variable_StoreSharedText(&g_ErrorState.lastError, value);
  return true;
}

// --- Display, fonts and audio ---------------------------------------------------------------------

bool VarGet_application_surface(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, g_RoomDraw.appSurfaceId);
}
bool VarGet_font_texture_page_size(CInstance*, int32_t, RValue* out) {
  // Answered as a 64-bit integer, where Variable_Answer would give a real.
  RValue_FromInt64(out, Font_TexturePageSize);
  return true;
}
bool VarSet_font_texture_page_size(CInstance*, int32_t, const RValue* value) {
  // The scope is opened before the value is read, and it names the variable and one argument
  // because KVGI32 reads from an argument array: the value stands as element 0. The cast only
  // satisfies that reader's parameter type.
  BuiltinCallScope call("font_texture_page_size", 1);
  Font_TexturePageSize = KVGI32(const_cast<RValue*>(value), 0);
  return true;
}
bool VarGet_audio_bus_main(CInstance*, int32_t, RValue* out) {
  // The bus is kept as a whole script value, so it is copied as such instead of being turned into
  // a number; it reads undefined while the start value stands.
  RValue_CopyConstruct(out, &AudioBus_Main);
  return true;
}
bool VarGet_display_aa(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, Display_AAMask); }
bool VarGet_webgl_enabled(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, 1); }
