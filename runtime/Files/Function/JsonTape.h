// A JSON text read by the engine's own reader into a tape of tokens, checked whole before anything
// is built from it, so nothing is made for a text the reader does not take.
//
// The reader takes the plain form of JSON only, the form whose every answer is known to be
// json-c's: objects, arrays, double-quoted strings (the two-character escapes and \u escapes
// other than lone surrogates; raw bytes are copied as they stand), numbers in the standard
// grammar (integers of up to 18 digits, other numbers that convert without range error), the
// lower-case literals, the four white-space characters, and at most kJsonTapeDepth levels.
// Anything else (comments, single quotes, trailing commas, NaN and Infinity, long integers, text
// after the value, deep nesting, bad input) is left to json-c, which then gives the tree or the
// error. The builders (JsonReadValue.cpp, JsonReadMap.cpp) make what json-c's tree would give.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/Files/Code/RValueLayout.h"

namespace json_tape {

// Well inside json-c's own nesting limit (32 levels), a wrapping object included.
constexpr int32_t kJsonTapeDepth = 24;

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

// An object's member as json-c's tree holds it: its name (up to its first zero byte, with a
// zero byte after it) and the index of its value's first token.
struct Member {
  std::string_view name;
  uint32_t value;
};

class Tape {
 public:
  // True when the whole text is one value of the plain form, white space around it allowed.
  // The tape reads the text's bytes until it is read again.
  bool Read(const char* text);

  const Token& operator[](uint32_t index) const { return tokens_[index]; }
  // The index after the value whose first token is at `index`.
  uint32_t After(uint32_t index) const {
    const Token& token = tokens_[index];
    return token.kind == kObject || token.kind == kArray ? token.end : index + 1;
  }
  // Appends the members of the object at `index` in the order json-c's tree holds them: a name
  // met twice keeps its first place and takes its last value (the values replaced are skipped).
  void AppendMembers(uint32_t index, std::vector<Member>& out);
  // The value of a string, number or literal token (null: a pointer value holding 0), into `out`
  // (which holds no reference). A string of the 64-bit form gives its int64.
  void Scalar(uint32_t index, RValue* out) const;

 private:
  void DropRepeats(std::vector<Member>& out, size_t first);

  const char* text_ = nullptr;
  std::vector<Token> tokens_;
  std::vector<char> scratch_;
  std::vector<uint32_t> order_;
};

}  // namespace json_tape
