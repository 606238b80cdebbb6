/*
 * Turns assembly text into a Module: 32-bit instruction words, a string table and lists of the
 * places that name variables and functions. Assemble passes the text line by line to a fresh
 * LineAssembler, which cuts it into tokens, records labels, then appends the instruction word and
 * its operand words. Branches to labels are kept as fixups and patched after the last line, so a
 * label may be used before it is defined. The first error stops the work and is left in the
 * module's error text. Link later writes the ids of variables and functions into the operand
 * words.
 */
#include "tests/support/bytecode/Assembler.h"

#include <charconv>
#include <cstring>
#include <map>

#include "runtime/Files/Code/VMInstruction.h"
#include "tests/support/bytecode/Opcodes.h"

namespace bytecode {
namespace {

// Break words carry the operand flag, so their first type is 15: no operand bytes follow.
constexpr uint32_t kBreakTop = 0xFF0F0000u;

// Compares ASCII ranges directly, so the answer does not depend on the locale and a char with a
// negative value is simply refused.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads a whole token as a signed number, decimal or 0x hex, and leaves *out alone on failure.
// Callers check the range for their own field.
bool ParseInt(std::string_view text, int64_t* out) {
  if (text.empty()) return false;
  int base = 10;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // The size test wants a digit after the prefix: a bare "0x" stays decimal, stops at the 'x' and
  // is refused.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // The magnitude is read unsigned so that all 64 bits can be written in hex: 0xFFFFFFFFFFFFFFFF
  // comes out as -1. It also makes a second sign, as in "+-5", an error.
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  *out = negative ? -int64_t(value) : int64_t(value);
  return true;
}

// std::from_chars takes a leading '-' but not a '+', so the plus is dropped first. The whole token
// must be used up: "1.5x" is refused.
bool ParseReal(std::string_view text, double* out) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Finds the entry for a name or appends an empty one, so names stand in order of first use. The
// reference lasts only until the list grows again, so use it at once.
NamedRefs& Named(std::vector<NamedRefs>* list, std::string_view name) {
  for (NamedRefs& n : *list) {
    if (n.name == name) return n;
  }
  list->push_back(NamedRefs{std::string(name), {}});
  return list->back();
}

// One source line cut into tokens; a string literal is one token with its quotes.
struct Token {
  // A view into the text given to Assemble, not a copy; fixups hold such tokens until that text
  // has been read to its end.
  std::string_view text;
  int32_t column;
};

// Handles one source line and is then dropped; the module, labels and fixups it writes to are
// shared by the lines through pointers.
class LineAssembler {
 public:
  LineAssembler(Module* module, std::map<std::string, int32_t>* labels,
                std::vector<std::pair<size_t, Token>>* fixups, int32_t lineNumber)
      : module_(module), labels_(labels), fixups_(fixups), line_(lineNumber) {}

  bool Run(std::string_view line) {
    if (!Tokenize(line)) return false;
    size_t at = 0;
    // Several labels may stand before one instruction, or alone on a line, where they mark
    // whatever word comes next. No token is empty, so back() is valid, and a string literal ends
    // in its quote, so it is not taken for a label.
    while (at < tokens_.size() && tokens_[at].text.back() == ':') {
      std::string name(tokens_[at].text.substr(0, tokens_[at].text.size() - 1));
      if (name.empty() || !IsNameChar(name[0])) return Fail(tokens_[at], "bad label");
      // A label's value is the byte offset of the next word: after three words it is 12.
      if (!labels_->emplace(name, int32_t(module_->words.size() * 4)).second) {
        return Fail(tokens_[at], "label '" + name + "' is defined twice");
      }
      ++at;
    }
    if (at == tokens_.size()) return true;
    return Instruction(at);
  }

  // Always returns false, so a caller can report and give up in one statement. Words already
  // appended stay in the module.
  bool Fail(const Token& token, const std::string& what) {
    module_->error = "line " + std::to_string(line_) + ", column " + std::to_string(token.column) +
                     ": " + what;
    return false;
  }

 private:
  // Commas count as blanks and ';' starts a comment, except inside a string literal, where both
  // are plain characters.
  bool Tokenize(std::string_view line) {
    size_t i = 0;
    while (i < line.size()) {
      char c = line[i];
      if (c == ';') break;
      if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
        ++i;
        continue;
      }
      size_t start = i;
      if (c == '"') {
        for (++i; i < line.size() && line[i] != '"'; ++i) {
          // Skips the escaped character, so \" does not close the literal. A backslash at the end
          // of the line moves i past the end, which the test below reports as unterminated.
          if (line[i] == '\\') ++i;
        }
        if (i >= line.size()) {
          return Fail(Token{"", int32_t(start + 1)}, "unterminated string");
        }
        ++i;
      } else {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',' &&
               line[i] != ';' && line[i] != '\r') {
          ++i;
        }
      }
      tokens_.push_back(Token{line.substr(start, i - start), int32_t(start + 1)});
    }
    return true;
  }

  // Splits "add.v.v" into a table entry and its type suffixes.
  bool Mnemonic(const Token& token, uint8_t* top, int32_t types[2], int32_t* count) {
    std::string_view text = token.text;
    for (const Opcode& op : kOpcodes) {
      // A prefix match is not enough: the name must be followed by '.' or the end, or a short
      // mnemonic would match a longer one that starts with it.
      if (text.substr(0, op.name.size()) != op.name) continue;
      std::string_view rest = text.substr(op.name.size());
      if (!rest.empty() && rest[0] != '.') continue;
      int32_t n = 0;
      types[0] = types[1] = 0;
      bool good = true;
      while (!rest.empty() && good) {
        rest.remove_prefix(1);
        size_t dot = rest.find('.');
        std::string_view suffix = rest.substr(0, dot);
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot);
        good = false;
        for (int32_t t = 0; t < 16 && n < 2; ++t) {
          // Empty table entries are passed over, so the empty suffix of "add." matches nothing and
          // is refused. A third suffix fails too, as n is already 2.
          if (!kTypeSuffixes[t].empty() && kTypeSuffixes[t] == suffix) {
            types[n++] = t;
            good = true;
            break;
          }
        }
      }
      // The search goes on after a mismatch, so a later entry with the same name but another
      // number of suffixes can still match.
      if (!good || n != SuffixCount(op.top)) continue;
      *top = op.top;
      *count = n;
      return true;
    }
    // Nothing matched; this second pass only picks a clearer message for a suffix on a mnemonic
    // that takes none.
    for (const Opcode& op : kOpcodes) {
      std::string_view name = op.name;
      if (text.substr(0, name.size()) == name &&
          (text.size() == name.size() || text[name.size()] == '.') && SuffixCount(op.top) == 0 &&
          text.size() != name.size()) {
        return Fail(token, "'" + std::string(name) + "' takes no type suffix");
      }
    }
    return Fail(token, "unknown mnemonic or type suffixes '" + std::string(text) + "'");
  }

  bool Instruction(size_t at) {
    const Token& head = tokens_[at++];
    uint32_t word = 0;
    if (head.text == ".word") {
      int64_t v;
      if (at >= tokens_.size() || !ParseInt(tokens_[at].text, &v)) return Fail(head, ".word needs a number");
      module_->words.push_back(uint32_t(v));
      return End(at + 1);
    }
    for (int32_t i = 0; i < 9; ++i) {
      if (head.text == kBreakOps[i]) {
        // The cast to 16 bits keeps the sign extension out of the type bits: the third name (i =
        // 2) gives sub-code -3 and the word 0xFF0FFFFD.
        module_->words.push_back(kBreakTop | uint16_t(-1 - i));
        return Fields(at, module_->words.size() - 1, true, true);
      }
    }
    if (head.text == "break") {
      int64_t v;
      if (at >= tokens_.size() || !ParseInt(tokens_[at].text, &v) || v < -32768 || v > 32767) {
        return Fail(at < tokens_.size() ? tokens_[at] : head, "break needs a 16-bit sub-code");
      }
      module_->words.push_back(kBreakTop | uint16_t(v));
      return Fields(at + 1, module_->words.size() - 1, true, true);
    }
    uint8_t top = 0;
    int32_t types[2] = {0, 0};
    int32_t count = 0;
    if (!Mnemonic(head, &top, types, &count)) return false;
    // The opcode sits in the top byte, the first type in bits 16-19 and the second in bits 20-23:
    // types 5 and 2 make that byte 0x25.
    word = uint32_t(top) << 24 | uint32_t(types[0]) << 16 | uint32_t(types[1]) << 20;
    const size_t index = module_->words.size();
    module_->words.push_back(word);
    if (top & 0x20) return Branch(at, index);
    if (top == 0x84) return Immediate(at, index, head);
    // A call takes its function operand inline; without one it is the short form.
    const bool operandForm = (top & 0x40) != 0 || (top == 0x99 && at < tokens_.size() &&
                                                   tokens_[at].text.find('=') == std::string_view::npos);
    if (!operandForm) return Fields(at, index, false, false);
    // Adds the operand flag to the call's opcode, making 0x99 into 0xD9. A token with '=' is a
    // field rather than a function, so a call followed by one keeps 0x99.
    if (top == 0x99) module_->words[index] |= 0x40000000u;
    // Types without inline bytes end here. A 16-bit integer goes on, because its value is still
    // written in the source but stored in the word's low half.
    if (VMInlineOperandSize[types[0]] == 0 && types[0] != VM_TYPE_INT16) return Fields(at, index, false, false);
    if (at >= tokens_.size()) return Fail(head, "operand missing");
    bool immUsed = false;
    if (!Operand(tokens_[at], index, types[0], &immUsed)) return false;
    return Fields(at + 1, index, immUsed, false);
  }

  bool Immediate(size_t at, size_t index, const Token& head) {
    int64_t v;
    if (at >= tokens_.size() || !ParseInt(tokens_[at].text, &v)) return Fail(head, "immediate missing");
    if (v < -32768 || v > 32767) return Fail(tokens_[at], "immediate out of 16-bit range");
    // The cast keeps the low 16 bits, so -1 becomes 0xFFFF without touching the opcode or types.
    // The field is then marked as used, which bars imm= and mode=.
    module_->words[index] |= uint16_t(v);
    return Fields(at + 1, index, true, false);
  }

  bool Branch(size_t at, size_t index) {
    uint32_t& word = module_->words[index];
    // Opcode 0xFF also has the 0x20 bit that leads here, but it takes no target.
    if (word >> 24 == 0xFF) return End(at);
    if (at >= tokens_.size()) return Fail(tokens_[0], "branch target missing");
    const Token& target = tokens_[at];
    int64_t v;
    if (target.text[0] == '+' || target.text[0] == '-') {
      // The offset counts words and must fit 23 signed bits; -2 is stored as 0x7FFFFE. The sign is
      // what tells an offset from a label, so a forward offset needs its '+'.
      if (!ParseInt(target.text, &v) || v < -0x400000 || v > 0x3FFFFF) {
        return Fail(target, "bad word offset");
      }
      word |= uint32_t(v) & 0x7FFFFF;
    } else {
      fixups_->push_back({index, target});
    }
    ++at;
    if (at < tokens_.size() && tokens_[at].text == "struct") {
      // Bit 23 lies just above the offset, so this flag and the offset can be set in either order.
      word |= 0x800000u;
      ++at;
    }
    return End(at);
  }

  bool Operand(const Token& token, size_t index, int32_t type, bool* immUsed) {
    uint32_t& word = module_->words[index];
    std::string_view text = token.text;
    int64_t i;
    double d;
    switch (type) {
      case VM_TYPE_DOUBLE:
      case VM_TYPE_FLOAT: {
        if (!ParseReal(text, &d)) return Fail(token, "expected a number");
        if (type == VM_TYPE_DOUBLE) {
          uint64_t bits;
          std::memcpy(&bits, &d, 8);
          // 64-bit values take two words, the low half first; the 64-bit integer case below keeps
          // the same order.
          module_->words.push_back(uint32_t(bits));
          module_->words.push_back(uint32_t(bits >> 32));
        } else {
          float f = float(d);
          uint32_t bits;
          std::memcpy(&bits, &f, 4);
          module_->words.push_back(bits);
        }
        return true;
      }
      case VM_TYPE_INT32:
        if (ParseInt(text, &i)) {
          // The limits are signed, so 0xFFFFFFFF reads as 4294967295 and is refused; the same bits
          // are written as -1.
          if (i < INT32_MIN || i > INT32_MAX) return Fail(token, "value out of 32-bit range");
          module_->words.push_back(uint32_t(i));
          return true;
        }
        // The runtime's own hooks are named "@@name@@".
        if (!IsNameChar(text[0]) && text[0] != '@') return Fail(token, "expected an integer or a function name");
        // Records the index of the instruction word, not of the operand; Link finds the operand at
        // the next word. The zero pushed here holds its place until then.
        Named(&module_->functions, text).words.push_back(uint32_t(index));
        module_->words.push_back(0);
        return true;
      case VM_TYPE_INT64:
        if (!ParseInt(text, &i)) return Fail(token, "expected an integer");
        module_->words.push_back(uint32_t(uint64_t(i)));
        module_->words.push_back(uint32_t(uint64_t(i) >> 32));
        return true;
      case VM_TYPE_BOOL:
        if (text == "true") i = 1;
        else if (text == "false") i = 0;
        else if (!ParseInt(text, &i)) return Fail(token, "expected true, false or an integer");
        module_->words.push_back(uint32_t(i));
        return true;
      case VM_TYPE_VARIABLE:
        return Variable(token, index, immUsed);
      case VM_TYPE_STRING:
        return String(token);
      case VM_TYPE_DEBUG_STRING:
        if (!ParseInt(text, &i)) return Fail(token, "expected a string index");
        module_->words.push_back(uint32_t(i));
        return true;
      case VM_TYPE_INT16:
        if (!ParseInt(text, &i) || i < -32768 || i > 32767) return Fail(token, "expected a 16-bit integer");
        word |= uint16_t(i);
        *immUsed = true;
        return true;
      default:
        return Fail(token, "this operand type takes no operand");
    }
  }

  bool String(const Token& token) {
    std::string_view text = token.text;
    if (text.size() < 2 || text[0] != '"') return Fail(token, "expected a string literal");
    std::string value;
    // Stops before the closing quote. Tokenize has made sure that quote is not escaped, so the
    // character after a backslash is still inside the literal.
    for (size_t i = 1; i + 1 < text.size(); ++i) {
      char c = text[i];
      if (c == '\\') {
        c = text[++i];
        if (c == 'n') c = '\n';
        else if (c == 't') c = '\t';
        else if (c != '\\' && c != '"') return Fail(token, "unknown escape");
      }
      value.push_back(c);
    }
    uint32_t id = 0;
    while (id < module_->strings.size() && module_->strings[id] != value) ++id;
    // Equal strings share one entry, and the operand is the index in the table.
    if (id == module_->strings.size()) module_->strings.push_back(value);
    module_->words.push_back(id);
    return true;
  }

  bool Variable(const Token& token, size_t index, bool* immUsed) {
    std::string_view text = token.text;
    size_t dot = text.find('.');
    if (dot == std::string_view::npos) return Fail(token, "expected scope.name");
    std::string_view scope = text.substr(0, dot);
    std::string_view name = text.substr(dot + 1);
    // Starts as a plain variable; the suffixes change the flags. '+' is taken off before "[]", so
    // the two together are written "self.a[]+".
    uint32_t reference = kVarNoIndex;
    if (name.size() > 1 && name.back() == '+') {
      reference |= kVarMakeArray;
      name.remove_suffix(1);
    }
    if (name.size() > 2 && name.substr(name.size() - 2) == "[]") {
      reference &= ~kVarNoIndex;
      name.remove_suffix(2);
    }
    if (name.empty()) return Fail(token, "variable name missing");
    for (char c : name) {
      if (!IsNameChar(c)) return Fail(token, "bad variable name '" + std::string(name) + "'");
    }
    uint32_t& word = module_->words[index];
    // With the scope "stack" the word's low half stays free, so imm= and mode= may still follow.
    if (scope != "stack") {
      int64_t n = 0;
      bool named = false;
      for (int32_t s = 0; s < 16; ++s) {
        if (!kScopeNames[s].empty() && kScopeNames[s] == scope) {
          // Named scopes count down from -1: table entry 0 is -1, entry 4 is -5.
          n = -1 - s;
          named = true;
        }
      }
      if (!named && !ParseInt(scope, &n)) return Fail(token, "unknown scope '" + std::string(scope) + "'");
      // Instance ids start at 100000, too big for 16 bits, so the distance from there is stored
      // with a flag: 100005 becomes 5. The range check below therefore ends ids at 132767.
      if (n >= 100000) {
        reference |= kVarInstanceId;
        n -= 100000;
      }
      if (n < -32768 || n > 32767) return Fail(token, "scope out of range");
      reference |= kVarScopeInWord;
      // Must come before the push_back below, which may move the words and leave this reference
      // dangling.
      word |= uint16_t(n);
      *immUsed = true;
    }
    Named(&module_->variables, name).words.push_back(uint32_t(index));
    module_->words.push_back(reference);
    return true;
  }

  // imm=N and mode=N set the word's low bits when the operand has not; types=0xNN on a break.
  bool Fields(size_t at, size_t index, bool immUsed, bool isBreak) {
    uint32_t& word = module_->words[index];
    for (; at < tokens_.size(); ++at) {
      const Token& t = tokens_[at];
      size_t eq = t.text.find('=');
      int64_t v;
      if (eq == std::string_view::npos || !ParseInt(t.text.substr(eq + 1), &v)) {
        return Fail(t, "unexpected '" + std::string(t.text) + "'");
      }
      // Fields apply from left to right, and imm= replaces the whole low half while mode= changes
      // only bits 8-11. So "imm=1 mode=3" gives 0x0301, but "mode=3 imm=1" gives 0x0001.
      std::string_view key = t.text.substr(0, eq);
      if (key == "types" && isBreak && v >= 0 && v <= 0xFF) {
        // A break word has the operand flag: its first type must not call for operand bytes.
        if (VMInlineOperandSize[v & 0xF] != 0) return Fail(t, "a break's first type takes no operand");
        word = (word & 0xFF00FFFFu) | uint32_t(v) << 16;
      } else if (key == "imm" && !immUsed && v >= -32768 && v <= 32767) {
        word = (word & 0xFFFF0000u) | uint16_t(v);
      } else if (key == "mode" && !immUsed && v >= 0 && v <= 15) {
        word = (word & ~0xF00u) | uint32_t(v) << 8;
      } else {
        return Fail(t, "field '" + std::string(t.text) + "' is not allowed here");
      }
    }
    return true;
  }

  // For forms that take no fields: any token left over is an error.
  bool End(size_t at) {
    if (at < tokens_.size()) return Fail(tokens_[at], "unexpected '" + std::string(tokens_[at].text) + "'");
    return true;
  }

  Module* module_;
  std::map<std::string, int32_t>* labels_;
  std::vector<std::pair<size_t, Token>>* fixups_;
  int32_t line_;
  std::vector<Token> tokens_;
};

}  // namespace

Module Assemble(std::string_view text) {
  Module module;
  std::map<std::string, int32_t> labels;
  std::vector<std::pair<size_t, Token>> fixups;
  std::vector<int32_t> fixupLines;
  int32_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    const size_t before = fixups.size();
    LineAssembler assembler(&module, &labels, &fixups, lineNumber);
    if (!assembler.Run(line)) return module;
    // Keeps fixupLines in step with fixups, as the token knows its column but not its line.
    for (size_t i = before; i < fixups.size(); ++i) fixupLines.push_back(lineNumber);
  }
  for (size_t i = 0; i < fixups.size(); ++i) {
    auto [index, token] = fixups[i];
    auto found = labels.find(std::string(token.text));
    if (found == labels.end()) {
      module.error = "line " + std::to_string(fixupLines[i]) + ", column " +
                     std::to_string(token.column) + ": undefined label '" +
                     std::string(token.text) + "'";
      return module;
    }
    // The distance is counted from the branch word itself, not the one after it: a branch at word
    // 5 to a label at word 2 (byte 8) gives (8 - 20) / 4 = -3, stored as 0x7FFFFD. A "struct" flag
    // in bit 23 survives the OR.
    const int32_t words = (found->second - int32_t(index) * 4) / 4;
    module.words[index] |= uint32_t(words) & 0x7FFFFF;
  }
  return module;
}

// Asks for each listed name's id once and writes it to all its places. Run it after Assemble has
// succeeded and before words are inserted or removed, since the lists hold word indices.
void Link(Module* module, const std::function<int32_t(const std::string&)>& variableId,
          const std::function<int32_t(const std::string&)>& functionId) {
  for (const NamedRefs& v : module->variables) {
    const uint32_t id = uint32_t(variableId(v.name)) & kVarSlotMask;
    for (uint32_t w : v.words) {
      uint32_t& operand = module->words[w + 1];
      // Replaces just the slot bits and keeps the flags Variable stored beside them; a function
      // operand below is the id alone and is overwritten whole.
      operand = (operand & ~kVarSlotMask) | id;
    }
  }
  for (const NamedRefs& f : module->functions) {
    const uint32_t id = uint32_t(functionId(f.name));
    for (uint32_t w : f.words) module->words[w + 1] = id;
  }
}

}  // namespace bytecode
