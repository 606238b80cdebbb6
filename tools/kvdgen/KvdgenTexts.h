// The English text table of the placeholder data: one line per text id the game's code uses, in
// the localised text file's form (id, " = ", the text in straight double quotes). A text with no
// wording of its own reads "text <id>" followed by the placeholders the code fills, so every
// placeholder survives into the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kvdgen {

struct TextId {
  int32_t id = 0;
  std::string text;                       // the wording; empty: a placeholder wording
  std::vector<std::string> placeholders;  // as the code writes them, e.g. "`1"
};

// The file's contents; false with the reason in `error` when a text cannot be written in the
// file's form (a straight double quote, a line break, an id out of 0..8099, an id given twice).
bool LocalisedTextFile(const std::vector<TextId>& texts, std::string* out, std::string* error);

}  // namespace kvdgen
