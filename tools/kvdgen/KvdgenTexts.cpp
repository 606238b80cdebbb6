/*
 * Sorts pointers to the texts by id, then checks and appends them one at a time, so the table
 * comes out in id order whatever the input's order. The first bad text ends the work, and `out`
 * then still holds the lines before it.
 */
#include "tools/kvdgen/KvdgenTexts.h"

#include <algorithm>
#include <set>

namespace kvdgen {
namespace {

constexpr int32_t kIdLimit = 8100;  // the game skips ids from here on

bool Writable(const std::string& text) {
  return text.find_first_of("\"\r\n") == std::string::npos;
}

}  // namespace

bool LocalisedTextFile(const std::vector<TextId>& texts, std::string* out, std::string* error) {
  std::vector<const TextId*> sorted;
  for (const TextId& t : texts) sorted.push_back(&t);
  std::stable_sort(sorted.begin(), sorted.end(), [](const TextId* a, const TextId* b) { return a->id < b->id; });
  std::set<int32_t> seen;
  *out = "// English texts of the default game data, made by kvdgen from data/texts.json.\n";
  for (const TextId* t : sorted) {
    const std::string where = "text " + std::to_string(t->id);
    if (t->id < 0 || t->id >= kIdLimit) return *error = where + ": the id must be 0..8099", false;
    if (!seen.insert(t->id).second) return *error = where + ": the id is given twice", false;
    std::string text = t->text.empty() ? "text " + std::to_string(t->id) : t->text;
    // Missing placeholders are added before the Writable check, so that it covers them too. Id 7
    // with no wording and the placeholder `1 becomes: text 7 `1.
    for (const std::string& p : t->placeholders) {
      if (text.find(p) == std::string::npos) text += " " + p;
    }
    if (!Writable(text)) return *error = where + ": a text cannot hold a straight double quote or a line break", false;
    *out += std::to_string(t->id) + " = \"" + text + "\"\n";
  }
  return true;
}

}  // namespace kvdgen
