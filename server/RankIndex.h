// Every board's rows in rank order, kept in memory beside the storage so that a rank, and the row
// at a rank, cost a few microseconds however long the board grows: each board is a list of sorted
// blocks (at most kBlock rows each); a rank is the sizes of the blocks before a row's block plus
// its place in it. The storage stays the record: the index is rebuilt from it at every start.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/BoardStore.h"

namespace board {

class RankIndex {
 public:
  void Insert(const std::string& board, const RankKey& key);
  // False when the key is not on the board.
  bool Erase(const std::string& board, const RankKey& key);
  // The key's rank (1 the best) among the board's rows; the key itself need not be on it.
  int64_t RankOf(const std::string& board, const RankKey& key) const;
  // The row at a rank, nullopt past the board's ends.
  std::optional<RankKey> KeyAt(const std::string& board, int64_t rank) const;
  int64_t Total(const std::string& board) const;
  size_t Boards() const { return boards_.size(); }
  bool HasBoard(const std::string& board) const { return boards_.count(board) != 0; }

 private:
  static constexpr size_t kBlock = 1024;
  struct Order {
    std::vector<std::vector<RankKey>> blocks;  // each sorted, never empty; in order
    int64_t size = 0;
  };
  // The first block whose last key is not before `key` (blocks.size() when none).
  static size_t BlockOf(const Order& order, const RankKey& key);
  std::unordered_map<std::string, Order> boards_;
};

}  // namespace board
