// The R-tree's node pool: blocks of nodes that live as long as the tree, with a free list.
#include <algorithm>
#include <cstring>

#include "host/HostEnv.h"
#include "runtime/Files/Object/SpatialIndexTree.h"
#include "runtime/Platform/MemoryManager.h"

RTreeNodePool::RTreeNodePool(int32_t nodesPerBlock)
    : nodesPerBlock_(nodesPerBlock > 0 ? nodesPerBlock : RTREE_NODES_PER_BLOCK) {}

RTreeNodePool::~RTreeNodePool() {
  for (int32_t i = 0; i < blockCount_; ++i) KV_FREE(blocks_[i]);
  KV_FREE(blocks_);
}

RTreeNode* RTreeNodePool::Take() {
  RTreeNode* node = freeHead_;
  if (node != nullptr) {
    // A free node holds the next free one's address in its first bytes.
    std::memcpy(&freeHead_, static_cast<const void*>(node), sizeof freeHead_);
  } else {
    node = TakeFromNewBlock();
  }
  node->count = 0;
  node->level = -1;
  // The lanes past the last entry are read by the overlap test (and masked off): keep them defined.
  for (int32_t lane = RTREE_MAX_ENTRIES; lane < RTREE_LANES; ++lane) {
    node->minX[lane] = node->minY[lane] = node->maxX[lane] = node->maxY[lane] = 0;
  }
  return node;
}

void RTreeNodePool::Give(RTreeNode* node) {
  std::memcpy(static_cast<void*>(node), &freeHead_, sizeof freeHead_);
  freeHead_ = node;
}

RTreeNode* RTreeNodePool::TakeFromNewBlock() {
  if (usedInNewestBlock_ == newestBlockNodes_) {
    // The first blocks are small and each is twice the last, up to the full block: every room
    // makes a tree (and makes one again as it is freed) whether it runs or not, and most trees
    // hold a few dozen nodes.
    // (Past 16 blocks every block is full size: the doubling must not shift out of the word.)
    const int32_t nodes = blockCount_ < 16 ? std::min(nodesPerBlock_, kFirstBlockNodes << blockCount_) : nodesPerBlock_;
    void* grown = KV_REALLOC(blocks_, sizeof(RTreeNode*) * static_cast<uint64_t>(blockCount_ + 1));
    auto* block = static_cast<RTreeNode*>(KV_ALLOC(sizeof(RTreeNode) * static_cast<uint64_t>(nodes)));
    // The memory manager has reported the failure; a tree without nodes cannot go on.
    if (grown == nullptr || block == nullptr) host::Abort("Out of memory in the instance spatial index\n");
    blocks_ = static_cast<RTreeNode**>(grown);
    blocks_[blockCount_++] = block;
    newestBlockNodes_ = nodes;
    usedInNewestBlock_ = 0;
  }
  return &blocks_[blockCount_ - 1][usedInNewestBlock_++];
}
