// Controller mappings: the parser of the mapping text, the global list (newest first), the
// lookup by GUID, the text form, and the value of one mapping input from raw readings.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "runtime/Files/Function/OsQueries.h"
#include "runtime/Files/IO/Gamepad.h"
#include "runtime/Platform/Console.h"

// The positions are part of the contract: CGamepadMapping::entries uses the same index, and
// ApplyRawReading and getMappedPadValueForMappingInput have the numbers written in. Each stick
// axis takes three places in the order whole, '+', '-', so reordering the names means changing
// both functions.
const char* const kGamepadMappingInputNames[GAMEPAD_MAPPING_INPUTS] = {
    "a",         "b",          "x",       "y",       "leftshoulder", "rightshoulder",
    "lefttrigger", "righttrigger", "guide", "start", "leftstick",    "rightstick",
    "dpup",      "dpdown",     "dpleft",  "dpright", "leftx",        "+leftx",
    "-leftx",    "lefty",      "+lefty",  "-lefty",  "rightx",       "+rightx",
    "-rightx",   "righty",     "+righty", "-righty", "back"};

namespace {

// Head of a chain linked through CGamepadMapping::next. The list owns its members, and
// GamepadMapping_FreeAll deletes them.
CGamepadMapping* g_MappingList = nullptr;

// The source is a slice of a line without its own terminator, hence the explicit length. The
// destructor of CGamepadMapping releases the copy with delete[].
char* CopyText(const char* begin, size_t length) {
  char* text = new char[length + 1];
  std::memcpy(text, begin, length);
  text[length] = 0;
  return text;
}

int32_t PlatformOfWord(const char* word, size_t length) {
  // The lengths must agree before the text is compared, because the word is not terminated and a
  // mere prefix must not match.
  auto is = [&](const char* w) { return std::strlen(w) == length && strncasecmp(word, w, length) == 0; };
  if (is("mac os x")) return GAMEPAD_PLATFORM_MAC;
  if (is("linux")) return GAMEPAD_PLATFORM_LINUX;
  if (is("android")) return GAMEPAD_PLATFORM_ANDROID;
  return GAMEPAD_PLATFORM_WINDOWS;  // "windows" and any other word
}

const char* PlatformWord(int32_t platform) {
  switch (platform) {
    case GAMEPAD_PLATFORM_MAC:
      return "Mac OS X";
    case GAMEPAD_PLATFORM_ANDROID:
      return "android";
    case GAMEPAD_PLATFORM_LINUX:
      return "linux";
    default:
      return "Windows";
  }
}

// The input names' lengths, measured once: every start parses some hundreds of built-in mappings
// of about twenty keys each.
struct InputNameLengths {
  size_t of[GAMEPAD_MAPPING_INPUTS];
  InputNameLengths() {
    for (int32_t i = 0; i < GAMEPAD_MAPPING_INPUTS; ++i) of[i] = std::strlen(kGamepadMappingInputNames[i]);
  }
};

int32_t InputOfKey(const char* key, size_t length) {
  static const InputNameLengths lengths;
  for (int32_t i = 0; i < GAMEPAD_MAPPING_INPUTS; ++i) {
    // The length test is needed for correctness as well as speed: strncasecmp over two characters
    // alone would let "dp" match "dpup". A sign belongs to the name, so "+leftx" is input 17 and
    // "leftx" is input 16.
    if (lengths.of[i] == length && strncasecmp(key, kGamepadMappingInputNames[i], length) == 0) return i;
  }
  return -1;
}

// One value ("+a3~", "b2", "h0.4"); false leaves the entry unmapped.
bool ParseValue(const char* value, size_t length, GamepadMappingEntry* entry) {
  std::string_view v(value, length);
  // Filled in locally and copied out only on success, so a value that fails halfway leaves the
  // caller's entry untouched. "+a3~" ends as axis 3 with the positive and inverted flags, "h0.4"
  // as hat 0 with mask 4.
  GamepadMappingEntry e;
  size_t at = 0;
  if (at < v.size() && (v[at] == '+' || v[at] == '-')) {
    e.flags |= v[at] == '+' ? GAMEPAD_ENTRY_POSITIVE : GAMEPAD_ENTRY_NEGATIVE;
    ++at;
  }
  if (at >= v.size()) return false;
  const char kind = v[at++];
  // Stops taking digits once the number has reached 100000, so it cannot overflow: "b1234567"
  // gives index 123456, which no real device has and which therefore reads as 0.
  auto number = [&](int32_t* out) {
    size_t start = at;
    int32_t n = 0;
    while (at < v.size() && v[at] >= '0' && v[at] <= '9' && n < 100000) n = n * 10 + (v[at++] - '0');
    *out = n;
    // At least one digit is required, so a bare "a" or "b" is refused.
    return at > start;
  };
  if (kind == 'a') {
    e.kind = GAMEPAD_ENTRY_AXIS;
    if (!number(&e.index)) return false;
    if (at < v.size() && v[at] == '~') e.flags |= GAMEPAD_ENTRY_INVERTED;
  } else if (kind == 'b') {
    e.kind = GAMEPAD_ENTRY_BUTTON;
    if (!number(&e.index)) return false;
  } else if (kind == 'h') {
    e.kind = GAMEPAD_ENTRY_HAT;
    // The tests run from left to right and each moves `at` forward, so their order is the grammar:
    // hat number, dot, mask. "h0" fails at the length test before the dot is read.
    if (!number(&e.index) || at >= v.size() || v[at++] != '.' || !number(&e.hatMask)) return false;
  } else {
    return false;
  }
  *entry = e;
  return true;
}

// The length of the line that starts at `text` (up to CR, LF or the end).
size_t LineLength(const char* text, const char* end) {
  const char* p = text;
  while (p < end && *p != '\r' && *p != '\n' && *p != 0) ++p;
  return size_t(p - text);
}

CGamepadMapping* ParseLine(const char* line, size_t length) {
  const char* end = line + length;
  const char* comma1 = static_cast<const char*>(std::memchr(line, ',', length));
  // Both commas are checked before anything is allocated, so a refused line leaves nothing to
  // free.
  if (comma1 == nullptr) return nullptr;
  const char* comma2 = static_cast<const char*>(std::memchr(comma1 + 1, ',', size_t(end - comma1 - 1)));
  if (comma2 == nullptr) return nullptr;
  auto* mapping = new CGamepadMapping();
  mapping->guid = CopyText(line, size_t(comma1 - line));
  mapping->name = CopyText(comma1 + 1, size_t(comma2 - comma1 - 1));
  // Each round handles one "key:value" field. The last field may lack a closing comma, in which
  // case it runs to the end of the line. When a key occurs twice, the later valid value replaces
  // the earlier one.
  for (const char* field = comma2 + 1; field < end;) {
    const char* fieldEnd = static_cast<const char*>(std::memchr(field, ',', size_t(end - field)));
    if (fieldEnd == nullptr) fieldEnd = end;
    const char* colon = static_cast<const char*>(std::memchr(field, ':', size_t(fieldEnd - field)));
    if (colon == nullptr) break;  // a field without ':' ends the line
    const size_t keyLength = size_t(colon - field);
    const char* value = colon + 1;
    const size_t valueLength = size_t(fieldEnd - value);
    // The platform is handled apart because it is no input and has no entry. A line without this
    // field keeps the default, Windows.
    if (keyLength == 8 && strncasecmp(field, "platform", 8) == 0) {
      mapping->platform = PlatformOfWord(value, valueLength);
    } else if (valueLength > 0) {
      const int32_t input = InputOfKey(field, keyLength);
      // Unknown keys are passed over silently, and only a known input with a bad value is logged.
      // Either way the rest of the line is still read.
      if (input >= 0 && !ParseValue(value, valueLength, &mapping->entries[input]) &&
          g_DebugConsole) {
        g_DebugConsole->Output("Unable to parse gamepad mapping value - %.*s\n", int(valueLength),
                               value);
      }
    }
    field = fieldEnd + 1;
  }
  return mapping;
}

float EntryReading(const GamepadMappingEntry& e, const float* axes, int32_t axisCount,
                   const float* buttons, int32_t buttonCount, const int32_t* hats,
                   int32_t hatCount, bool* yields) {
  *yields = true;
  switch (e.kind) {
    case GAMEPAD_ENTRY_AXIS: {
      // The index comes from the mapping text and the count from the device, so they need not
      // agree.
      if (e.index < 0 || e.index >= axisCount) return 0.0f;
      float v = axes[e.index];
      // Inversion comes before the choice of half, so "+a2~" answers to the raw negative side: a
      // raw -0.75 becomes 0.75 and counts as positive.
      if (e.flags & GAMEPAD_ENTRY_INVERTED) v = -v;
      if (e.flags & GAMEPAD_ENTRY_POSITIVE) {
        if (v >= 0) return v;
      } else if (e.flags & GAMEPAD_ENTRY_NEGATIVE) {
        // Shifts -1..0 to 0..1, as the caller expects a fraction that it scales itself. For a '-'
        // input it maps that back: -0.25 gives 0.75 here and -1 + 0.75 = -0.25 there.
        if (v <= 0) return v + 1.0f;
      } else {
        // A whole axis goes from -1..1 to 0..1, so a trigger that rests at -1 reads 0 and one
        // fully pulled reads 1.
        return (v + 1.0f) / 2.0f;
      }
      *yields = false;
      return 0.0f;
    }
    case GAMEPAD_ENTRY_BUTTON:
      return e.index >= 0 && e.index < buttonCount ? buttons[e.index] : 0.0f;
    case GAMEPAD_ENTRY_HAT:
      // One set bit of the mask is enough. A hat reading of 6 satisfies both "h0.2" and "h0.4", so
      // two inputs can be on at once.
      return e.index >= 0 && e.index < hatCount && (hats[e.index] & e.hatMask) != 0 ? 1.0f : 0.0f;
    default:
      if (g_DebugConsole)
        g_DebugConsole->Output(
            "Unhandled pEntry->type (%d) in getMappedPadValueForMappingInput()\n", e.kind);
      *yields = false;
      return 0.0f;
  }
}

}  // namespace

// `next` is left alone: deleting one mapping does not delete those behind it, and a listed one has
// to be unlinked first.
CGamepadMapping::~CGamepadMapping() {
  delete[] guid;
  delete[] name;
}

std::vector<char> CGamepadMapping::ToString() const {
  std::vector<char> out;
  auto add = [&out](const char* s) { out.insert(out.end(), s, s + std::strlen(s)); };
  add(guid ? guid : "");
  add(",");
  add(name ? name : "");
  add(",platform:");
  add(PlatformWord(platform));
  add(",");
  char value[48];
  for (int32_t i = 0; i < GAMEPAD_MAPPING_INPUTS; ++i) {
    const GamepadMappingEntry& e = entries[i];
    if (e.kind == GAMEPAD_ENTRY_AXIS || e.kind == GAMEPAD_ENTRY_BUTTON) {
      std::snprintf(value, sizeof value, ":%c%d,", e.kind == GAMEPAD_ENTRY_AXIS ? 'a' : 'b', e.index);
    } else if (e.kind == GAMEPAD_ENTRY_HAT) {
      std::snprintf(value, sizeof value, ":h%d.%d,", e.index, e.hatMask);
    } else {
      continue;
    }
    add(kGamepadMappingInputNames[i]);
    add(value);
  }
  // The terminator is part of the vector, so data() can be used as a C string and size() is one
  // more than the text's length.
  out.push_back(0);
  return out;
}

CGamepadMapping* GamepadMapping_Parse(const char* text) {
  if (text == nullptr) return nullptr;
  // Only the first line of the text is read. The caller owns the result until it passes it to
  // GamepadMapping_AddToList.
  return ParseLine(text, LineLength(text, text + std::strlen(text)));
}

void GamepadMapping_AddToList(CGamepadMapping* mapping) {
  // From here on the list owns the mapping, and the flag keeps pads from deleting it. It must not
  // be null or already listed, since linking the head a second time would make it point to itself.
  mapping->listed = true;
  mapping->next = g_MappingList;
  g_MappingList = mapping;
}

int32_t GamepadMapping_ParseList(const char* text, int32_t length) {
  if (text == nullptr || length <= 0) return 0;
  const char* end = text + length;
  int32_t added = 0;
  for (const char* line = text; line < end;) {
    const size_t n = LineLength(line, end);
    // A comment is recognised only by '#' as the very first character of the line.
    if (n > 0 && line[0] != '#') {
      if (CGamepadMapping* mapping = ParseLine(line, n)) {
        GamepadMapping_AddToList(mapping);
        ++added;
      } else if (g_DebugConsole) {
        g_DebugConsole->Output("Unable to parse mapping string - %.*s\n", int(n), line);
      }
    }
    line += n;
    // A zero byte ends the whole text even when `length` reaches further. The loop after it skips
    // any run of CR and LF, so CRLF endings and blank lines need no case of their own.
    if (line < end && *line == 0) break;
    while (line < end && (*line == '\r' || *line == '\n')) ++line;
  }
  return added;
}

CGamepadMapping* GamepadMapping_Find(const char* guidText) {
  if (guidText == nullptr) return nullptr;
  for (CGamepadMapping* m = g_MappingList; m != nullptr; m = m->next) {
    // The same GUID may be listed once per platform, so both must match. As the walk starts at the
    // newest, a mapping loaded later hides an earlier one with the same GUID.
    if (m->platform == OS_Platform() && m->guid && strcasecmp(m->guid, guidText) == 0)
      return m;
  }
  return nullptr;
}

CGamepadMapping* GamepadMapping_First() { return g_MappingList; }

void GamepadMapping_FreeAll() {
  while (CGamepadMapping* m = g_MappingList) {
    // The head moves on before the delete, because `next` lies in the object being freed. The list
    // ends up empty and can be filled again, but pointers from GamepadMapping_Find are no longer
    // valid.
    g_MappingList = m->next;
    delete m;
  }
}

float getMappedPadValueForMappingInput(const CGamepadMapping* mapping, int32_t input,
                                       const float* axes, int32_t axisCount, const float* buttons,
                                       int32_t buttonCount, const int32_t* hats, int32_t hatCount) {
  if (mapping == nullptr || input < 0 || input >= GAMEPAD_MAPPING_INPUTS) return 0.0f;
  // A whole stick axis may be mapped as two halves: its '+' and '-' inputs come first.
  int32_t candidates[3] = {input, -1, -1};
  if (input == 16 || input == 19 || input == 22 || input == 25) {
    candidates[0] = input + 1;
    candidates[1] = input + 2;
    candidates[2] = input;
  }
  // The first candidate that yields decides. With "+leftx:+a0" and "-leftx:-a0" and a raw -0.6,
  // input 17 does not yield, and input 18 reads 0.4 and gives -1 + 1 * 0.4 = -0.6.
  for (int32_t candidate : candidates) {
    if (candidate < 0) continue;
    const GamepadMappingEntry& e = mapping->entries[candidate];
    if (e.kind == GAMEPAD_ENTRY_NONE) continue;
    bool yields = false;
    const float d =
        EntryReading(e, axes, axisCount, buttons, buttonCount, hats, hatCount, &yields);
    if (!yields) continue;
    // The range follows the candidate that matched, not the input asked for: 0..1 for buttons,
    // triggers and '+' halves, -1..1 for whole axes, -1..0 for '-' halves.
    float low = 0.0f, high = 1.0f;
    if (candidate == 16 || candidate == 19 || candidate == 22 || candidate == 25) {
      low = -1.0f;
    } else if (candidate == 18 || candidate == 21 || candidate == 24 || candidate == 27) {
      low = -1.0f;
      high = 0.0f;
    }
    return low + (high - low) * d;
  }
  return 0.0f;
}
