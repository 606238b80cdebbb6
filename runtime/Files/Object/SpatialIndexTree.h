// RTree: the two-dimensional R-tree that answers "which instances' boxes overlap this
// rectangle" for the collision events and queries. Entries are (rectangle, data pointer) pairs;
// the tree knows nothing of instances beyond the pointer, which it compares by address only.
//
// Invariants: the root is never null (a new tree has an empty leaf root); a node holds at most
// RTREE_MAX_ENTRIES entries, and a node other than the root never keeps fewer than
// RTREE_MIN_ENTRIES after a removal (it is dissolved and its entries inserted again); leaves have
// level 0 and a parent's level is its children's plus one; an inner entry's rectangle covers
// every rectangle below it. Rectangles are closed: boxes that only touch overlap. Nodes come
// from the tree's own pool and go back to it; no operation frees memory until the tree dies.
// Each entry also carries a kind mask: a leaf's is the one its data was inserted with (or grown
// since), an inner entry's holds at least every mask below it. A search for some kinds passes
// over every entry sharing none of them, so it visits the same hits of those kinds, in the same
// order, as a search for all kinds.
// Main thread only; nothing here locks.
#pragma once
#include <cstdint>

constexpr int32_t RTREE_MAX_ENTRIES = 6;
constexpr int32_t RTREE_MIN_ENTRIES = 2;
constexpr int32_t RTREE_NODES_PER_BLOCK = 1024;
constexpr uint32_t RTREE_ALL_KINDS = 0xFFFFFFFFu;

struct RTreeRect {
  float minX, minY, maxX, maxY;
};

// Overlap of closed rectangles. Written as "not separated", so a NaN edge overlaps everything:
// a box that went NaN is still found (and removed) rather than lost in the tree.
inline bool RTreeRect_Overlaps(const RTreeRect& a, const RTreeRect& b) {
  return !(a.minX > b.maxX || b.minX > a.maxX || a.minY > b.maxY || b.minY > a.maxY);
}

struct RTreeNode;

// An entry as inserted or moved between nodes: a child for inner nodes, data for leaves.
struct RTreeEntry {
  RTreeRect rect;
  RTreeNode* child;  // inner nodes
  void* data;        // leaves
  uint32_t kinds;
};

// The rectangles' edges per lane, a node's entries side by side, so that a search tests four
// entries at once; the lanes past RTREE_MAX_ENTRIES are never read as entries.
constexpr int32_t RTREE_LANES = 8;

struct RTreeNode {
  int32_t count;  // entries in use
  int32_t level;  // 0 for a leaf; -1 just after it was taken from the pool
  float minX[RTREE_LANES];
  float minY[RTREE_LANES];
  float maxX[RTREE_LANES];
  float maxY[RTREE_LANES];
  uint32_t kinds[RTREE_LANES];
  void* slots[RTREE_MAX_ENTRIES];  // each entry's child (inner nodes) or data (leaves)

  bool IsLeaf() const { return level == 0; }
  RTreeRect Rect(int32_t i) const { return {minX[i], minY[i], maxX[i], maxY[i]}; }
  void SetRect(int32_t i, const RTreeRect& r) {
    minX[i] = r.minX;
    minY[i] = r.minY;
    maxX[i] = r.maxX;
    maxY[i] = r.maxY;
  }
  RTreeNode* Child(int32_t i) const { return static_cast<RTreeNode*>(slots[i]); }
  void* Data(int32_t i) const { return slots[i]; }
  RTreeEntry Entry(int32_t i) const {
    return IsLeaf() ? RTreeEntry{Rect(i), nullptr, slots[i], kinds[i]} : RTreeEntry{Rect(i), Child(i), nullptr, kinds[i]};
  }
  void SetEntry(int32_t i, const RTreeEntry& entry) {
    SetRect(i, entry.rect);
    kinds[i] = entry.kinds;
    slots[i] = entry.child != nullptr ? static_cast<void*>(entry.child) : entry.data;
  }
};

// Nodes in blocks, the first few smaller, up to a fixed count; freed nodes go onto a free list
// linked through their first word and are handed out again before the newest block is used
// further. Blocks are released only when the pool dies.
class RTreeNodePool {
 public:
  explicit RTreeNodePool(int32_t nodesPerBlock);
  ~RTreeNodePool();
  RTreeNodePool(const RTreeNodePool&) = delete;
  RTreeNodePool& operator=(const RTreeNodePool&) = delete;

  // An empty node with level -1.
  RTreeNode* Take();
  void Give(RTreeNode* node);

  int32_t BlockCount() const { return blockCount_; }

 private:
  RTreeNode* TakeFromNewBlock();

  static constexpr int32_t kFirstBlockNodes = 16;
  int32_t nodesPerBlock_;  // the largest block's
  int32_t blockCount_ = 0;
  RTreeNode** blocks_ = nullptr;
  int32_t newestBlockNodes_ = 0;
  int32_t usedInNewestBlock_ = 0;
  RTreeNode* freeHead_ = nullptr;
};

// Visit of one search hit; answering false ends the search.
using RTreeVisit = bool (*)(void* data, void* context);

// The untyped tree; RTree<T> below gives the data its type.
class RTreeIndex {
 public:
  explicit RTreeIndex(int32_t nodesPerBlock = RTREE_NODES_PER_BLOCK);
  virtual ~RTreeIndex();
  RTreeIndex(const RTreeIndex&) = delete;
  RTreeIndex& operator=(const RTreeIndex&) = delete;

  // Adds a leaf entry for data with the box [min, max] and the kind mask.
  void InsertData(const float min[2], const float max[2], void* data, uint32_t kinds = RTREE_ALL_KINDS);
  // Adds kinds to the mask of data's entry, looking under entries that overlap rect and then, not
  // found there, under the whole tree; false when no leaf holds it. The tree's shape is unchanged.
  bool AddKinds(const RTreeRect& rect, void* data, uint32_t kinds);
  // Removes the entry of data, looking only under entries that overlap rect. True when no leaf
  // held it (the tree is then unchanged).
  bool RemoveData(const RTreeRect& rect, void* data);
  // Counts the leaf entries overlapping [min, max] whose mask shares one of kinds, visiting each
  // when visit is given; a visit that answers false ends the search with the count so far.
  int32_t SearchData(const float min[2], const float max[2], RTreeVisit visit, void* context,
                     uint32_t kinds = RTREE_ALL_KINDS) const;

  // The root's cover: every entry lies inside it ({0, 0, 0, 0} for an empty tree).
  RTreeRect Cover() const;
  // The root's level: the tree's height above its leaves.
  int32_t RootLevel() const { return root_->level; }
  const RTreeNode* Root() const { return root_; }
  int32_t NodeBlockCount() const { return pool_.BlockCount(); }

 private:
  bool InsertEntry(const RTreeEntry& entry, RTreeNode* node, RTreeNode** split, int32_t level);
  void InsertAtLevel(const RTreeEntry& entry, int32_t level);
  bool AddEntry(const RTreeEntry& entry, RTreeNode* node, RTreeNode** split);
  void SplitNode(RTreeNode* node, const RTreeEntry& entry, RTreeNode** split);
  struct ReinsertList;
  bool RemoveFrom(const RTreeRect& rect, void* data, RTreeNode* node, ReinsertList* reinsert);
  bool AddKindsBelow(const RTreeRect& rect, void* data, uint32_t kinds, RTreeNode* node);

  RTreeNodePool pool_;
  RTreeNode* root_;
};

// The tree with data of type T* (instantiated for CInstance).
template <typename T>
class RTree : public RTreeIndex {
 public:
  using Visit = bool (*)(T* data, void* context);

  explicit RTree(int32_t nodesPerBlock = RTREE_NODES_PER_BLOCK) : RTreeIndex(nodesPerBlock) {}

  void Insert(const float min[2], const float max[2], T* data, uint32_t kinds = RTREE_ALL_KINDS) {
    InsertData(min, max, data, kinds);
  }
  // True when the entry was not found.
  bool Remove(const RTreeRect& rect, T* data) { return RemoveData(rect, data); }
  int32_t Search(const float min[2], const float max[2], Visit visit, void* context,
                 uint32_t kinds = RTREE_ALL_KINDS) const {
    if (visit == nullptr) return SearchData(min, max, nullptr, nullptr, kinds);
    TypedVisit typed{visit, context};
    return SearchData(min, max, &CallTyped, &typed, kinds);
  }

 private:
  struct TypedVisit {
    Visit visit;
    void* context;
  };
  static bool CallTyped(void* data, void* context) {
    const TypedVisit* typed = static_cast<const TypedVisit*>(context);
    return typed->visit(static_cast<T*>(data), typed->context);
  }
};
