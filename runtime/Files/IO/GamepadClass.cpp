// The gamepad object: current and previous readings, connection, thresholds, vibration,
// description and mapping, and the queries the built-ins make of it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/Gamepad.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Platform/Console.h"

namespace {

constexpr int32_t kOtherKind = 0x1000;
constexpr int32_t kNegativeHalf = 0x2000;
constexpr int32_t kIgnored = 0x4000;
constexpr int32_t kNegate = 0x8000;

float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

}  // namespace

CGamepad::CGamepad(int32_t b, int32_t a, int32_t h) { Resize(b, a, h); }

CGamepad::~CGamepad() { ReleaseMapping(); }

// A pad owns its mapping only while that mapping is unlisted, as one from TestMapping is. A listed
// mapping is shared with the global list and other pads, so only the pointer is dropped.
void CGamepad::ReleaseMapping() {
  if (mapping != nullptr && !mapping->listed) delete mapping;
  mapping = nullptr;
}

void CGamepad::SetConnected(bool flag) {
  // Repeating the current state posts nothing, so a back end may report it every frame.
  if (flag == connected) return;
  connected = flag;
  AsyncEvent_PostMap(DS_CreateMapFromPairs(2, "event_type", 0.0,
                                           flag ? "gamepad discovered" : "gamepad lost",
                                           "pad_index", double(slot), nullptr),
                     GAMEPAD_SYSTEM_EVENT);
  if (flag) return;
  // Previous values are cleared together with the current ones. Otherwise a button held at the
  // moment of loss would read as released, or as pressed again, on the next query.
  for (auto* values : {&buttons, &previousButtons, &axes, &previousAxes})
    std::fill(values->begin(), values->end(), 0.0f);
  std::fill(hats.begin(), hats.end(), 0);
  std::fill(previousHats.begin(), previousHats.end(), 0);
}

void CGamepad::SetDescription(const char* text) {
  // Only the first 512 characters count, as many as the buffer keeps. A longer text that agrees
  // with the stored one up to there is taken as unchanged.
  if (text == nullptr || std::strncmp(text, description, GAMEPAD_DESCRIPTION_MAX) == 0) return;
  std::snprintf(description, sizeof description, "%s", text);
}

// Keeps each count equal to the size of its two arrays, which the queries and Update rely on.
// Negative counts become 0, since converting them to size_t would ask for a huge array. Readings
// that still fit survive, and added places start at 0.
void CGamepad::Resize(int32_t b, int32_t a, int32_t h) {
  buttonCount = b < 0 ? 0 : b;
  axisCount = a < 0 ? 0 : a;
  hatCount = h < 0 ? 0 : h;
  buttons.resize(size_t(buttonCount));
  previousButtons.resize(size_t(buttonCount));
  axes.resize(size_t(axisCount));
  previousAxes.resize(size_t(axisCount));
  hats.resize(size_t(hatCount));
  previousHats.resize(size_t(hatCount));
}

void CGamepad::Update(const float* b, const float* a, const int32_t* h) {
  // The old readings must be saved before the copies below overwrite them, as ButtonPressed and
  // ButtonReleased compare the two sets. The copies take as many values as the pad's own arrays
  // hold, so a caller with other counts has to call Resize first.
  previousButtons = buttons;
  previousAxes = axes;
  previousHats = hats;
  if (b) std::copy(b, b + buttons.size(), buttons.begin());
  if (a) std::copy(a, a + axes.size(), axes.begin());
  if (h) std::copy(h, h + hats.size(), hats.begin());
}

void CGamepad::SetGUID(const uint8_t bytes[16]) {
  ReleaseMapping();
  // Each step writes two digits and a terminator that the next step overwrites. The last one
  // starts at guid + 30 and puts its terminator at guid[32], the end of the array.
  for (int32_t i = 0; i < 16; ++i) std::snprintf(guid + 2 * i, 3, "%02x", bytes[i]);
  mapping = GamepadMapping_Find(guid);
  if (mapping == nullptr && g_DebugConsole)
    g_DebugConsole->Output("No gamepad mapping found for GUID %s\n", guid);
}

void CGamepad::TestMapping(const char* text) {
  ReleaseMapping();
  // The old mapping is already gone at this point, so a text that does not parse leaves the pad
  // unmapped and ApplyRawReading passes raw values through.
  mapping = GamepadMapping_Parse(text);
}

void CGamepad::RemoveMapping() { ReleaseMapping(); }

void CGamepad::SetVibration(float left, float right) {
  vibrationLeft = Clamp01(left);
  vibrationRight = Clamp01(right);
}

void CGamepad::ApplyRawReading(const float* rawButtons, int32_t rawButtonCount,
                               const float* rawAxes, int32_t rawAxisCount, const int32_t* rawHats,
                               int32_t rawHatCount) {
  if (mapping == nullptr) {
    if (buttonCount != rawButtonCount || axisCount != rawAxisCount || hatCount != rawHatCount)
      Resize(rawButtonCount, rawAxisCount, rawHatCount);
    Update(rawButtons, rawAxes, rawHats);
    return;
  }
  // The standard layout first, then every raw input no entry uses, in raw order.
  std::vector<float> b(17), a(4);
  auto value = [&](int32_t input) {
    return getMappedPadValueForMappingInput(mapping, input, rawAxes, rawAxisCount, rawButtons,
                                            rawButtonCount, rawHats, rawHatCount);
  };
  // Inputs 0..15 ("a" to "dpright") become buttons 0..15, and input 28 ("back") becomes button 16.
  // The axes are inputs 16, 19, 22 and 25, the whole-stick entries, each followed in the name
  // table by its two halves.
  for (int32_t i = 0; i < 16; ++i) b[size_t(i)] = value(i);
  b[16] = value(28);
  for (int32_t i = 0; i < 4; ++i) a[size_t(i)] = value(16 + 3 * i);
  std::vector<bool> usedButton(static_cast<size_t>(rawButtonCount));
  std::vector<bool> usedAxis(static_cast<size_t>(rawAxisCount));
  // Marks the raw inputs that an entry consumes, so they are not reported twice. With 12 raw
  // buttons of which 10 are mapped, the two left over are appended as buttons 17 and 18. Hats are
  // not filtered and go through whole, even when an entry reads them.
  for (const GamepadMappingEntry& e : mapping->entries) {
    if (e.index < 0) continue;
    if (e.kind == GAMEPAD_ENTRY_BUTTON && e.index < rawButtonCount) usedButton[size_t(e.index)] = true;
    if (e.kind == GAMEPAD_ENTRY_AXIS && e.index < rawAxisCount) usedAxis[size_t(e.index)] = true;
  }
  for (int32_t i = 0; i < rawButtonCount; ++i)
    if (!usedButton[size_t(i)]) b.push_back(rawButtons[i]);
  for (int32_t i = 0; i < rawAxisCount; ++i)
    if (!usedAxis[size_t(i)]) a.push_back(rawAxes[i]);
  // The totals depend on the mapping as well as on the device, so they are compared on each
  // reading. Resizing has to come before Update, which copies by the pad's array sizes.
  if (int32_t(b.size()) != buttonCount || int32_t(a.size()) != axisCount || hatCount != rawHatCount)
    Resize(int32_t(b.size()), int32_t(a.size()), rawHatCount);
  Update(b.data(), a.data(), rawHats);
}

// --- Queries ------------------------------------------------------------------------------------

float CGamepad::HalfAxis(const std::vector<float>& values, int32_t code) const {
  // For code 0x3001 the index is 1 and the negative half is wanted: a reading of -0.7 gives 0.7,
  // and a reading of 0.7 gives 0. The dead zone cuts small values off here but does not rescale
  // the rest, unlike in AxisValue.
  const int32_t index = code & ~(kOtherKind | kNegativeHalf | kIgnored);
  if (index >= int32_t(values.size())) return 0.0f;
  const float v = values[size_t(index)];
  if (code & kNegativeHalf) return v < -axisDeadZone ? -v : 0.0f;
  return v > axisDeadZone ? v : 0.0f;
}

float CGamepad::ButtonReading(const std::vector<float>& b, const std::vector<float>& a,
                              int32_t code) const {
  if (code < 0) return -1.0f;  // never down
  if (code & kOtherKind) return HalfAxis(a, code);
  // -1 marks a button that does not exist, as distinct from 0 for one that is up. Callers test for
  // it before they compare with the threshold.
  return code < int32_t(b.size()) ? b[size_t(code)] : -1.0f;
}

bool CGamepad::ButtonDown(int32_t code) const {
  const float v = ButtonReading(buttons, axes, code);
  return v >= 0.0f && v >= buttonThreshold;
}

bool CGamepad::ButtonPressed(int32_t code) const {
  const float now = ButtonReading(buttons, axes, code);
  if (now < 0.0f) return false;
  // True only between the Update that crosses the threshold and the next one, which moves the same
  // reading into the previous arrays.
  return now >= buttonThreshold && ButtonReading(previousButtons, previousAxes, code) < buttonThreshold;
}

bool CGamepad::ButtonReleased(int32_t code) const {
  const float now = ButtonReading(buttons, axes, code);
  // Without this test a missing button, reading -1, would pass as being below the threshold.
  if (now < 0.0f) return false;
  return now < buttonThreshold && ButtonReading(previousButtons, previousAxes, code) >= buttonThreshold;
}

float CGamepad::ButtonValue(int32_t code) const {
  const float v = ButtonReading(buttons, axes, code);
  return v < 0.0f ? 0.0f : v;
}

float CGamepad::AxisValue(int32_t code) const {
  if (code < 0) return 0.0f;
  if (code & kOtherKind) {
    const int32_t index = code & ~kOtherKind;
    return index < buttonCount ? buttons[size_t(index)] : 0.0f;
  }
  const bool negate = (code & kNegate) != 0;
  const int32_t index = code & ~kNegate;
  if (index >= axisCount) return 0.0f;
  float v = axes[size_t(index)];
  const float dz = axisDeadZone;
  if (dz > 0.0f) {
    const float magnitude = std::fabs(v);
    if (magnitude < dz) {
      v = 0.0f;
    } else if (dz >= 1.0f) {
      // A dead zone of 1 or more would make the divisor below zero or negative, so the axis acts
      // as a switch with full deflection.
      v = v < 0.0f ? -1.0f : 1.0f;
    } else {
      // Stretches the range outside the dead zone back to 0..1, so the value rises from 0 without
      // a jump. With a dead zone of 0.2, a reading of -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and the
      // sign makes it -0.5.
      v = std::copysign((magnitude - dz) / (1.0f - dz), v);
    }
  }
  return negate ? -v : v;
}

int32_t CGamepad::HatValue(int32_t index) const {
  return index >= 0 && index < hatCount ? hats[size_t(index)] : 0;
}
