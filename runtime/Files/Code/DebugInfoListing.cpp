#include "runtime/Files/Code/DebugInfoListing.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSource.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Platform/Console.h"

namespace {

constexpr int32_t kOpPushInt = 132;
constexpr int32_t kOpCallBuiltin = 217;
constexpr int32_t kOpBreak = 255;
constexpr int32_t kOperandFlag = 0x40;
constexpr int32_t kBranchFlag = 0x20;
constexpr int32_t kBytesColumn = 36;
constexpr int32_t kOperandColumn = 46;
constexpr uint32_t kVariableKnownBit = 0x20000000u;
constexpr uint32_t kVariableIdMask = 0x7FFFFFFu;
constexpr int32_t kPieceMax = 4096;

uint32_t ReadU32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// One line of the listing: formatted pieces of at most 4,096 bytes.
class ListingLine {
 public:
  void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char piece[kPieceMax];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    if (written < 0) return;
    if (written >= kPieceMax) written = kPieceMax - 1;
    text_.Append(piece, written);
  }
  void PadTo(int32_t* column, int32_t target) {
    for (; *column < target; ++*column) text_.Append(" ", 1);
  }
  const char* Text() const { return text_.Text(); }

 private:
  TextBuilder text_;
};

// Text of the data file's string chunk by index (uint32 length, then the text); null when the
// index or its offset lies outside the image.
const char* WadString(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= g_DataStrings.count ||
      g_DataStrings.offsets == nullptr || DataFileImage == nullptr) {
    return nullptr;
  }
  const uint32_t offset = ReadU32(g_DataStrings.offsets + 4 * index);
  if (offset == 0 || uint64_t(offset) + 4 >= DataFileSize) return nullptr;
  return reinterpret_cast<const char*>(DataFileImage + offset + 4);
}

const char* DebuggerString(int32_t index) {
  if (index < 0 || index >= g_DebugStringTable.count || g_DebugStringTable.texts == nullptr) {
    return nullptr;
  }
  return g_DebugStringTable.texts[index];
}

void AddQuoted(ListingLine* line, const char* text) {
  if (text != nullptr) line->Add("\"%s\"", text);
  else line->Add("\"<bad string index>\"");
}

void AddOperand(ListingLine* line, int32_t opcode, int32_t type, int16_t value,
                const uint8_t* operand) {
  switch (type) {
    case 0: {
      double number;
      std::memcpy(&number, operand, sizeof number);
      line->Add("%f", number);
      break;
    }
    case 1: {
      float number;
      std::memcpy(&number, operand, sizeof number);
      line->Add("%f", static_cast<double>(number));
      break;
    }
    case 2: {
      const auto number = static_cast<int32_t>(ReadU32(operand));
      const char* name = nullptr;
      if (opcode == kOpCallBuiltin && number >= 0 && number < FUNCTION_ID_SCRIPT_BASE) {
        Function_GetEntry(number, &name, nullptr, nullptr);
      }
      if (name != nullptr) line->Add("%s", name);
      else line->Add("%d", number);
      break;
    }
    case 3: {
      long long number;
      std::memcpy(&number, operand, sizeof number);
      line->Add("%lld", number);
      break;
    }
    case 4:
      line->Add("%s", ReadU32(operand) == 1 ? "true" : "false");
      break;
    case 5: {
      const uint32_t reference = ReadU32(operand);
      const char* name = nullptr;
      if (reference & kVariableKnownBit) {
        name = Variable_GetName(nullptr, static_cast<int32_t>(reference & kVariableIdMask));
      }
      line->Add("$%s$", name != nullptr ? name : "unknown");
      break;
    }
    case 6:
      AddQuoted(line, WadString(static_cast<int32_t>(ReadU32(operand))));
      break;
    case 7:  // no operand bytes follow: the index is the word's 16-bit value
      AddQuoted(line, DebuggerString(value));
      break;
    case 15:
      line->Add("%d", value);
      break;
    default:
      break;
  }
}

}  // namespace

const char* VM_OpcodeName(int32_t opcode, uint32_t word) {
  switch (opcode) {
    case 5: return "popv";
    case 7: return "conv";
    case 8: return "mul";
    case 9: return "div";
    case 10: return "rem";
    case 11: return "mod";
    case 12: return "add";
    case 13: return "sub";
    case 14: return "and";
    case 15: return "or";
    case 16: return "xor";
    case 17: return "neg";
    case 18: return "not";
    case 19: return "shl";
    case 20: return "shr";
    case 21: return "set";
    case 69: return "pop";
    case 128: return "pushv";
    case 132: return "push.i";
    case 134: return "dup";
    case 153:
    case 217: return "call";
    case 156: return "ret";
    case 157: return "exit";
    case 158: return "popz";
    case 182: return "b";
    case 183: return "bt";
    case 184: return "bf";
    case 186: return "pushenv";
    case 187: return "popenv";
    case 192: return "push";
    case 193: return "push.l";
    case 194: return "push.g";
    case 195: return "push.b";
    case kOpBreak:
      switch (static_cast<int16_t>(word & 0xFFFF)) {
        case -9: return "restorearef";
        case -8: return "savearef";
        case -7: return "setstatic";
        case -6: return "isstaticok";
        case -5: return "setowner";
        case -4: return "pushac";
        case -3: return "popaf";
        case -2: return "pushaf";
        case -1: return "chkindex";
        default: return "break";
      }
    default: return "unknown";
  }
}

const char* VM_TypeSuffix(int32_t type) {
  switch (type & 0xF) {
    case 0: return ".d";
    case 1: return ".f";
    case 2: return ".i";
    case 3: return ".l";
    case 4: return ".b";
    case 5: return ".v";
    case 6: return ".s";
    case 7: return ".ds";
    case 8: return ".~";
    case 9: return ".u";
    case 15: return ".e";
    default: return "";
  }
}

int32_t VM_OperandSize(int32_t type) {
  switch (type) {
    case 0:
    case 3: return 8;
    case 1:
    case 2:
    case 4:
    case 5:
    case 6: return 4;
    default: return 0;
  }
}

void VM_ListCode(const uint8_t* code, int32_t size, tagIConsole* console) {
  for (int32_t offset = 0; offset < size;) offset = VM_ListInstruction(code, size, offset, console);
}

int32_t VM_ListInstruction(const uint8_t* code, int32_t size, int32_t offset, tagIConsole* console) {
  if (offset < 0 || offset >= size) return size;
  const uint8_t* at = code + offset;
  const bool wordFits = size - offset >= 4;
  const uint32_t word = wordFits ? ReadU32(at) : 0;
  const auto opcode = static_cast<int32_t>(word >> 24);
  const auto firstType = static_cast<int32_t>((word >> 16) & 0xF);
  const auto secondType = static_cast<int32_t>((word >> 20) & 0xF);
  const auto value = static_cast<int16_t>(word & 0xFFFF);
  int64_t next = int64_t(offset) + 4;
  if (opcode & kOperandFlag) next += VM_OperandSize(firstType);
  const bool truncated = !wordFits || next > size;
  const int32_t end = truncated ? size : static_cast<int32_t>(next);

  ListingLine line;
  line.Add("[%08x] %08x : ", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(at)),
           static_cast<uint32_t>(offset));
  int32_t column = 11;
  for (int32_t i = offset; i < end; ++i, column += 2) line.Add("%02x", code[i]);
  line.PadTo(&column, kBytesColumn);
  if (truncated) {
    line.Add("<truncated>\n");
    if (console) console->Output("%s", line.Text());
    return size;
  }

  const char* name = VM_OpcodeName(opcode, word);
  line.Add("%s", name);
  column += static_cast<int32_t>(std::strlen(name));
  if ((opcode & 0xA0) == 0x80) {
    line.Add("%s", VM_TypeSuffix(firstType));
    column += 2;
  } else if ((opcode & 0xA0) == 0) {
    line.Add("%s%s", VM_TypeSuffix(firstType), VM_TypeSuffix(secondType));
    column += 4;
  }
  line.PadTo(&column, kOperandColumn);

  if (opcode == kOpPushInt) {
    line.Add("%d", value);
  } else if (opcode & kOperandFlag) {
    AddOperand(&line, opcode, firstType, value, at + 4);
  } else if (opcode & kBranchFlag) {
    int32_t words = static_cast<int32_t>(word & 0x7FFFFF);
    if (words & 0x400000) words -= 0x800000;  // sign-extend the 23 bits
    line.Add("0x%08x", static_cast<uint32_t>(offset + words * 4));
  }
  line.Add("\n");
  if (console) console->Output("%s", line.Text());
  return end;
}
