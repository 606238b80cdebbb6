/*
 * Turns the store's statistics, achievements and board rows into line-based text and back, and
 * keeps the board in rank order. Both parsers walk their text line by line and give nullopt at the
 * first line they can't accept, while the options reader skips what it can't use. Parsing a board
 * and posting a score end in the same sort; ranks and entries are then read straight from row
 * positions, so they need a board in that order. No state is kept between calls.
 */
#include "extensions/store/StoreRecords.h"

#include "extensions/store/BoardAnswers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace store {

namespace {

constexpr size_t kNameLimit = 64;

bool ParseInteger(std::string_view text, int64_t* out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  // The end check refuses trailing characters: "12x" fails although 12 has already been written to
  // `out`, so callers must ignore `out` on false. A number beyond int64 fails through `error`.
  return error == std::errc() && end == text.data() + text.size();
}

// Calls `line` for each line of the text (a last line without its newline included); false as
// soon as one answer is false.
template <typename F>
bool EachLine(const std::string& text, F&& line) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (!line(std::string_view(text).substr(at, end - at))) return false;
    // Steps over the newline. A text ending in one finishes here without an extra empty line, but
    // an empty line in the middle is passed on, and both parsers refuse it.
    at = end + 1;
  }
  return true;
}

void Sort(Board& board) {
  std::stable_sort(board.begin(), board.end(), [](const Row& a, const Row& b) {
    return a.score != b.score ? a.score > b.score : a.name < b.name;
  });
}

}  // namespace

int64_t WholeOf(double value) {
  if (std::isnan(value)) return 0;
  // The bound is 2^63, which a double holds exactly and int64 does not, hence `>=` here and `<`
  // below, where -2^63 still fits. Casting a value outside the range would be undefined; inside
  // it, -2.7 becomes -2.
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (value < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

bool IsKeyName(const std::string& name) {
  if (name.empty() || name.size() > kNameLimit) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string RowName(const std::string& name) {
  std::string out;
  for (const unsigned char c : name) {
    if (c >= 0x20 && c != 0x7f && out.size() < kNameLimit) out += static_cast<char>(c);
  }
  return out;
}

std::string ProgressText(const Progress& progress) {
  std::string out;
  // Names are written unchecked. One with a space or another character that IsKeyName refuses
  // would make ParseProgress refuse the whole text.
  for (const auto& [name, value] : progress.stats) out += "stat " + name + " " + std::to_string(value) + "\n";
  for (const auto& name : progress.achievements) out += "achievement " + name + "\n";
  return out;
}

std::optional<Progress> ParseProgress(const std::string& text) {
  Progress progress;
  const bool whole = EachLine(text, [&](std::string_view line) {
    if (line.starts_with("achievement ")) {
      const std::string name(line.substr(12));
      if (!IsKeyName(name)) return false;
      progress.achievements.insert(name);
      return true;
    }
    if (!line.starts_with("stat ")) return false;
    line.remove_prefix(5);
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string name(line.substr(0, space));
    int64_t value = 0;
    if (!IsKeyName(name) || !ParseInteger(line.substr(space + 1), &value)) return false;
    // A repeated statistic keeps its last value, and a repeated achievement counts once. An empty
    // text gives an empty Progress, not nullopt.
    progress.stats[name] = value;
    return true;
  });
  if (!whole) return std::nullopt;
  return progress;
}

std::string BoardText(const Board& board) {
  std::string out;
  for (const Row& row : board) out += std::to_string(row.score) + " " + row.name + "\n";
  return out;
}

std::optional<Board> ParseBoard(const std::string& text) {
  Board board;
  const bool whole = EachLine(text, [&](std::string_view line) {
    // Splits at the first space only, so a name may hold spaces: "250 Red Fox" gives score 250 and
    // name "Red Fox".
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    Row row;
    row.name = std::string(line.substr(space + 1));
    // A name that RowName would change, by a control character or by length, is refused rather
    // than repaired.
    if (!ParseInteger(line.substr(0, space), &row.score) || row.score < 0 || row.name.empty() ||
        RowName(row.name) != row.name) {
      return false;
    }
    board.push_back(std::move(row));
    return true;
  });
  if (!whole) return std::nullopt;
  // Lines may come in any order; sorting here makes positions valid as ranks.
  Sort(board);
  return board;
}

std::map<std::string, std::string> OptionsSection(const std::string& text) {
  std::map<std::string, std::string> keys;
  bool inSection = false;
  EachLine(text, [&](std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.starts_with("[")) {
      // Any other header ends the section, and a later "[options]" opens it again. A key met twice
      // keeps its last value.
      inSection = line == "[options]";
      return true;
    }
    const size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) return true;
    std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    // Removes one pair of quotes, after the outer spaces are gone, so spaces inside the quotes
    // survive. The size test leaves a lone quote as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    keys[std::string(key)] = std::string(value);
    return true;
  });
  return keys;
}

// The name must already be non-empty and as RowName returns it, and the score not negative, or
// ParseBoard will refuse the text later written from this board.
bool PostScore(Board& board, const std::string& player, int64_t score) {
  const auto own = std::find_if(board.begin(), board.end(), [&](const Row& r) { return r.name == player; });
  if (own != board.end() && own->score >= score) return false;
  if (own != board.end()) {
    own->score = score;
  } else {
    board.push_back({player, score});
  }
  Sort(board);
  return true;
}

int32_t RankOf(const Board& board, const std::string& player) {
  for (size_t i = 0; i < board.size(); ++i) {
    if (board[i].name == player) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

std::string EntriesJson(const Board& board, int64_t first, int64_t last) {
  std::vector<Entry> entries;
  first = std::max<int64_t>(first, 1);
  // Both ends are clipped before indexing: ranks 0 to 10 of a three-row board become 1 to 3. If
  // first ends up above last, the list stays empty.
  last = std::min<int64_t>(last, static_cast<int64_t>(board.size()));
  for (int64_t rank = first; rank <= last; ++rank) {
    const Row& row = board[static_cast<size_t>(rank - 1)];
    entries.push_back({row.name, rank, row.score});
  }
  return EntriesText(entries);
}

}  // namespace store
