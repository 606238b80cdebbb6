// What the store keeps: integer statistics, awarded achievements and the board's rows, each with
// its text form. A text that does not parse whole is refused, so a damaged file is never
// half-read and then written back over.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace store {

struct Progress {
  std::map<std::string, int64_t> stats;
  std::set<std::string> achievements;
};

struct Row {
  std::string name;
  int64_t score = 0;
};
// Rows best first (ties by name), so a row's rank is its place + 1.
using Board = std::vector<Row>;

// A number the game passes, as a whole number: toward zero, NaN as 0, and held to int64's range
// (a count kept at int64's largest value comes back from the game as 2^63).
int64_t WholeOf(double value);

// Statistic and achievement names: letters, digits and '_', as the game's names are.
bool IsKeyName(const std::string& name);
// A player's name as the board keeps it: control characters dropped, at most 64 bytes.
std::string RowName(const std::string& name);

// "stat NAME VALUE" and "achievement NAME" lines.
std::string ProgressText(const Progress& progress);
std::optional<Progress> ParseProgress(const std::string& text);
// "SCORE NAME" lines, NAME the rest of the line.
std::string BoardText(const Board& board);
std::optional<Board> ParseBoard(const std::string& text);

// The keys of the section "options" of an "options.ini" text, values without their quotes.
std::map<std::string, std::string> OptionsSection(const std::string& text);

// Puts the score on the player's row when it beats the row (or there is none); true when the
// row changed. The board stays in rank order.
bool PostScore(Board& board, const std::string& player, int64_t score);
// The player's rank (1 for the best row), 0 without a row.
int32_t RankOf(const Board& board, const std::string& player);
// The rows of ranks first to last (clipped to the board) as {"entries":[{name, rank, score}]}.
std::string EntriesJson(const Board& board, int64_t first, int64_t last);

}  // namespace store
