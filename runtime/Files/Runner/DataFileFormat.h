// The layout of the data file, shared by the loader and by the builder (tools/kvdpack), so that
// both read and write the same bytes. All numbers are little-endian.
//
// Container: "FORM", a 32-bit size of everything after these 8 bytes, then chunks back to back:
// a 4-byte tag, a 32-bit payload length, the payload. References inside payloads are 32-bit file
// offsets from the first byte of "FORM"; 0 means none. A chunk that lists records holds a 32-bit
// count followed by that many record offsets.
#pragma once
#include <cstdint>

// A tag as the 32-bit number whose bytes spell it in file order.
constexpr uint32_t Wad_Tag(const char (&text)[5]) {
  return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 |
         uint32_t(uint8_t(text[2])) << 16 | uint32_t(uint8_t(text[3])) << 24;
}

constexpr uint32_t WAD_CONTAINER_HEADER = 8;  // "FORM" + size
constexpr uint32_t WAD_CHUNK_HEADER = 8;      // tag + length

// Format versions at which layouts change.
constexpr uint32_t WAD_FV_WINDOW = 8;  // window size and flags in the header
constexpr uint32_t WAD_FV_DISPLAY_NAME = 10;
constexpr uint32_t WAD_FV_FIELD_68 = 11;
constexpr uint32_t WAD_FV_FEATURE_MASK = 12;
constexpr uint32_t WAD_FV_FIELD_78 = 13;
constexpr uint32_t WAD_FV_FIELD_7C = 14;
constexpr uint32_t WAD_FV_CODE_FORMAT_15 = 15;  // newer FUNC, VARI and CODE layouts
constexpr uint32_t WAD_FV_OPTION_BIT_23 = 5;

// What this project's builder writes: the newer code layouts and layer-based rooms.
constexpr uint32_t WAD_FV_CURRENT = 17;
constexpr uint32_t WAD_LAYOUT_GENERATION_CURRENT = 2;

// GEN8 header, offsets from the payload start.
namespace WadHeaderField {
constexpr uint32_t DebuggerOff = 0x00;    // 8-bit
constexpr uint32_t FormatVersion = 0x01;  // 8-bit
constexpr uint32_t ConfigName = 0x08;
constexpr uint32_t LastInstanceId = 0x0C;
constexpr uint32_t LastTileId = 0x10;
constexpr uint32_t GameId = 0x14;
constexpr uint32_t Identifier = 0x18;  // 16 bytes
constexpr uint32_t GameName = 0x28;
constexpr uint32_t LayoutGeneration = 0x2C;
constexpr uint32_t WindowWidth = 0x3C;
constexpr uint32_t WindowHeight = 0x40;
constexpr uint32_t WindowFlags = 0x44;
constexpr uint32_t DisplayName = 0x64;  // FV 10+
constexpr uint32_t Field68 = 0x68;      // FV 11+, 64-bit
constexpr uint32_t FeatureMask = 0x70;  // FV 12+, 64-bit
constexpr uint32_t Field78 = 0x78;      // FV 13+
constexpr uint32_t Field7C = 0x7C;      // FV 14+
constexpr uint32_t RoomOrder = 0x80;    // count, then that many room indices
// Right after the room order: the game speed, a 64-bit float in frames per second (optional).
}  // namespace WadHeaderField
// The game speed of a header that carries none: the rate a room runs at by default.
constexpr double WAD_DEFAULT_GAME_SPEED = 60.0;
constexpr double WAD_GAME_SPEED_MAX = 1000000.0;  // one frame a microsecond
constexpr uint32_t WAD_HEADER_MIN_LENGTH = WadHeaderField::RoomOrder + 4;

// Header flags word bits.
constexpr uint32_t WAD_FLAG_FULLSCREEN = 0x1;
constexpr uint32_t WAD_FLAG_STORE_BUILD = 0x1000;
constexpr uint32_t WAD_FLAG_ROAMING_SAVE = 0x2000;
constexpr uint32_t WAD_FLAG_NO_CAPTION = 0x4000;
constexpr uint32_t WAD_FLAG_EXTENSION_YES_NO = 0x10000;

// OPTN, new layout (first word negative), offsets from the payload start.
namespace WadOptionsField {
constexpr uint32_t Marker = 0x00;
constexpr uint32_t Version = 0x04;  // must be 2
constexpr uint32_t Flags = 0x08;    // 64-bit
constexpr uint32_t Stored10 = 0x10;
constexpr uint32_t WindowColour = 0x14;
constexpr uint32_t Stored24 = 0x24;
constexpr uint32_t Stored28 = 0x28;
constexpr uint32_t FileOffset34 = 0x34;
constexpr uint32_t Flag38 = 0x38;
constexpr uint32_t ConstantCount = 0x3C;
constexpr uint32_t Constants = 0x40;  // count x (name offset, value offset)
}  // namespace WadOptionsField
constexpr uint32_t WAD_OPTIONS_VERSION = 2;

// OPTN, old layout (first word 0 or more): one 32-bit word per setting.
namespace WadOldOptionsField {
constexpr uint32_t Fullscreen = 0x00;
constexpr uint32_t AudioGroups = 0x08;
constexpr uint32_t ShowCursor = 0x10;
constexpr uint32_t WindowColour = 0x20;
constexpr uint32_t AltEnterFullscreen = 0x3C;
constexpr uint32_t StoredBits10To14 = 0x40;  // five words, the counterparts of bits 10-14
constexpr uint32_t FreezeWhenInactive = 0x58;
constexpr uint32_t ErrorsEndGame = 0x80;
constexpr uint32_t Stored88 = 0x88;  // FV 5+
constexpr uint32_t ConstantCount = 0x8C;
constexpr uint32_t Constants = 0x90;
}  // namespace WadOldOptionsField

// OPTN option flag bits (new layout).
namespace WadOptionBit {
constexpr uint32_t Fullscreen = 0;
constexpr uint32_t AudioGroups = 2;
constexpr uint32_t ShowCursor = 4;
constexpr uint32_t AltEnterFullscreen = 9;
constexpr uint32_t FreezeWhenInactive = 15;
constexpr uint32_t ErrorsEndGame = 21;
constexpr uint32_t StoredFV5 = 23;
constexpr uint32_t IntegerCollisionPositions = 27;
constexpr uint32_t SandboxOff = 28;
constexpr uint32_t ArrayCopyOnWrite = 29;
}  // namespace WadOptionBit

// Record sizes.
constexpr uint32_t WAD_SCRIPT_RECORD = 8;      // name offset, code index
constexpr uint32_t WAD_TEXTURE_RECORD = 28;    // TXTR
constexpr uint32_t WAD_PAGE_ENTRY_MIN = 0x16;  // TPAG: the page index is the int16 at +0x14
constexpr uint32_t WAD_PAGE_ENTRY_PAGE = 0x14;
constexpr uint32_t WAD_FUNCTION_ENTRY = 12;      // name, reference count, first reference
constexpr uint32_t WAD_VARIABLE_ENTRY = 20;      // FV 15+: name, kind, id, references, first
constexpr uint32_t WAD_VARIABLE_ENTRY_OLD = 12;  // below 15: name, references, first
constexpr uint32_t WAD_VARIABLE_HEAD = 12;       // FV 15+: three counts
constexpr uint32_t WAD_CODE_RECORD = 20;         // FV 15+: name, length, -, relative offset, shared
constexpr uint32_t WAD_CODE_RECORD_OLD = 8;      // below 15: name, length, then the instructions
constexpr uint32_t WAD_CODE_BLOCK_FIELD = 12;    // the relative offset counts from this field

// Reference chains inside bytecode: the word at reference + 4 holds the distance to the next
// reference in its low bits (sign-extended): 28 bits, or 29 for variables below format 15.
constexpr uint32_t WAD_CHAIN_DISTANCE_BITS = 28;
constexpr uint32_t WAD_CHAIN_DISTANCE_BITS_OLD_VARIABLE = 29;
constexpr uint32_t WAD_VARIABLE_SLOT_MASK = 0x07FFFFFF;  // the top 5 bits of the word are kept
