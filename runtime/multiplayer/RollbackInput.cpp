/*
 * Packs each player's input into a fixed number of bits and unpacks it into the struct that the
 * game reads. A definition, sorted by code, fixes the layout: RollbackInput_Capture writes the
 * local devices in that order, and RollbackInput_GetStruct reads a player's record back in the
 * same order. In between, the session fills the current block and RollbackInput_Rotate splits it
 * into records, keeping the frame before for pressed and released. Everything lives in one global,
 * and the definition has to be settled before RollbackInput_Allocate sizes the buffers.
 */
#include "runtime/multiplayer/RollbackInput.h"
#include "runtime/multiplayer/RollbackSession.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Platform/Console.h"
#include "runtime/multiplayer/lib/GameInput.h"

namespace {

constexpr int32_t kMouseRoomX = 40960, kMouseRoomY = 40961, kMouseWindowX = 40962, kMouseWindowY = 40963;
constexpr int32_t kWheelUp = 40964, kWheelDown = 40965;
constexpr int32_t kTriggerLeft = 32775, kTriggerRight = 32776;
constexpr int32_t kAxisFirst = 32785, kAxisLast = 32788;

struct InputLayer {
  // Sorted by code; this order is the bit layout.
  std::vector<RollbackInputDef> definition;
  int32_t bytesPerPlayer = 0;
  std::unordered_map<int32_t, std::vector<RollbackInputDef>> mocks;
  int32_t players = 0;
  // The local player's packed input, rebuilt by each RollbackInput_Capture, which returns a
  // reference to it.
  std::vector<uint8_t> capture;
  // One block for the session's players, bytesPerPlayer bytes each: with 2 bytes, player 1 starts
  // at offset 2.
  std::vector<uint8_t> current;
  std::vector<uint8_t> previous;
  // The blocks cut up by player. Reads use these, so they change only when RollbackInput_Rotate
  // runs.
  std::vector<RollbackInputRecord> previousRecords;
  std::vector<RollbackInputRecord> currentRecords;
};

InputLayer g_Input;

bool IsTrigger(int32_t code) { return code == kTriggerLeft || code == kTriggerRight; }
bool IsAxis(int32_t code) { return code >= kAxisFirst && code <= kAxisLast; }
// The trigger codes 32775 and 32776 lie inside this range and are left out, because they take 8
// bits instead of one.
bool IsGamepadButton(int32_t code) { return code >= 32769 && code <= 32784 && !IsTrigger(code); }
bool IsMouseButton(int32_t code) { return code >= 1 && code <= 5; }

// Resizes to `size` zero bytes unless the size is already right.
void SizeZeroed(std::vector<uint8_t>* bytes, size_t size) {
  if (bytes->size() != size) bytes->assign(size, 0);
}

// The struct's set members in its member table's order.
template <typename Visit>
void ForEachMember(KVObjectBase* object, Visit visit) {
  // A struct whose member table was never created counts as empty.
  if (!object->members.IsCreated()) return;
  object->members.ForEach([&](const MemberMap::Cell* cell) {
    RValue* value = object->FindOwnMember(cell->key);
    if (value == nullptr) value = cell->value;
    if (RValue_Kind(value) != KIND_UNSET) visit(Variable_GetName(object, cell->key), value);
  });
}

int32_t MemberCount(KVObjectBase* object) {
  int32_t count = 0;
  ForEachMember(object, [&](const char*, RValue*) { ++count; });
  return count;
}

// Writes a name only when it is unset in this struct or 0, so entries of one name combine.
void SetInputMember(KVObjectBase* result, const std::string& name, float value) {
  const RValue* existing = result->FindOwnMemberByName(name.c_str());
  // Take "left" defined as [37, 65]: if 37 is up and 65 held, the 0 of the first is replaced by
  // the 1 of the second; if 37 is held, the later 0 is ignored.
  if (existing != nullptr && RValue_Kind(existing) != KIND_UNSET && RValue_AsReal(existing) != 0.0) return;
  result->SetMemberReal(name.c_str(), double(value), RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE |
                                                         RVALUE_FLAG_WRITABLE);
}

constexpr uint32_t kMemberFlags = RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;

void SetFlag(KVObjectBase* result, const std::string& name, bool value) {
  result->SetMemberBool(name.c_str(), value ? 1 : 0, kMemberFlags);
}

// The three key-like states of a mock entry from the live devices.
void SetMockStates(KVObjectBase* result, const std::string& name, bool held, bool pressed, bool released) {
  SetFlag(result, name, held);
  SetFlag(result, name + "_pressed", pressed);
  SetFlag(result, name + "_released", released);
}

// Writes straight to the struct instead of through SetInputMember, so a mock replaces the value
// unpacked from the record. It reads the live devices, not the session's input.
void ApplyMock(KVObjectBase* result, const RollbackInputDef& entry) {
  const int32_t code = entry.code;
  const InputFrameState& in = g_InputFrame;
  if (IsMouseButton(code)) {
    SetMockStates(result, entry.name, IO_MouseButtonDown(code, 0), IO_MouseButtonPressed(code, 0),
                  IO_MouseButtonReleased(code, 0));
  } else if (IsGamepadButton(code) || IsTrigger(code) || IsAxis(code)) {
    // No gamepad is read by the rollback layer: gamepad entries leave the members alone.
  } else if (code == kMouseRoomX || code == kMouseRoomY) {
    int32_t x = 0, y = 0;
    Window_ToRoomCoordinates(in.mouseX, in.mouseY, &x, &y);
    result->SetMemberInt(entry.name.c_str(), code == kMouseRoomX ? x : y, kMemberFlags);
  } else if (code == kMouseWindowX || code == kMouseWindowY) {
    result->SetMemberInt(entry.name.c_str(), code == kMouseWindowX ? in.mouseX : in.mouseY, kMemberFlags);
  } else {
    SetMockStates(result, entry.name, IO_KeyDown(code), IO_KeyPressed(code), IO_KeyReleased(code));
  }
}

}  // namespace

// Writer, reader and size calculation share these widths, so a change here moves the bits of each
// later entry. The 14 bits of a window coordinate hold 0 to 16383.
int32_t RollbackInput_Width(int32_t code) {
  if (IsTrigger(code)) return 8;
  if (IsAxis(code)) return 9;
  if (code == kMouseRoomX || code == kMouseRoomY) return 32;
  if (code == kMouseWindowX || code == kMouseWindowY) return 14;
  return 1;
}

// The highest bit of the value goes first, while each byte fills from its lowest bit: value 6 in 3
// bits at cursor 0 sets bits 0 and 1 and gives byte 3. Bits are only ever set, so the target must
// be zeroed beforehand.
void RollbackInput_PutBits(uint8_t* bytes, int32_t cursor, int32_t width, uint32_t value) {
  for (int32_t i = width - 1; i >= 0; --i, ++cursor) {
    if (((value >> i) & 1u) != 0) bytes[cursor / 8] |= uint8_t(1u << (cursor % 8));
  }
}

// A trigger from 0 to 1 becomes 0 to 250, which fits its 8 bits; RollbackInput_GetStruct divides
// by 250 again.
uint32_t RollbackInput_PackTrigger(float value) { return uint32_t(int32_t(value * 250.0f)); }
// An axis from -1 to 1 becomes 0 to 500, within 9 bits: 0.5 packs as 375, and 375 / 500 * 2 - 1
// gives 0.5 back.
uint32_t RollbackInput_PackAxis(float value) { return uint32_t(int32_t((value + 1.0f) * 500.0f * 0.5f)); }

uint32_t RollbackInputRecord::ReadBits(int32_t code, int32_t* cursor) const {
  const int32_t width = RollbackInput_Width(code);
  uint32_t value = 0;
  for (int32_t i = 0; i < width; ++i, ++*cursor) {
    const size_t byte = size_t(*cursor / 8);
    // Bits beyond the end of the record read as 0, and the cursor still moves on by the full
    // width.
    const uint32_t bit = byte < data.size() ? (data[byte] >> (*cursor % 8)) & 1u : 0u;
    value = (value << 1) | bit;
  }
  return value;
}

void RollbackInput_Define(KVObjectBase* definition) {
  if (MemberCount(definition) == 0) {
    Error_Report("Empty input definition.");
    return;
  }
  std::vector<RollbackInputDef> entries;
  std::unordered_set<int32_t> codes;
  int32_t bits = 0;
  auto push = [&](const char* name, int32_t code) {
    if (codes.count(code) != 0) Error_Report("Input definition contains constant %d twice which is not allowed.", code);
    codes.insert(code);
    bits += RollbackInput_Width(code);
    Rollback_Log("Pushing '%s' with keycode '%d' to input definition, size %d bits.\n", name, code, bits);
    entries.push_back({name, code});
  };
  ForEachMember(definition, [&](const char* name, RValue* value) {
    if (RValue_Kind(value) == KIND_NUMBER) {
      push(name, int32_t(value->real));
    } else if (RValue_Kind(value) == KIND_ARRAY && value->arr != nullptr) {
      for (int32_t i = 0; i < value->arr->Length(); ++i) {
        const RValue* element = value->arr->ElementAt(i);
        if (RValue_Kind(element) != KIND_NUMBER) {
          Error_Report("Input definition with label %s is not a real value or array of reals.", name);
          continue;
        }
        push(name, int32_t(element->real));
      }
    } else {
      Error_Report("Input definition with label %s is not a real value or array of reals.", name);
    }
  });
  // The backends carry at most 30 bytes of one player's input.
  if (bits > GAMEINPUT_BITS_BYTES * 8) {
    Error_Report("Input definition of %d bits is more than the %d bits a player's input can hold.", bits,
                 GAMEINPUT_BITS_BYTES * 8);
    return;
  }
  // Sorting makes the layout depend on the codes and not on the order of the struct's members.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const RollbackInputDef& a, const RollbackInputDef& b) { return a.code < b.code; });
  g_Input.definition = std::move(entries);
  // Rounded up to whole bytes: 12 keys and both room coordinates make 76 bits, hence 10 bytes.
  g_Input.bytesPerPlayer = (bits + 7) / 8;
}

void RollbackInput_DefineMock(int32_t playerId, KVObjectBase* definition) {
  if (MemberCount(definition) == 0) Error_Report("Empty mock input definition for player_id %d.", playerId);
  std::vector<RollbackInputDef> mocks;
  ForEachMember(definition, [&](const char* name, RValue* value) {
    if (RValue_Kind(value) != KIND_NUMBER) Error_Report("Mock definition contains non-real value.");
    const int32_t code = int32_t(RValue_ToReal(value));
    Rollback_Log("Pushing '%s' with keycode '%d' to mock input definition for player_id %d.\n", name, code, playerId);
    mocks.push_back({name, code});
  });
  // Replaces the player's earlier mocks instead of adding to them.
  g_Input.mocks[playerId] = std::move(mocks);
}

void RollbackInput_SetDefaults() {
  // A definition made by the game takes precedence over the default keys.
  if (!g_Input.definition.empty()) return;
  // Kept in ascending code order by hand, as no sort follows. Each entry is one bit wide, so
  // counting entries counts bits: 12 keys need 2 bytes.
  g_Input.definition = {{"space", 32}, {"left", 37}, {"up", 38}, {"right", 39}, {"down", 40}, {"a", 65},
                        {"c", 67},     {"d", 68},    {"s", 83},  {"w", 87},     {"x", 88},    {"z", 90}};
  g_Input.bytesPerPlayer = int32_t(g_Input.definition.size() + 7) / 8;
}

void RollbackInput_Allocate(int32_t players) {
  g_Input.players = players;
  const size_t each = size_t(g_Input.bytesPerPlayer);
  SizeZeroed(&g_Input.capture, each);
  for (auto* records : {&g_Input.previousRecords, &g_Input.currentRecords}) {
    records->resize(size_t(players));
    for (RollbackInputRecord& record : *records) SizeZeroed(&record.data, each);
  }
  SizeZeroed(&g_Input.current, each * size_t(players));
  SizeZeroed(&g_Input.previous, each * size_t(players));
}

const std::vector<uint8_t>& RollbackInput_Capture() {
  std::vector<uint8_t>& out = g_Input.capture;
  SizeZeroed(&out, size_t(g_Input.bytesPerPlayer));
  // Cleared on each capture because RollbackInput_PutBits can't turn off a bit left from the last
  // frame.
  std::fill(out.begin(), out.end(), 0);
  const InputFrameState& in = g_InputFrame;
  int32_t cursor = 0;
  for (const RollbackInputDef& entry : g_Input.definition) {
    const int32_t code = entry.code, width = RollbackInput_Width(code);
    uint32_t value = 0;
    if (code == kMouseRoomX || code == kMouseRoomY) {
      int32_t x = 0, y = 0;
      Window_ToRoomCoordinates(code == kMouseRoomX ? in.mouseX : 0, code == kMouseRoomY ? in.mouseY : 0, &x, &y);
      value = uint32_t(code == kMouseRoomX ? x : y);
    } else if (code == kMouseWindowX || code == kMouseWindowY) {
      value = uint32_t(code == kMouseWindowX ? in.mouseX : in.mouseY);
    } else if (code == kWheelUp || code == kWheelDown) {
      value = code == kWheelUp ? IO_WheelUp(0) : IO_WheelDown(0);
    } else if (IsMouseButton(code)) {
      value = IO_MouseButtonDown(code, 0) != 0;
    } else if (IsGamepadButton(code) || IsTrigger(code) || IsAxis(code)) {
      value = 0;  // no gamepad is read: the bits stay clear
    } else {
      value = IO_KeyDown(code) != 0;
    }
    if (value != 0 && cursor + width <= int32_t(out.size()) * 8) RollbackInput_PutBits(out.data(), cursor, width, value);
    // Moves on even when nothing was written, so an idle entry keeps its place and the later ones
    // stay aligned.
    cursor += width;
  }
  return out;
}

void RollbackInput_Rotate() {
  const size_t each = size_t(g_Input.bytesPerPlayer);
  for (size_t i = 0; i < g_Input.currentRecords.size(); ++i) {
    // Stops at the first player whose bytes would run past the block.
    if ((i + 1) * each > g_Input.current.size()) break;
    // The old block must be copied out before the assignment at the end overwrites it; otherwise
    // both records would be equal and no press or release would show.
    std::memcpy(g_Input.previousRecords[i].data.data(), g_Input.previous.data() + i * each, each);
    std::memcpy(g_Input.currentRecords[i].data.data(), g_Input.current.data() + i * each, each);
  }
  g_Input.previous = g_Input.current;
}

KVObjectBase* RollbackInput_GetStruct(int32_t playerId, bool syncTest) {
  RValue holder;
  RValue_InitUnset(&holder);
  KVObjectBase* result = RValue_NewStruct(&holder);
  Struct_InitPlainObject(&holder);
  // An id out of range gives an empty struct after the report, not null.
  if (playerId < 0 || playerId >= g_Input.players || size_t(playerId) >= g_Input.currentRecords.size()) {
    Error_Report("Input player_id %d is out of range.", playerId);
    return result;
  }
  const RollbackInputRecord& now = g_Input.currentRecords[size_t(playerId)];
  const RollbackInputRecord& before = g_Input.previousRecords[size_t(playerId)];
  int32_t cursor = 0;
  for (const RollbackInputDef& entry : g_Input.definition) {
    const int32_t code = entry.code;
    // Relies on the four mouse coordinate codes being consecutive, 40960 to 40963; the wheel codes
    // just after them are read as single bits in the last branch.
    if (code >= kMouseRoomX && code <= kMouseWindowY) {
      const uint32_t bits = now.ReadBits(code, &cursor);
      // Window pixels are 14 bits, room coordinates a whole signed 32-bit value.
      SetInputMember(result, entry.name, float(int32_t(bits)));
    } else if (IsTrigger(code)) {
      SetInputMember(result, entry.name, float(now.ReadBits(code, &cursor)) / 250.0f);
    } else if (IsAxis(code)) {
      SetInputMember(result, entry.name, float(now.ReadBits(code, &cursor)) / 500.0f * 2.0f - 1.0f);
    } else {
      // A second cursor from the same position lets both records be read at this entry's bits,
      // while the main cursor advances only once.
      int32_t previousCursor = cursor;
      const bool held = now.ReadBits(code, &cursor) != 0;
      const bool was = before.ReadBits(code, &previousCursor) != 0;
      SetInputMember(result, entry.name, held ? 1.0f : 0.0f);
      // Held now but not in the frame before is a press, and the reverse a release. The test is
      // made per code, before entries of one name are combined.
      SetInputMember(result, entry.name + "_pressed", held && !was ? 1.0f : 0.0f);
      SetInputMember(result, entry.name + "_released", !held && was ? 1.0f : 0.0f);
    }
  }
  // Applied last, so that the mocks win over the unpacked values.
  if (syncTest) {
    if (auto mocks = g_Input.mocks.find(playerId); mocks != g_Input.mocks.end()) {
      for (const RollbackInputDef& entry : mocks->second) ApplyMock(result, entry);
    }
  }
  return result;
}

// The definition and its byte size survive, so the next session needs no new definition. With the
// player count at 0, input reads are out of range until RollbackInput_Allocate runs again.
void RollbackInput_Clear() {
  g_Input.mocks.clear();
  g_Input.previousRecords.clear();
  g_Input.currentRecords.clear();
  g_Input.players = 0;
}

int32_t RollbackInput_BytesPerPlayer() { return g_Input.bytesPerPlayer; }
int32_t RollbackInput_PlayerCount() { return g_Input.players; }
const std::vector<RollbackInputDef>& RollbackInput_Definition() { return g_Input.definition; }
// A mutable reference, because the session writes the players' input directly into this block.
std::vector<uint8_t>& RollbackInput_CurrentBlock() { return g_Input.current; }
std::vector<uint8_t>& RollbackInput_PreviousBlock() { return g_Input.previous; }

// Goes further than RollbackInput_Clear: with the definition gone, RollbackInput_SetDefaults fills
// in the default keys again.
void RollbackInput_ForgetDefinition() {
  RollbackInput_Clear();
  g_Input.definition.clear();
  g_Input.bytesPerPlayer = 0;
}
