// The options reset and the data file's options chunk in its two layouts. The new layout starts
// with a negative word and keeps its switches as bits; the old one keeps one word per setting.
// Both end in the game constants, of which "@@SleepMargin" and "@@DrawColour" set runtime values
// and the rest are kept as name and value lists.
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Option/OptionsHooks.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

OptionSettings g_Options;

namespace {

constexpr uint64_t Bit(uint32_t n) { return uint64_t(1) << n; }

// Stored-only bits the reset turns on and off.
constexpr uint64_t kResetOn = Bit(10) | Bit(11) | Bit(12) | Bit(13) | Bit(14) | Bit(16) | Bit(18);
constexpr uint64_t kResetOff = Bit(1) | Bit(3) | Bit(5) | Bit(6) | Bit(8) | Bit(17) | Bit(20) |
                               Bit(22) | Bit(WadOptionBit::Fullscreen) |
                               Bit(WadOptionBit::FreezeWhenInactive) |
                               Bit(WadOptionBit::ErrorsEndGame);
// The bits of the low word that the new layout reads.
constexpr uint64_t kReadBits = 0x3FFFFFFF;

int32_t Number(const char* text) { return text ? int32_t(std::strtol(text, nullptr, 10)) : 0; }

bool Is(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

void ReadNewLayoutFlags(const WadChunk& chunk) {
  using namespace WadOptionsField;
  const uint8_t* p = chunk.Payload();
  uint64_t flags;
  std::memcpy(&flags, p + Flags, 8);
  uint64_t read = kReadBits;
  if (chunk.formatVersion < WAD_FV_OPTION_BIT_23) read &= ~Bit(WadOptionBit::StoredFV5);
  OptionSettings& o = g_Options;
  o.storedFlags = (o.storedFlags & ~read) | (flags & read);
  auto on = [&](uint32_t bit) { return (flags & Bit(bit)) != 0; };
  o.startFullscreen = on(WadOptionBit::Fullscreen) && !g_WadLaunchSettings.inAWindow;
  o.AudioGroupsEnabled = on(WadOptionBit::AudioGroups);
  o.ShowCursor = on(WadOptionBit::ShowCursor);
  o.AltEnterFullscreen = on(WadOptionBit::AltEnterFullscreen);
  o.FreezeWhenInactive = on(WadOptionBit::FreezeWhenInactive);
  o.ErrorsEndGame = on(WadOptionBit::ErrorsEndGame);
  o.IntegerCollisionPositions = on(WadOptionBit::IntegerCollisionPositions);
  o.SandboxOff = on(WadOptionBit::SandboxOff);
  g_ArrayCopyOnWrite = on(WadOptionBit::ArrayCopyOnWrite);
  o.stored10 = Wad_LoadU32(p + Stored10);
  o.WindowColour = 0xFF000000 | (Wad_LoadU32(p + WindowColour) & 0xFFFFFF);
  o.stored24 = Wad_LoadU32(p + Stored24);
  o.stored28 = Wad_LoadU32(p + Stored28);
  o.fileOffset34 = Wad_LoadU32(p + FileOffset34);
  o.flag38 = Wad_LoadU32(p + Flag38) != 0;
  o.oldLayout = false;
}

void ReadOldLayoutFlags(const WadChunk& chunk) {
  using namespace WadOldOptionsField;
  const uint8_t* p = chunk.Payload();
  auto on = [&](uint32_t at) { return Wad_LoadU32(p + at) != 0; };
  OptionSettings& o = g_Options;
  auto store = [&](uint32_t bit, bool value) {
    o.storedFlags = value ? (o.storedFlags | Bit(bit)) : (o.storedFlags & ~Bit(bit));
  };
  o.startFullscreen = on(Fullscreen) && !g_WadLaunchSettings.inAWindow;
  o.AudioGroupsEnabled = on(AudioGroups);
  o.ShowCursor = on(ShowCursor);
  o.AltEnterFullscreen = on(AltEnterFullscreen);
  o.FreezeWhenInactive = on(FreezeWhenInactive);
  o.ErrorsEndGame = on(ErrorsEndGame);
  o.WindowColour = 0xFF000000 | (Wad_LoadU32(p + WindowColour) & 0xFFFFFF);
  store(WadOptionBit::Fullscreen, o.startFullscreen);
  store(WadOptionBit::AudioGroups, o.AudioGroupsEnabled);
  store(WadOptionBit::ShowCursor, o.ShowCursor);
  store(WadOptionBit::AltEnterFullscreen, o.AltEnterFullscreen);
  for (uint32_t i = 0; i < 5; ++i) store(10 + i, on(StoredBits10To14 + 4 * i));
  store(WadOptionBit::FreezeWhenInactive, o.FreezeWhenInactive);
  store(WadOptionBit::ErrorsEndGame, o.ErrorsEndGame);
  if (chunk.formatVersion >= WAD_FV_OPTION_BIT_23) store(WadOptionBit::StoredFV5, on(Stored88));
  store(24, false);
  store(25, false);
  o.oldLayout = true;
}

// The constants: two runtime values first, then copies of every other name and value.
bool ReadConstants(const WadChunk& chunk, uint32_t countAt, uint32_t tableAt) {
  uint32_t n = 0;
  if (!chunk.ReadU32(countAt, &n, "constant count")) return false;
  if (!chunk.CheckPayloadRange(tableAt, uint64_t(n) * 8, "constants")) return false;
  auto text = [&](uint32_t i, uint32_t field, const char** out) {
    uint32_t offset = Wad_LoadU32(chunk.Payload() + tableAt + i * 8 + field);
    return chunk.String(offset, out, field == 0 ? "constant name" : "constant value");
  };
  uint32_t kept = n;
  for (uint32_t i = 0; i < n; ++i) {
    const char* name = nullptr;
    const char* value = nullptr;
    if (!text(i, 0, &name) || !text(i, 4, &value)) return false;
    if (Is(name, "@@SleepMargin")) {
      g_SleepMargin = Number(value);
      --kept;
    } else if (Is(name, "@@DrawColour")) {
      g_Options.DrawColour = value ? uint32_t(std::strtoul(value, nullptr, 0)) : 0;
      --kept;
    }
  }
  Options_FreeConstants();
  if (kept == 0) return true;
  OptionSettings& o = g_Options;
  o.constantNames = static_cast<char**>(KV_ALLOC_CLEAR(sizeof(char*) * uint64_t(kept)));
  o.constantValues = static_cast<char**>(KV_ALLOC_CLEAR(sizeof(char*) * uint64_t(kept)));
  for (uint32_t i = 0; i < n; ++i) {
    const char* name = nullptr;
    const char* value = nullptr;
    text(i, 0, &name);
    text(i, 4, &value);
    if (Is(name, "@@SleepMargin") || Is(name, "@@DrawColour")) continue;
    o.constantNames[o.constantCount] = Wad_CopyText(name);
    o.constantValues[o.constantCount] = Wad_CopyText(value);
    ++o.constantCount;
    if (Is(name, "VersionMajor")) o.VersionMajor = Number(value);
    if (Is(name, "VersionMinor")) o.VersionMinor = Number(value);
  }
  return true;
}

}  // namespace

void Options_FreeConstants() {
  OptionSettings& o = g_Options;
  for (int32_t i = 0; i < o.constantCount; ++i) {
    KV_FREE(o.constantNames[i]);
    KV_FREE(o.constantValues[i]);
  }
  KV_FREE(o.constantNames);
  KV_FREE(o.constantValues);
  o.constantNames = nullptr;
  o.constantValues = nullptr;
  o.constantCount = 0;
}

void Options_Reset() {
  OptionSettings& o = g_Options;
  o.ShowCursor = true;
  o.AltEnterFullscreen = true;
  o.startFullscreen = false;
  o.FreezeWhenInactive = false;
  o.ErrorsEndGame = false;
  o.storedFlags = (o.storedFlags & ~kResetOff) | kResetOn | Bit(WadOptionBit::ShowCursor) |
                  Bit(WadOptionBit::AltEnterFullscreen);
  o.stored10 = 100;
  o.storedColour14 = 0xFFFFFF;
  o.stored24 = 0;
  o.stored28 = 0;
  o.flag38 = true;
  Options_FreeConstants();
  g_OptionsHooks.showErrorsInDialog();
}

bool Options_ReadChunk(const WadChunk& chunk) {
  int32_t marker = 0;
  if (!chunk.ReadI32(WadOptionsField::Marker, &marker, "options layout word")) return false;
  if (marker < 0) {
    uint32_t version = 0;
    if (!chunk.ReadU32(WadOptionsField::Version, &version, "options layout version")) {
      return false;
    }
    if (version != WAD_OPTIONS_VERSION) return false;
    if (!chunk.CheckPayloadRange(0, WadOptionsField::Constants, "options")) return false;
    ReadNewLayoutFlags(chunk);
  } else {
    if (!chunk.CheckPayloadRange(0, WadOldOptionsField::Constants, "options")) return false;
    ReadOldLayoutFlags(chunk);
  }
  g_OptionsHooks.setWindowColour(g_Options.WindowColour);
  return marker < 0
             ? ReadConstants(chunk, WadOptionsField::ConstantCount, WadOptionsField::Constants)
             : ReadConstants(chunk, WadOldOptionsField::ConstantCount,
                             WadOldOptionsField::Constants);
}
