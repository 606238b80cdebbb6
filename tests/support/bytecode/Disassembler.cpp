/*
 * Turns a VM_ListCode listing back into assembler text. Disassemble parses each line with ReadLine
 * into a ListedInstruction, collects the branch targets that deserve a label, and then has a
 * Writer render the lines in order. The Writer decides from the instruction's bytes and takes
 * names from the Symbols callbacks first, falling back on the listing's operand text. A line that
 * fails at either stage is kept as an ".error" line, so nothing in the input vanishes silently.
 */
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "runtime/Files/Code/DebugInfoListing.h"
#include "runtime/Files/Code/VMInstruction.h"
#include "runtime/Platform/Console.h"
#include "tests/support/bytecode/Assembler.h"
#include "tests/support/bytecode/Opcodes.h"

namespace bytecode {
namespace {

// One line of the listing: where the instruction lies, its bytes, mnemonic and operand text.
struct ListedInstruction {
  int32_t offset = 0;
  std::vector<uint8_t> bytes;
  std::string mnemonic;
  std::string operand;
  std::string source;
};

// Little-endian, with bytes past the end read as zero: the two bytes 01 02 give 0x0201. Callers
// can therefore ask for an operand that a short instruction doesn't have.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) v |= uint32_t(bytes[at + i]) << (8 * i);
  return v;
}

// Relies on the listing's fixed layout: '[' first, the hex offset from column 11, then " : ", the
// bytes as unspaced hex pairs, the mnemonic and the operand. The source line is stored before any
// check so that a rejected line can still be echoed.
bool ReadLine(const std::string& line, ListedInstruction* out) {
  out->source = line;
  size_t colon = line.find(" : ");
  if (line.size() < 11 || line[0] != '[' || colon == std::string::npos) return false;
  out->offset = int32_t(std::strtoul(line.c_str() + 11, nullptr, 16));
  size_t at = colon + 3;
  // The blank after the bytes ends this loop; without it a mnemonic such as "add" would be eaten
  // as hex digits.
  while (at + 1 < line.size() && std::isxdigit(uint8_t(line[at])) && std::isxdigit(uint8_t(line[at + 1]))) {
    out->bytes.push_back(uint8_t(std::strtoul(line.substr(at, 2).c_str(), nullptr, 16)));
    at += 2;
  }
  while (at < line.size() && line[at] == ' ') ++at;
  size_t end = line.find(' ', at);
  out->mnemonic = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
  if (end != std::string::npos) {
    size_t op = line.find_first_not_of(' ', end);
    if (op != std::string::npos) out->operand = line.substr(op);
  }
  return out->bytes.size() >= 4 && out->mnemonic != "<truncated>";
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '"' || c == '\\') out += std::string("\\") + c;
    else out += c;
  }
  return out + "\"";
}

// to_chars gives the fewest digits that read back to the same value of type T, so T must match the
// operand: 0.1f prints as 0.1, but widened to double it would print a long tail.
template <typename T>
std::string Shortest(T value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

// With the instance flag an immediate of 3 becomes 100003. Otherwise -1 maps to index 0 ("self")
// and -5 to index 4 ("global"); the unnamed -11 and -12, and object indices, stay numbers.
std::string ScopeText(int32_t immediate, uint32_t reference) {
  if (reference & kVarInstanceId) return std::to_string(immediate + 100000);
  if (immediate <= -1 && immediate >= -16 && !kScopeNames[-1 - immediate].empty()) {
    return std::string(kScopeNames[-1 - immediate]);
  }
  return std::to_string(immediate);
}

class Writer {
 public:
  Writer(const Symbols& symbols, const std::map<int32_t, std::string>& labels)
      : symbols_(symbols), labels_(labels) {}

  // The assembler's text of one listed instruction; empty when it cannot be read back.
  std::string Instruction(const ListedInstruction& in) {
    const uint32_t word = WordAt(in.bytes, 0);
    const uint8_t top = uint8_t(word >> 24);
    const int32_t immediate = int16_t(word & 0xFFFF);
    if (in.mnemonic.rfind("unknown", 0) == 0) return ".word " + Hex(word);
    // Must come before the tests of bits 0x20 and 0x40, because 0xFF has both set and would be
    // taken for a branch.
    if (top == 0xFF) {
      std::string text = in.mnemonic;
      if (in.mnemonic == "break") text += " " + std::to_string(immediate);
      if ((word & 0xFF0000) != 0x0F0000) text += " types=" + Hex(word >> 16 & 0xFF, 2);
      return text;
    }
    std::string text = in.mnemonic;
    if (top & 0x20) {
      // Branch offsets count words from the branch itself, hence the factor 4. A target without a
      // label, such as one inside another instruction, is written as a signed word distance.
      const int32_t target = in.offset + VM_BranchOffset(word) * 4;
      auto label = labels_.find(target);
      if (label != labels_.end()) text += " " + label->second;
      else text += " " + Signed(VM_BranchOffset(word));
      if (word & 0x800000) text += " struct";
      return text;
    }
    // Set once the operand text already accounts for the word's low 16 bits; otherwise they are
    // appended below, so that no set bit is lost.
    bool immUsed = false;
    if (top == 0x84) {
      text += " " + std::to_string(immediate);
      immUsed = true;
    } else if (top & 0x40) {
      std::string operand;
      if (!Operand(in, word, &operand, &immUsed)) return std::string();
      if (!operand.empty()) text += " " + operand;
    }
    // Low bits confined to 8-11 are shown as a mode: 0x0100 gives mode=1, while 0x0102 gives
    // imm=258.
    if (!immUsed && (word & 0xFFFF) != 0) {
      if ((word & 0xF0FF) == 0) text += " mode=" + std::to_string(word >> 8 & 0xF);
      else text += " imm=" + std::to_string(immediate);
    }
    return text;
  }

 private:
  // Picks the operand's form by the word's first type. False means no usable text was found, which
  // Instruction passes on as an empty string.
  bool Operand(const ListedInstruction& in, uint32_t word, std::string* out, bool* immUsed) {
    const int32_t type = VM_FirstType(word);
    const uint32_t operand = WordAt(in.bytes, 4);
    const uint64_t wide = uint64_t(operand) | uint64_t(WordAt(in.bytes, 8)) << 32;
    switch (type) {
      case VM_TYPE_DOUBLE: {
        double d;
        std::memcpy(&d, &wide, 8);
        *out = Shortest(d);
        return true;
      }
      case VM_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, &operand, 4);
        *out = Shortest(f);
        return true;
      }
      case VM_TYPE_INT32: {
        // The listing names built-in functions itself; scripts come from the symbols.
        std::string name = symbols_.function ? symbols_.function(int32_t(operand)) : "";
        // Only listing text that doesn't start like a number counts as a function name; a plain
        // integer is printed from the operand bytes.
        if (name.empty() && !in.operand.empty() && !std::isdigit(uint8_t(in.operand[0])) &&
            in.operand[0] != '-') {
          name = in.operand;
        }
        *out = name.empty() ? std::to_string(int32_t(operand)) : name;
        return true;
      }
      case VM_TYPE_INT64:
        *out = std::to_string(int64_t(wide));
        return true;
      case VM_TYPE_BOOL:
        *out = operand == 1 ? "true" : operand == 0 ? "false" : std::to_string(int32_t(operand));
        return true;
      case VM_TYPE_VARIABLE: {
        // The symbols know the module's ids; the listing names them by the runtime's tables.
        std::string name = symbols_.variable ? symbols_.variable(int32_t(operand & kVarSlotMask)) : "";
        // The listing's name has one delimiter on each side, which is stripped; its placeholders
        // for unknown names are refused.
        if (name.empty() && in.operand.size() > 2 && in.operand != "$unknown$" && in.operand[1] != '<') {
          name = in.operand.substr(1, in.operand.size() - 2);
        }
        if (name.empty()) return false;
        std::string scope = "stack";
        // Example: operand 0xA0000005 with low bits 0xFFFF has the scope in the word and no index,
        // so slot 5 named x reads "self.x". Without the scope flag the low bits are not part of
        // the text and immUsed stays false.
        if (operand & kVarScopeInWord) {
          scope = ScopeText(int16_t(word & 0xFFFF), operand);
          *immUsed = true;
        }
        *out = scope + "." + name + ((operand & kVarNoIndex) ? "" : "[]") +
               ((operand & kVarMakeArray) ? "+" : "");
        return true;
      }
      case VM_TYPE_STRING: {
        // With a resolver the text is quoted afresh from the string index; without one the
        // listing's operand is used as it stands.
        if (symbols_.text) {
          *out = Quote(symbols_.text(int32_t(operand)));
          return true;
        }
        *out = in.operand;
        return in.operand != "\"<bad string index>\"";
      }
      case VM_TYPE_INT16:
        *out = std::to_string(int16_t(word & 0xFFFF));
        *immUsed = true;
        return true;
      // Other types have no operand text, so the mnemonic stands alone.
      default:
        return true;
    }
  }

  static std::string Hex(uint32_t v, int digits = 8) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, v);
    return buffer;
  }
  static std::string Signed(int32_t v) { return (v >= 0 ? "+" : "") + std::to_string(v); }

  // Both are held by reference, so the symbols and the label map must outlive the Writer.
  const Symbols& symbols_;
  const std::map<int32_t, std::string>& labels_;
};

// Collects console output in a string. One Output call keeps at most 8191 characters; the rest is
// cut.
class StringConsole : public tagIConsole {
 public:
  void Output(const char* format, ...) override {
    char buffer[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    text += buffer;
  }
  std::string text;
};

}  // namespace

std::string Listing(const std::vector<uint32_t>& words) {
  StringConsole console;
  VM_ListCode(reinterpret_cast<const uint8_t*>(words.data()), int32_t(words.size() * 4), &console);
  return console.text;
}

// Needs two passes, since a forward branch can name a label only after all instruction offsets are
// known.
std::string Disassemble(const std::string& listing, const Symbols& symbols) {
  std::vector<ListedInstruction> lines;
  std::vector<bool> readable;
  size_t start = 0;
  int32_t size = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    ListedInstruction in;
    readable.push_back(ReadLine(listing.substr(start, end - start), &in));
    // After the loop this is the offset just past the last line, which a branch may target as the
    // end of the code.
    size = in.offset + int32_t(in.bytes.size());
    lines.push_back(std::move(in));
    start = end + 1;
  }
  // Branch targets that start an instruction (or the end of the code) get labels, in order.
  std::set<int32_t> starts;
  for (const ListedInstruction& in : lines) starts.insert(in.offset);
  starts.insert(size);
  std::set<int32_t> targets;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!readable[i]) continue;
    const uint32_t word = WordAt(lines[i].bytes, 0);
    // 0xFF is excluded because break operations also carry the branch bit.
    if ((word >> 24 & 0x20) && word >> 24 != 0xFF) {
      const int32_t target = lines[i].offset + VM_BranchOffset(word) * 4;
      if (starts.count(target)) targets.insert(target);
    }
  }
  std::map<int32_t, std::string> labels;
  // The set is sorted, so labels are numbered by address: targets 0 and 12 become L1 and L2. The
  // right side is evaluated before labels[t] inserts its entry, which is why the count needs the +
  // 1.
  for (int32_t t : targets) labels[t] = "L" + std::to_string(labels.size() + 1);
  Writer writer(symbols, labels);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto label = labels.find(lines[i].offset); label != labels.end()) out += label->second + ":\n";
    std::string text = readable[i] ? writer.Instruction(lines[i]) : std::string();
    out += (text.empty() ? ".error " + lines[i].source : text) + "\n";
  }
  if (auto label = labels.find(size); label != labels.end() && size > 0) out += label->second + ":\n";
  return out;
}

Symbols SymbolsOf(const Module& module, const std::function<int32_t(const std::string&)>& variableId,
                  const std::function<int32_t(const std::string&)>& functionId) {
  std::map<int32_t, std::string> variables, functions;
  // Masked like the slot that Operand looks up, so an id of -1 is found under 0x07FFFFFF. If two
  // names share an id, the later one wins.
  for (const NamedRefs& v : module.variables) variables[variableId(v.name) & int32_t(kVarSlotMask)] = v.name;
  for (const NamedRefs& f : module.functions) functions[functionId(f.name)] = f.name;
  Symbols symbols;
  // The lambdas capture copies of the maps and strings, so the Symbols remain valid after the
  // module is gone.
  symbols.variable = [variables](int32_t id) {
    auto found = variables.find(id);
    return found == variables.end() ? std::string() : found->second;
  };
  symbols.function = [functions](int32_t id) {
    auto found = functions.find(id);
    return found == functions.end() ? std::string() : found->second;
  };
  std::vector<std::string> strings = module.strings;
  symbols.text = [strings](int32_t index) {
    return index >= 0 && size_t(index) < strings.size() ? strings[size_t(index)] : std::string();
  };
  return symbols;
}

}  // namespace bytecode
