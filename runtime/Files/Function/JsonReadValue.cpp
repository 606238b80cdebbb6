// json_parse's values read straight from the text, with no json-c tree in between.
//
// The reader takes the plain form of JSON only, the form whose every answer is known to be
// json-c's: objects, arrays, double-quoted strings (the two-character escapes and \u escapes
// other than lone surrogates; raw bytes are copied as they stand), numbers in the standard
// grammar (integers of up to 18 digits, other numbers that convert without range error), the
// lower-case literals, the four white-space characters, and at most kDirectDepth levels. Anything
// else (comments, single quotes, trailing commas, NaN and Infinity, long integers, text after the
// value, deep nesting, bad input) is left to json-c, which then gives the value or the error.
//
// A first pass checks the whole text into a tape of tokens, so nothing is built for a text that
// goes to json-c; the second pass builds the values in json-c's conversion order: an object's
// members in text order, each value before its key's name is looked up; an array's elements from
// the last to the first (the order new member names get their slot ids); a key met twice in an
// object keeps its first place and takes its last value.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScopedValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Function/Json.h"

namespace {

// Well inside json-c's own nesting limit.
constexpr int32_t kDirectDepth = 24;
// Integers of up to this many digits are exact in an int64, as json-c reads them.
constexpr int32_t kExactDigits = 18;

enum TokenKind : uint8_t { kObject, kArray, kSourceString, kScratchString, kNumber, kTrue, kFalse, kNull };

// Containers: `end` is the index after their last token, `count` their members or elements.
// Strings: `offset` into the source text or the scratch bytes, `count` their length. Object
// members are a key (a scratch string ended by a zero byte) followed by the value's tokens.
struct Token {
  TokenKind kind;
  uint32_t count;
  union {
    uint64_t offset;
    uint32_t end;
    double number;
  };
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int32_t HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of the four hex digits at `at`, or -1.
int32_t ReadHex4(const char* at) {
  int32_t unit = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t digit = HexValue(at[i]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

void AppendUtf8(std::vector<char>& out, uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

class TapeScanner {
 public:
  TapeScanner(const char* text, std::vector<Token>& tape, std::vector<char>& scratch)
      : text_(text), tape_(tape), scratch_(scratch) {}

  // True when the whole text is one value of the plain form (white space around it allowed).
  bool ScanDocument() {
    const char* at = SkipSpace(text_);
    at = ScanValue(at, 0);
    if (at == nullptr) return false;
    return *SkipSpace(at) == '\0';
  }

 private:
  static const char* SkipSpace(const char* at) {
    while (IsSpace(*at)) ++at;
    return at;
  }

  void Push(TokenKind kind, uint32_t count, uint64_t offset) {
    Token& token = tape_.emplace_back();
    token.kind = kind;
    token.count = count;
    token.offset = offset;
  }

  const char* ScanValue(const char* at, int32_t depth) {
    switch (*at) {
      case '{': return depth < kDirectDepth ? ScanObject(at + 1, depth + 1) : nullptr;
      case '[': return depth < kDirectDepth ? ScanArray(at + 1, depth + 1) : nullptr;
      case '"': return ScanString(at + 1, false);
      case 't': return ScanLiteral(at, "true", kTrue);
      case 'f': return ScanLiteral(at, "false", kFalse);
      case 'n': return ScanLiteral(at, "null", kNull);
      default: return ScanNumber(at);
    }
  }

  const char* ScanLiteral(const char* at, std::string_view word, TokenKind kind) {
    if (std::strncmp(at, word.data(), word.size()) != 0) return nullptr;
    Push(kind, 0, 0);
    return at + word.size();
  }

  const char* ScanObject(const char* at, int32_t depth) {
    const size_t index = tape_.size();
    Push(kObject, 0, 0);
    uint32_t count = 0;
    at = SkipSpace(at);
    if (*at != '}') {
      for (;;) {
        if (*at != '"') return nullptr;
        at = ScanString(at + 1, true);
        if (at == nullptr) return nullptr;
        at = SkipSpace(at);
        if (*at != ':') return nullptr;
        at = ScanValue(SkipSpace(at + 1), depth);
        if (at == nullptr) return nullptr;
        ++count;
        at = SkipSpace(at);
        if (*at == '}') break;
        if (*at != ',') return nullptr;
        at = SkipSpace(at + 1);
      }
    }
    tape_[index].count = count;
    tape_[index].end = static_cast<uint32_t>(tape_.size());
    return at + 1;
  }

  const char* ScanArray(const char* at, int32_t depth) {
    const size_t index = tape_.size();
    Push(kArray, 0, 0);
    uint32_t count = 0;
    at = SkipSpace(at);
    if (*at != ']') {
      for (;;) {
        at = ScanValue(at, depth);
        if (at == nullptr) return nullptr;
        ++count;
        at = SkipSpace(at);
        if (*at == ']') break;
        if (*at != ',') return nullptr;
        at = SkipSpace(at + 1);
      }
    }
    tape_[index].count = count;
    tape_[index].end = static_cast<uint32_t>(tape_.size());
    return at + 1;
  }

  // `at` is just past the opening quote. A key always goes to the scratch bytes with a zero
  // byte after it (the name json-c hands on ends at its first zero byte); a value without
  // escapes stays in the source.
  const char* ScanString(const char* at, bool isKey) {
    const char* start = at;
    while (static_cast<unsigned char>(*at) >= 0x20 && *at != '"' && *at != '\\') ++at;
    if (*at == '"' && !isKey) {
      Push(kSourceString, static_cast<uint32_t>(at - start), static_cast<uint64_t>(start - text_));
      return at + 1;
    }
    const size_t offset = scratch_.size();
    scratch_.insert(scratch_.end(), start, at);
    for (;;) {
      const unsigned char c = static_cast<unsigned char>(*at);
      if (c == '"') break;
      if (c < 0x20) return nullptr;  // raw controls and the text's end
      if (c != '\\') {
        scratch_.push_back(static_cast<char>(c));
        ++at;
        continue;
      }
      at = ScanEscape(at + 1);
      if (at == nullptr) return nullptr;
    }
    uint32_t length = static_cast<uint32_t>(scratch_.size() - offset);
    if (isKey) {
      scratch_.push_back('\0');
      length = static_cast<uint32_t>(strnlen(scratch_.data() + offset, length));
    }
    Push(kScratchString, length, offset);
    return at + 1;
  }

  // `at` is just past the backslash.
  const char* ScanEscape(const char* at) {
    switch (*at) {
      case '"': scratch_.push_back('"'); return at + 1;
      case '\\': scratch_.push_back('\\'); return at + 1;
      case '/': scratch_.push_back('/'); return at + 1;
      case 'b': scratch_.push_back('\b'); return at + 1;
      case 'f': scratch_.push_back('\f'); return at + 1;
      case 'n': scratch_.push_back('\n'); return at + 1;
      case 'r': scratch_.push_back('\r'); return at + 1;
      case 't': scratch_.push_back('\t'); return at + 1;
      case 'u': break;
      default: return nullptr;
    }
    const int32_t unit = ReadHex4(at + 1);
    if (unit < 0) return nullptr;
    at += 5;
    if (unit >= 0xDC00 && unit < 0xE000) return nullptr;  // a lone low surrogate
    if (unit < 0xD800 || unit >= 0xE000) {
      AppendUtf8(scratch_, static_cast<uint32_t>(unit));
      return at;
    }
    if (at[0] != '\\' || at[1] != 'u') return nullptr;  // a high surrogate without its pair
    const int32_t low = ReadHex4(at + 2);
    if (low < 0xDC00 || low >= 0xE000) return nullptr;
    AppendUtf8(scratch_, 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) +
                             (static_cast<uint32_t>(low) - 0xDC00));
    return at + 6;
  }

  static const char* Digits(const char* at) {
    while (*at >= '0' && *at <= '9') ++at;
    return at;
  }

  const char* ScanNumber(const char* start) {
    const char* at = start;
    if (*at == '-') ++at;
    const char* digits = at;
    if (*at == '0') {
      ++at;
    } else if (*at >= '1' && *at <= '9') {
      at = Digits(at);
    } else {
      return nullptr;
    }
    const char* integerEnd = at;
    bool whole = true;
    if (*at == '.') {
      const char* fraction = at + 1;
      at = Digits(fraction);
      if (at == fraction) return nullptr;
      whole = false;
    }
    if (*at == 'e' || *at == 'E') {
      ++at;
      if (*at == '+' || *at == '-') ++at;
      const char* exponent = at;
      at = Digits(exponent);
      if (at == exponent) return nullptr;
      whole = false;
    }
    Token& token = tape_.emplace_back();
    token.kind = kNumber;
    token.count = 0;
    if (whole) {
      if (integerEnd - digits > kExactDigits) return nullptr;
      int64_t value = 0;
      for (const char* d = digits; d < integerEnd; ++d) value = value * 10 + (*d - '0');
      // An integer is read as an int64 and converted: "-0" is the number 0.
      token.number = static_cast<double>(*start == '-' ? -value : value);
      return at;
    }
    const std::from_chars_result read = std::from_chars(start, at, token.number);
    if (read.ec != std::errc() || read.ptr != at) return nullptr;
    return at;
  }

  const char* text_;
  std::vector<Token>& tape_;
  std::vector<char>& scratch_;
};

class ValueBuilder {
 public:
  ValueBuilder(const char* text, const std::vector<Token>& tape, const std::vector<char>& scratch)
      : text_(text), tape_(tape), scratch_(scratch) {}

  // Builds the value of the tokens at `index` into `out` (which holds no reference); answers the
  // index after them.
  uint32_t Build(uint32_t index, RValue* out) {
    const Token& token = tape_[index];
    out->flags = 0;
    switch (token.kind) {
      case kObject: BuildObject(index, out); return token.end;
      case kArray: BuildArray(index, out); return token.end;
      case kSourceString: Json_StringToValue(text_ + token.offset, static_cast<int32_t>(token.count), out); break;
      case kScratchString:
        Json_StringToValue(scratch_.data() + token.offset, static_cast<int32_t>(token.count), out);
        break;
      case kNumber: RValue_FromReal(out, token.number); break;
      case kTrue: RValue_FromReal(out, 1.0); break;
      case kFalse: RValue_FromReal(out, 0.0); break;
      case kNull: RValue_FromPointer(out, nullptr); break;
    }
    return index + 1;
  }

 private:
  uint32_t After(uint32_t index) const {
    const Token& token = tape_[index];
    return token.kind == kObject || token.kind == kArray ? token.end : index + 1;
  }

  const char* KeyAt(uint32_t index) const { return scratch_.data() + tape_[index].offset; }

  void BuildObject(uint32_t index, RValue* out) {
    KVObjectBase* object = RValue_NewStruct(out);
    Struct_InitPlainObject(out);
    object->className = "___struct___";
    const Token& token = tape_[index];
    if (HasRepeatedKey(index)) {
      BuildObjectWithRepeats(index, object);
      return;
    }
    for (uint32_t key = index + 1; key < token.end;) {
      ScopedValue value;
      const uint32_t next = Build(key + 1, value.Get());
      object->SetMemberValue(KeyAt(key), value.Get(), 0);
      key = next;
    }
  }

  // Keys compare as the names they give (up to a zero byte).
  bool HasRepeatedKey(uint32_t index) {
    const Token& token = tape_[index];
    if (token.count < 2) return false;
    std::vector<std::string_view>& keys = Keys(index);
    if (keys.size() <= 8) {
      for (size_t i = 1; i < keys.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
          if (keys[i] == keys[j]) return true;
        }
      }
      return false;
    }
    std::vector<std::string_view> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
  }

  std::vector<std::string_view>& Keys(uint32_t index) {
    keys_.clear();
    const Token& token = tape_[index];
    for (uint32_t key = index + 1; key < token.end; key = After(key + 1)) {
      keys_.emplace_back(KeyAt(key), tape_[key].count);
    }
    return keys_;
  }

  // First places, last values; the values a later repeat replaces are never built.
  void BuildObjectWithRepeats(uint32_t index, KVObjectBase* object) {
    std::vector<std::string_view> names;
    std::vector<uint32_t> values;
    const Token& token = tape_[index];
    for (uint32_t key = index + 1; key < token.end; key = After(key + 1)) {
      const std::string_view name(KeyAt(key), tape_[key].count);
      const auto found = std::find(names.begin(), names.end(), name);
      if (found == names.end()) {
        names.push_back(name);
        values.push_back(key + 1);
      } else {
        values[static_cast<size_t>(found - names.begin())] = key + 1;
      }
    }
    for (size_t i = 0; i < names.size(); ++i) {
      ScopedValue value;
      Build(values[i], value.Get());
      object->SetMemberValue(names[i].data(), value.Get(), 0);
    }
  }

  void BuildArray(uint32_t index, RValue* out) {
    out->arr = Array_CreateEmpty();
    out->kind = KIND_ARRAY;
    const Token& token = tape_[index];
    if (token.count == 0) return;
    // The elements' first tokens, so that they can be built from the last.
    const size_t base = starts_.size();
    for (uint32_t element = index + 1; element < token.end; element = After(element)) {
      starts_.push_back(element);
    }
    for (size_t i = starts_.size(); i > base; --i) {
      ScopedValue element;
      Build(starts_[i - 1], element.Get());
      Variable_StoreSlot(out, element.Get(), nullptr, static_cast<int32_t>(i - 1 - base));
    }
    starts_.resize(base);
  }

  const char* text_;
  const std::vector<Token>& tape_;
  const std::vector<char>& scratch_;
  std::vector<uint32_t> starts_;
  std::vector<std::string_view> keys_;
};

}  // namespace

bool Json_ReadValueDirect(const char* text, RValue* out) {
  std::vector<Token> tape;
  std::vector<char> scratch;
  tape.reserve(64);
  TapeScanner scanner(text, tape, scratch);
  if (!scanner.ScanDocument() || tape[0].kind == kNull) return false;
  ValueBuilder builder(text, tape, scratch);
  builder.Build(0, out);
  return true;
}

bool Json_ParseValue(const char* text, RValue* out) {
  if (Json_ReadValueDirect(text, out)) return true;
  json_object* json = Json_Parse(text);
  if (!json) return false;
  Json_ToValue(json, out);
  Json_Release(json);
  return true;
}
