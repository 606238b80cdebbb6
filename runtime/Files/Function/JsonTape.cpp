// The engine's own JSON reader: a text checked whole into a tape of tokens (JsonTape.h).
#include "runtime/Files/Function/JsonTape.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/Json.h"

namespace json_tape {
namespace {

// Integers of up to this many digits are exact in an int64, as json-c reads them.
constexpr int32_t kExactDigits = 18;

// The zero byte that ends the text is not white space, so SkipSpace stops there. Vertical tab and
// form feed are not in the set either, so a text with one of them between tokens is refused.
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
    // A zero byte is no hex digit, so a text that ends inside the escape stops here before
    // anything past its end is read. For 00e9 the unit grows 0, 0, 14, 233.
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

// ScanEscape has already joined surrogate pairs and refused lone halves, so they are not tested
// for here. Code 0xE9 takes the two-byte branch and gives C3 A9; 0x20AC takes the three-byte
// branch and gives E2 82 AC.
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

// A recursive descent over a zero-ended text. The methods that scan a value return the position
// just past what they took, or null, and a null is passed straight up to ScanDocument. Tokens
// pushed before a failure stay on the tape, so its contents mean nothing unless ScanDocument
// returned true.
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

  // `depth` counts the containers already open around this value. With a limit of 24 the 24th
  // nested bracket is still taken and the 25th refused, which also bounds the recursion.
  const char* ScanValue(const char* at, int32_t depth) {
    switch (*at) {
      case '{': return depth < kJsonTapeDepth ? ScanObject(at + 1, depth + 1) : nullptr;
      case '[': return depth < kJsonTapeDepth ? ScanArray(at + 1, depth + 1) : nullptr;
      case '"': return ScanString(at + 1, false);
      case 't': return ScanLiteral(at, "true", kTrue);
      case 'f': return ScanLiteral(at, "false", kFalse);
      case 'n': return ScanLiteral(at, "null", kNull);
      default: return ScanNumber(at);
    }
  }

  const char* ScanLiteral(const char* at, std::string_view word, TokenKind kind) {
    // strncmp stops at the text's zero byte, so a word cut short is a mismatch and not an overrun.
    // What follows the word is left to the caller: in "truex" the x is neither a separator nor the
    // end, and the text is refused there.
    if (std::strncmp(at, word.data(), word.size()) != 0) return nullptr;
    Push(kind, 0, 0);
    return at + word.size();
  }

  const char* ScanObject(const char* at, int32_t depth) {
    // Kept as an index because nested pushes can reallocate the tape, which would leave a
    // reference to this token dangling.
    const size_t index = tape_.size();
    Push(kObject, 0, 0);
    uint32_t count = 0;
    at = SkipSpace(at);
    if (*at != '}') {
      for (;;) {
        // Reached again after each comma, so a comma before the closing brace fails here.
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
    // The end is known only once the members are on the tape. For {"a":[1,2]} the tokens are
    // object, key, array, 1, 2: the array at index 2 and the object at index 0 both end at 5.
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
        // After a comma a closing bracket is no value: it falls through to ScanNumber, which
        // refuses it, and so a trailing comma fails.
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
    // The second character is read only when the first is a backslash, so a text ending here is
    // not read past its zero byte.
    if (at[0] != '\\' || at[1] != 'u') return nullptr;  // a high surrogate without its pair
    const int32_t low = ReadHex4(at + 2);
    // The -1 of bad digits lies below the range too, so this one test covers it.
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
    // A leading zero stands alone: for 012 the scan ends after the 0, and the caller then refuses
    // the 1 because it is no separator.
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
      // Counted without the sign. Eighteen nines are below 2^63, so the loop cannot overflow.
      if (integerEnd - digits > kExactDigits) return nullptr;
      int64_t value = 0;
      for (const char* d = digits; d < integerEnd; ++d) value = value * 10 + (*d - '0');
      // An integer is read as an int64 and converted: "-0" is the number 0.
      token.number = static_cast<double>(*start == '-' ? -value : value);
      return at;
    }
    // from_chars ignores the locale, so the point is a point everywhere. A number out of range,
    // such as 1e999, fails here and the whole text is refused.
    const std::from_chars_result read = std::from_chars(start, at, token.number);
    if (read.ec != std::errc() || read.ptr != at) return nullptr;
    return at;
  }

  const char* text_;
  std::vector<Token>& tape_;
  std::vector<char>& scratch_;
};

}  // namespace

bool Tape::Read(const char* text) {
  text_ = text;
  tokens_.clear();
  scratch_.clear();
  tokens_.reserve(64);
  TapeScanner scanner(text, tokens_, scratch_);
  return scanner.ScanDocument();
}

// `out` may already hold the members of enclosing objects, so only the entries from `first` on are
// compared or changed. The names are views into the scratch bytes and last until the next Read.
void Tape::AppendMembers(uint32_t index, std::vector<Member>& out) {
  const size_t first = out.size();
  const uint32_t end = tokens_[index].end;
  for (uint32_t key = index + 1; key < end; key = After(key + 1)) {
    const Token& token = tokens_[key];
    out.push_back({std::string_view(scratch_.data() + token.offset, token.count), key + 1});
  }
  const size_t count = out.size() - first;
  if (count < 2) return;
  // Up to eight members are compared pairwise, at most 28 comparisons, so a small object without
  // repeats never pays for the sort.
  if (count <= 8) {
    for (size_t i = first + 1; i < out.size(); ++i) {
      for (size_t j = first; j < i; ++j) {
        if (out[i].name == out[j].name) {
          DropRepeats(out, first);
          return;
        }
      }
    }
    return;
  }
  DropRepeats(out, first);
}

// The members from `first` in text order, sorted by name (equal names in text order): each run
// of one name gives its first member the last one's value and drops the others.
void Tape::DropRepeats(std::vector<Member>& out, size_t first) {
  constexpr uint32_t kDropped = UINT32_MAX;
  order_.resize(out.size() - first);
  std::iota(order_.begin(), order_.end(), static_cast<uint32_t>(first));
  // The sort has to be stable: within a run of equal names the first entry must be the earliest in
  // the text and the last entry the latest, as the step below takes its place from one and its
  // value from the other.
  std::stable_sort(order_.begin(), order_.end(),
                   [&](uint32_t a, uint32_t b) { return out[a].name < out[b].name; });
  bool repeated = false;
  for (size_t run = 0; run < order_.size();) {
    size_t next = run + 1;
    while (next < order_.size() && out[order_[next]].name == out[order_[run]].name) ++next;
    if (next - run > 1) {
      repeated = true;
      // For {"a":1,"b":2,"a":3} the values sit at tokens 2, 4 and 6. The first a takes 6, the
      // second is marked as dropped, and what remains is a with 6, then b with 4.
      out[order_[run]].value = out[order_[next - 1]].value;
      for (size_t i = run + 1; i < next; ++i) out[order_[i]].value = kDropped;
    }
    run = next;
  }
  if (!repeated) return;
  // remove_if keeps the order of what stays, so the members are still in text order after the
  // erase.
  out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                           [](const Member& member) { return member.value == kDropped; }),
            out.end());
}

void Tape::Scalar(uint32_t index, RValue* out) const {
  const Token& token = tokens_[index];
  out->flags = 0;
  switch (token.kind) {
    case kSourceString: Json_StringToValue(text_ + token.offset, static_cast<int32_t>(token.count), out); break;
    case kScratchString:
      Json_StringToValue(scratch_.data() + token.offset, static_cast<int32_t>(token.count), out);
      break;
    case kNumber: RValue_FromReal(out, token.number); break;
    case kTrue: RValue_FromReal(out, 1.0); break;
    case kFalse: RValue_FromReal(out, 0.0); break;
    // A null token ends up here. A container would too, so the caller has to send objects and
    // arrays elsewhere, as ValueBuilder::Build does.
    default: RValue_FromPointer(out, nullptr); break;
  }
}

}  // namespace json_tape
