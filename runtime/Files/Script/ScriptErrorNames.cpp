/*
 * Turns an event's type and number into the text an error message shows. Event_GetName chooses by
 * type and hands keyboard, mouse, other and async numbers to the routine that knows them, then
 * formats that answer into its own buffer. Fixed names are string literals and stay valid, while
 * composed ones sit in static buffers that a later call overwrites. The mouse and other-event
 * routines share one such buffer, so a call of either can replace a text the other returned.
 * Numbers without a name give a placeholder text rather than null.
 */
#include "runtime/Files/Script/ScriptErrorNames.h"

#include <cstdio>

#include "runtime/Files/Object/InstanceSeam.h"

namespace {

// Kept apart from the two buffers below because Event_GetName formats their contents into this
// one, and snprintf must not read from the buffer it writes.
char g_EventName[512];
char g_KeyName[64];
char g_NumberedName[64];

// Only the index is checked: a null entry inside the table comes back as null, so a caller whose
// table has gaps must test for it.
const char* Pick(const char* const* names, int32_t count, int32_t index) {
  return index >= 0 && index < count ? names[index] : "<unknown>";
}

// "prefix N" for N = number - first + 1.
const char* Numbered(const char* prefix, int32_t number, int32_t first) {
  // Joystick buttons count from 1: number 21 with first 21 gives 1, and 28 gives 8.
  snprintf(g_NumberedName, sizeof g_NumberedName, "%s%d", prefix, number - first + 1);
  return g_NumberedName;
}

const char* ObjectName(int32_t index) {
  // The result goes to a %s, which must not be given null.
  const char* name = Object_GetName(index);
  return name != nullptr ? name : "<undefined>";
}

}  // namespace

const char* Key_GetName(int32_t code) {
  switch (code) {
    case 0: return "<no key>";
    case 1: return "<any key>";
    case 8: return "<Backspace>";
    case 9: return "<Tab>";
    case 13: return "<Enter>";
    case 16: return "<Shift>";
    case 17: return "<Ctrl>";
    case 18: return "<Alt>";
    case 27: return "<Escape>";
    case 32: return "<Space>";
    case 33: return "<Page Up>";
    case 34: return "<Page Down>";
    case 35: return "<End>";
    case 36: return "<Home>";
    case 37: return "<Left>";
    case 38: return "<Up>";
    case 39: return "<Right>";
    case 40: return "<Down>";
    case 45: return "<Insert>";
    case 46: return "<Delete>";
    case 106: return "Keypad *";
    case 107: return "Keypad +";
    case 109: return "Keypad -";
    case 110: return "Keypad .";
    case 111: return "Keypad /";
    default: break;
  }
  // For digits and capital letters the key code equals the ASCII code, so the cast yields the
  // character itself: 65 becomes "A-key".
  if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90)) {
    snprintf(g_KeyName, sizeof g_KeyName, "%c-key", static_cast<char>(code));
  } else if (code >= 96 && code <= 105) {
    snprintf(g_KeyName, sizeof g_KeyName, "Keypad-%d", code - 96);
  } else if (code >= 112 && code <= 123) {
    // 112 gives F1 and 123 gives F12.
    snprintf(g_KeyName, sizeof g_KeyName, "F%d", code - 111);
  } else {
    return "<unknown>";
  }
  return g_KeyName;
}

const char* Event_GetMouseName(int32_t number) {
  static const char* const kButtons[] = {
      "Left Button",   "Right Button",   "Middle Button",   "No Button",
      "Left Pressed",  "Right Pressed",  "Middle Pressed",  "Left Released",
      "Right Released", "Middle Released", "Mouse Enter",   "Mouse Leave"};
  static const char* const kJoystick1[] = {"Joystick 1 Left", "Joystick 1 Right", "Joystick 1 Up",
                                           "Joystick 1 Down"};
  static const char* const kJoystick2[] = {"Joystick 2 Left", "Joystick 2 Right", "Joystick 2 Up",
                                           "Joystick 2 Down"};
  static const char* const kGlobal[] = {
      "Glob Left Button",   "Glob Right Button",   "Glob Middle Button",
      "Glob Left Pressed",  "Glob Right Pressed",  "Glob Middle Pressed",
      "Glob Left Released", "Glob Right Released", "Glob Middle Released"};
  // Each range below matches the length of its table, so a name added to a table needs its range
  // changed too. Numbers between the ranges, such as 20 or 35, fall through to "<unknown>".
  if (number >= 0 && number <= 11) return kButtons[number];
  if (number >= 16 && number <= 19) return kJoystick1[number - 16];
  if (number >= 21 && number <= 28) return Numbered("Joystick 1 Button ", number, 21);
  if (number >= 31 && number <= 34) return kJoystick2[number - 31];
  if (number >= 36 && number <= 43) return Numbered("Joystick 2 Button ", number, 36);
  if (number >= 50 && number <= 58) return kGlobal[number - 50];
  if (number == 60) return "Mouse Wheel Up";
  if (number == 61) return "Mouse Wheel Down";
  return "<unknown>";
}

const char* Event_GetOtherName(int32_t number) {
  static const char* const kOther[] = {"Outside Room", "Intersect Boundary", "Game Start",
                                       "Game End",     "Room Start",         "Room End",
                                       "No More Lives", "Animation End",     "End Of Path",
                                       "No More Health"};
  if (number >= 0 && number <= 9) return kOther[number];
  // Counted from 0, unlike the joystick buttons: 10 gives "User Defined 0" and 25 gives "User
  // Defined 15".
  if (number >= 10 && number <= 25) {
    snprintf(g_NumberedName, sizeof g_NumberedName, "User Defined %d", number - 10);
    return g_NumberedName;
  }
  if (number == 30) return "Close Button";
  if (number >= 40 && number <= 47) {
    snprintf(g_NumberedName, sizeof g_NumberedName, "Outside View %d", number - 40);
    return g_NumberedName;
  }
  if (number >= 50 && number <= 57) {
    snprintf(g_NumberedName, sizeof g_NumberedName, "Boundary View %d", number - 50);
    return g_NumberedName;
  }
  if (number == 58) return "Animation Update";
  return "<unknown>";
}

const char* Event_GetAsyncName(int32_t number) {
  static const char* const kAsync[] = {"Image Loaded", "Sound Loaded", "HTTP",       "Dialog",
                                       nullptr,        nullptr,        nullptr,      "Cloud",
                                       "Networking",   "Steam",        "Social",     "Push",
                                       "Save-Load",    "Audio Recording", "Audio Playback",
                                       "System Event"};
  // Testing for 60 first keeps the subtraction from overflowing on a very negative number. 67
  // gives index 7, "Cloud"; 76 gives index 16, which Pick rejects.
  const char* name = number >= 60 ? Pick(kAsync, 16, number - 60) : "<unknown>";
  // The null entries, numbers 64 to 66, become the same text as a number out of range.
  return name != nullptr ? name : "<unknown>";
}

const char* Event_GetName(int32_t type, int32_t number) {
  char* out = g_EventName;
  const size_t size = sizeof g_EventName;
  switch (type) {
    case 0: return "Create Event";
    case 1: return "Destroy Event";
    case 2: snprintf(out, size, "Alarm Event for alarm %d", number); break;
    case 3: snprintf(out, size, " Step Event%d", number); break;
    case 4: snprintf(out, size, " Step Event%s", ObjectName(number)); break;
    // For this type the number is an object index, not a sub-event. A very long object name is cut
    // to fit the buffer.
    case 5: snprintf(out, size, "%s%s%s", "Keyboard Event for ", Key_GetName(number), " Key"); break;
    case 6: snprintf(out, size, "%s%s", "Mouse Event for ", Event_GetMouseName(number)); break;
    case 7:
      // One event type covers both families: 59 and below go to the other-event names, 60 and
      // above to the async names.
      if (number > 59) {
        snprintf(out, size, "Async Event: %s", Event_GetAsyncName(number));
      } else {
        snprintf(out, size, "%s%s", "Other Event: ", Event_GetOtherName(number));
      }
      break;
    case 8: return "Draw Event";
    case 9: snprintf(out, size, "%s%s%s", "Key Press Event for ", Key_GetName(number), " Key"); break;
    case 10: snprintf(out, size, "%s%s%s", "Key Release Event for ", Key_GetName(number), " Key"); break;
    case 14: return "PreCreate Event";
    default: return "<Unknown Event>";
  }
  return out;
}
