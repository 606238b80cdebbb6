// Random plain JSON documents and one-character mutations of them, for the tests that hold the
// engine's JSON readers to json-c's answer over texts no one wrote by hand.
#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace random_json {

// What a document looks like: its top level an object or any value, member names from `names`
// ("m0", "m1"...), fewer than `members` members a level and `topMembers` at the top.
struct Shape {
  bool topObject = false;
  uint32_t names = 5;
  uint32_t members = 4;
  uint32_t topMembers = 4;
};

// A random plain document of a few levels, every kind of value.
inline std::string Document(std::mt19937& random, const Shape& shape, int32_t depth = 0) {
  static const char* const kScalars[] = {"0",      "-0",    "17",         "-3.5",    "2.5e-3", "1E+2",
                                         "true",   "false", "null",       "\"\"",    "\"ab\"", "\"\\u00e9\\n\"",
                                         "\"\\ud83d\\ude00\"", "123456789012345678", "0.1", "\"@i64@7f$i64$\""};
  const uint32_t pick = shape.topObject && depth == 0 ? 2 : random() % (depth > 3 ? 1u : 4u);
  if (pick == 0) return kScalars[random() % (sizeof kScalars / sizeof kScalars[0])];
  const int32_t count = static_cast<int32_t>(random() % (depth == 0 ? shape.topMembers : shape.members));
  std::string text = pick == 1 ? "[" : "{";
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += random() % 2 ? ", " : ",";
    if (pick != 1) text += "\"m" + std::to_string(random() % shape.names) + "\": ";
    text += Document(random, shape, depth + 1);
  }
  return text + (pick == 1 ? "]" : "}");
}

// One character of `text` dropped, doubled or replaced by one that matters to the grammar.
inline void Mutate(std::mt19937& random, std::string& text) {
  static const char kGrammar[] = "{}[],:\"\\ 0123456789eE.-+tfnul/'\t\x01xI";
  if (text.empty()) return;
  const size_t at = random() % text.size();
  switch (random() % 3) {
    case 0: text.erase(at, 1); break;
    case 1: text.insert(at, 1, text[at]); break;
    default: text[at] = kGrammar[random() % (sizeof kGrammar - 1)]; break;
  }
}

}  // namespace random_json
