// The assembler's table of mnemonics: the listing's names with their top bytes.
#pragma once
#include <cstdint>
#include <string_view>

namespace bytecode {

struct Opcode {
  std::string_view name;
  uint8_t top;  // bits 24-31 of the word; the operand flag (0x40) is added when an operand follows
};

inline constexpr Opcode kOpcodes[] = {
    {"popv", 0x05},   {"conv", 0x07},   {"mul", 0x08},    {"div", 0x09},    {"rem", 0x0A},
    {"mod", 0x0B},    {"add", 0x0C},    {"sub", 0x0D},    {"and", 0x0E},    {"or", 0x0F},
    {"xor", 0x10},    {"neg", 0x11},    {"not", 0x12},    {"shl", 0x13},    {"shr", 0x14},
    {"set", 0x15},    {"pop", 0x45},    {"pushv", 0x80},  {"push.i", 0x84}, {"dup", 0x86},
    {"call", 0x99},   {"ret", 0x9C},    {"exit", 0x9D},   {"popz", 0x9E},   {"b", 0xB6},
    {"bt", 0xB7},     {"bf", 0xB8},     {"pushenv", 0xBA}, {"popenv", 0xBB}, {"push", 0xC0},
    {"push.l", 0xC1}, {"push.g", 0xC2}, {"push.b", 0xC3}};

// Break sub-operations by their 16-bit value (-1 .. -9).
inline constexpr std::string_view kBreakOps[] = {"chkindex", "pushaf",    "popaf",
                                                 "pushac",   "setowner",  "isstaticok",
                                                 "setstatic", "savearef", "restorearef"};

// The instance scopes by name, -1 .. -16 (unnamed: -11, -12).
inline constexpr std::string_view kScopeNames[16] = {
    "self",  "other", "all",   "noone",        "global", "builtin", "local", "localself",
    "stacktop", "keyed", "",   "",             "enclosingarg", "unset", "arg", "static"};

inline constexpr std::string_view kTypeSuffixes[16] = {"d", "f", "i", "l", "b",  "v", "s", "ds",
                                                       "~", "u", "",  "",  "", "",  "", "e"};

// Type suffixes the listing prints after a mnemonic of that top byte.
inline constexpr int32_t SuffixCount(uint8_t top) {
  return (top & 0xA0) == 0x80 ? 1 : (top & 0xA0) == 0 ? 2 : 0;
}

constexpr uint32_t kVarScopeInWord = 0x20000000u;  // scope is the word's immediate
constexpr uint32_t kVarInstanceId = 0x40000000u;   // immediate + 100000 is an instance id
constexpr uint32_t kVarNoIndex = 0x80000000u;      // no array index on the stack
constexpr uint32_t kVarMakeArray = 0x10000000u;
constexpr uint32_t kVarSlotMask = 0x07FFFFFFu;

}  // namespace bytecode
