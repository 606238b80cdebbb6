/*
 * Keeps each board's keys sorted in a list of blocks, so that a change shifts the rows of one
 * block instead of the whole board's. Insert, Erase and RankOf find the block with BlockOf and the
 * place in it by binary search, while KeyAt walks the block sizes. Order::size must match the
 * blocks' sum. Nothing here compares players, so an old key stays ranked until it is erased.
 */
#include "server/RankIndex.h"

#include <algorithm>
#include <cassert>

namespace board {

size_t RankIndex::BlockOf(const Order& order, const RankKey& key) {
  // Calls back() on the blocks, which is why none may be empty.
  const auto at = std::partition_point(order.blocks.begin(), order.blocks.end(),
                                       [&](const std::vector<RankKey>& b) { return Before(b.back(), key); });
  return static_cast<size_t>(at - order.blocks.begin());
}

void RankIndex::Insert(const std::string& board, const RankKey& key) {
  Order& order = boards_[board];
  size_t b = BlockOf(order, key);
  if (b == order.blocks.size()) {
    // A key after all others joins the last block until that holds 1024 rows, then starts a new
    // one.
    if (order.blocks.empty() || order.blocks.back().size() >= kBlock) {
      order.blocks.emplace_back();
      order.blocks.back().reserve(kBlock);
    }
    b = order.blocks.size() - 1;
  }
  std::vector<RankKey>& block = order.blocks[b];
  block.insert(std::lower_bound(block.begin(), block.end(), key, Before), key);
  ++order.size;
  // A block may grow to 2048 rows; the next one splits it, 1024 staying and 1025 moving to a new
  // block right after it, which keeps the order.
  if (block.size() > 2 * kBlock) {
    std::vector<RankKey> upper(block.begin() + kBlock, block.end());
    block.resize(kBlock);
    order.blocks.insert(order.blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
  }
}

bool RankIndex::Erase(const std::string& board, const RankKey& key) {
  const auto found = boards_.find(board);
  if (found == boards_.end()) return false;
  Order& order = found->second;
  const size_t b = BlockOf(order, key);
  if (b == order.blocks.size()) return false;
  std::vector<RankKey>& block = order.blocks[b];
  const auto at = std::lower_bound(block.begin(), block.end(), key, Before);
  if (at == block.end() || !(*at == key)) return false;
  block.erase(at);
  --order.size;
  // The board's entry stays even with no blocks left, so HasBoard remains true.
  if (block.empty()) order.blocks.erase(order.blocks.begin() + static_cast<std::ptrdiff_t>(b));
  return true;
}

int64_t RankIndex::RankOf(const std::string& board, const RankKey& key) const {
  const auto found = boards_.find(board);
  if (found == boards_.end()) return 1;
  const Order& order = found->second;
  const size_t b = BlockOf(order, key);
  int64_t rank = 1;
  for (size_t i = 0; i < b; ++i) rank += static_cast<int64_t>(order.blocks[i].size());
  if (b < order.blocks.size()) {
    const std::vector<RankKey>& block = order.blocks[b];
    rank += std::lower_bound(block.begin(), block.end(), key, Before) - block.begin();
  }
  return rank;
}

std::optional<RankKey> RankIndex::KeyAt(const std::string& board, int64_t rank) const {
  const auto found = boards_.find(board);
  if (found == boards_.end() || rank < 1 || rank > found->second.size) return std::nullopt;
  int64_t left = rank - 1;
  for (const std::vector<RankKey>& block : found->second.blocks) {
    if (left < static_cast<int64_t>(block.size())) return block[static_cast<size_t>(left)];
    left -= static_cast<int64_t>(block.size());
  }
  assert(false && "the sizes add up to the board's size");
  return std::nullopt;
}

int64_t RankIndex::Total(const std::string& board) const {
  const auto found = boards_.find(board);
  return found != boards_.end() ? found->second.size : 0;
}

}  // namespace board
