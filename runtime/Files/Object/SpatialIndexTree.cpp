// The R-tree's insertion (quadratic split), removal with reinsertion of dissolved nodes, and
// search. The invariants are stated in SpatialIndexTree.h.
#include "runtime/Files/Object/SpatialIndexTree.h"

namespace {

// A tree whose nodes keep at least two entries is at most 31 levels high for 2^31 entries, so a
// removal never dissolves more nodes than this.
constexpr int32_t kMaxLevels = 64;
constexpr int32_t kSplitCount = RTREE_MAX_ENTRIES + 1;

inline float Area(const RTreeRect& r) { return (r.maxX - r.minX) * (r.maxY - r.minY); }

inline RTreeRect Combine(const RTreeRect& a, const RTreeRect& b) {
  return {a.minX < b.minX ? a.minX : b.minX, a.minY < b.minY ? a.minY : b.minY,
          a.maxX > b.maxX ? a.maxX : b.maxX, a.maxY > b.maxY ? a.maxY : b.maxY};
}

RTreeRect NodeCover(const RTreeNode* node) {
  if (node->count == 0) return {0, 0, 0, 0};
  RTreeRect cover = node->entries[0].rect;
  for (int32_t i = 1; i < node->count; ++i) cover = Combine(cover, node->entries[i].rect);
  return cover;
}

// The entry whose rectangle grows least to take rect; ties go to the smaller area, then the first.
int32_t PickEntry(const RTreeRect& rect, const RTreeNode* node) {
  int32_t best = 0;
  float bestGrowth = 0;
  float bestArea = 0;
  for (int32_t i = 0; i < node->count; ++i) {
    const float area = Area(node->entries[i].rect);
    const float growth = Area(Combine(rect, node->entries[i].rect)) - area;
    if (i == 0 || growth < bestGrowth || (growth == bestGrowth && area < bestArea)) {
      best = i;
      bestGrowth = growth;
      bestArea = area;
    }
  }
  return best;
}

// The two groups of a split: which group each of the seven entries went to (-1 not yet).
struct SplitPartition {
  RTreeEntry entries[kSplitCount];
  int32_t group[kSplitCount];
  int32_t count[2] = {0, 0};
  RTreeRect cover[2];
  float area[2] = {0, 0};

  void Assign(int32_t index, int32_t g) {
    group[index] = g;
    cover[g] = count[g] == 0 ? entries[index].rect : Combine(cover[g], entries[index].rect);
    area[g] = Area(cover[g]);
    ++count[g];
  }
};

// Seeds: the pair that would waste most area together; the first pair examined is the first
// candidate and a later pair wins only with strictly more waste.
void PickSeeds(SplitPartition* p) {
  int32_t seed0 = 0;
  int32_t seed1 = 1;
  float worst = 0;
  bool first = true;
  for (int32_t a = 0; a < kSplitCount - 1; ++a) {
    for (int32_t b = a + 1; b < kSplitCount; ++b) {
      const RTreeRect& ra = p->entries[a].rect;
      const RTreeRect& rb = p->entries[b].rect;
      const float waste = Area(Combine(ra, rb)) - Area(ra) - Area(rb);
      if (first || waste > worst) {
        first = false;
        worst = waste;
        seed0 = a;
        seed1 = b;
      }
    }
  }
  p->Assign(seed0, 0);
  p->Assign(seed1, 1);
}

void DistributeEntries(SplitPartition* p) {
  constexpr int32_t kFillLimit = kSplitCount - RTREE_MIN_ENTRIES;
  while (p->count[0] + p->count[1] < kSplitCount && p->count[0] < kFillLimit &&
         p->count[1] < kFillLimit) {
    float biggest = -1;
    int32_t chosen = -1;
    int32_t chosenGroup = 0;
    for (int32_t i = 0; i < kSplitCount; ++i) {
      if (p->group[i] != -1) continue;
      const RTreeRect& rect = p->entries[i].rect;
      const float growth0 = Area(Combine(rect, p->cover[0])) - p->area[0];
      const float growth1 = Area(Combine(rect, p->cover[1])) - p->area[1];
      float diff = growth1 - growth0;
      int32_t g = 0;
      if (!(diff >= 0)) {
        g = 1;
        diff = -diff;
      }
      if (chosen == -1 || diff > biggest ||
          (diff == biggest && p->count[g] < p->count[chosenGroup])) {
        biggest = diff;
        chosen = i;
        chosenGroup = g;
      }
    }
    p->Assign(chosen, chosenGroup);
  }
  if (p->count[0] + p->count[1] < kSplitCount) {
    const int32_t rest = p->count[0] >= kFillLimit ? 1 : 0;
    for (int32_t i = 0; i < kSplitCount; ++i) {
      if (p->group[i] == -1) p->Assign(i, rest);
    }
  }
}

// The node's entries whose rectangles overlap rect, entry i as bit i. Each entry is tested
// without a branch of its own: a search tests many more entries than it enters, and which of
// them overlap is not predictable. Same test as RTreeRect_Overlaps, NaN edges included.
inline uint32_t OverlapMask(const RTreeNode* node, const RTreeRect& rect) {
  static_assert(RTREE_MAX_ENTRIES <= 32, "a node's entries fit the mask");
  uint32_t mask = 0;
  for (int32_t i = 0; i < node->count; ++i) {
    const RTreeRect& r = node->entries[i].rect;
    const bool apart = (rect.minX > r.maxX) | (r.minX > rect.maxX) | (rect.minY > r.maxY) | (r.minY > rect.maxY);
    mask |= uint32_t(!apart) << i;
  }
  return mask;
}

// Visits the overlapping entries in their order in the node, as the queries' first hits rely on.
bool SearchNode(const RTreeNode* node, const RTreeRect& rect, RTreeVisit visit, void* context,
                int32_t* hits) {
  const bool leaf = node->IsLeaf();
  for (uint32_t mask = OverlapMask(node, rect); mask != 0; mask &= mask - 1) {
    const RTreeEntry& entry = node->entries[__builtin_ctz(mask)];
    if (!leaf) {
      if (!SearchNode(entry.child, rect, visit, context, hits)) return false;
      continue;
    }
    ++*hits;
    if (visit != nullptr && !visit(entry.data, context)) return false;
  }
  return true;
}

// Takes entry i out of the node, filling its place with the last entry.
inline void DisconnectEntry(RTreeNode* node, int32_t i) {
  node->entries[i] = node->entries[--node->count];
}

}  // namespace

struct RTreeIndex::ReinsertList {
  RTreeNode* nodes[kMaxLevels];
  int32_t count = 0;
};

RTreeIndex::RTreeIndex(int32_t nodesPerBlock) : pool_(nodesPerBlock), root_(pool_.Take()) {
  root_->level = 0;
}

RTreeIndex::~RTreeIndex() = default;

RTreeRect RTreeIndex::Cover() const { return NodeCover(root_); }

void RTreeIndex::InsertData(const float min[2], const float max[2], void* data) {
  RTreeEntry entry{{min[0], min[1], max[0], max[1]}, nullptr, data};
  InsertAtLevel(entry, 0);
}

void RTreeIndex::InsertAtLevel(const RTreeEntry& entry, int32_t level) {
  RTreeNode* sibling = nullptr;
  if (!InsertEntry(entry, root_, &sibling, level)) return;
  // The root split: a new root one level up holds the old root and its new sibling.
  RTreeNode* newRoot = pool_.Take();
  newRoot->level = root_->level + 1;
  newRoot->entries[0] = {NodeCover(root_), root_, nullptr};
  newRoot->entries[1] = {NodeCover(sibling), sibling, nullptr};
  newRoot->count = 2;
  root_ = newRoot;
}

bool RTreeIndex::InsertEntry(const RTreeEntry& entry, RTreeNode* node, RTreeNode** split,
                             int32_t level) {
  if (node->level > level) {
    const int32_t i = PickEntry(entry.rect, node);
    RTreeNode* childSibling = nullptr;
    if (!InsertEntry(entry, node->entries[i].child, &childSibling, level)) {
      node->entries[i].rect = Combine(entry.rect, node->entries[i].rect);
      return false;
    }
    node->entries[i].rect = NodeCover(node->entries[i].child);
    const RTreeEntry siblingEntry{NodeCover(childSibling), childSibling, nullptr};
    return AddEntry(siblingEntry, node, split);
  }
  return AddEntry(entry, node, split);
}

bool RTreeIndex::AddEntry(const RTreeEntry& entry, RTreeNode* node, RTreeNode** split) {
  if (node->count < RTREE_MAX_ENTRIES) {
    node->entries[node->count++] = entry;
    return false;
  }
  SplitNode(node, entry, split);
  return true;
}

void RTreeIndex::SplitNode(RTreeNode* node, const RTreeEntry& entry, RTreeNode** split) {
  SplitPartition p;
  for (int32_t i = 0; i < RTREE_MAX_ENTRIES; ++i) p.entries[i] = node->entries[i];
  p.entries[RTREE_MAX_ENTRIES] = entry;
  for (int32_t& g : p.group) g = -1;
  PickSeeds(&p);
  DistributeEntries(&p);

  RTreeNode* sibling = pool_.Take();
  sibling->level = node->level;
  node->count = 0;
  for (int32_t i = 0; i < kSplitCount; ++i) {
    RTreeNode* target = p.group[i] == 0 ? node : sibling;
    target->entries[target->count++] = p.entries[i];
  }
  *split = sibling;
}

bool RTreeIndex::RemoveData(const RTreeRect& rect, void* data) {
  ReinsertList reinsert;
  if (RemoveFrom(rect, data, root_, &reinsert)) return true;

  for (int32_t n = 0; n < reinsert.count; ++n) {
    RTreeNode* dissolved = reinsert.nodes[n];
    for (int32_t i = 0; i < dissolved->count; ++i) InsertAtLevel(dissolved->entries[i], dissolved->level);
    pool_.Give(dissolved);
  }
  if (root_->count == 1 && !root_->IsLeaf()) {
    RTreeNode* child = root_->entries[0].child;
    pool_.Give(root_);
    root_ = child;
  }
  return false;
}

bool RTreeIndex::RemoveFrom(const RTreeRect& rect, void* data, RTreeNode* node,
                            ReinsertList* reinsert) {
  if (node->IsLeaf()) {
    for (int32_t i = 0; i < node->count; ++i) {
      if (node->entries[i].data == data) {
        DisconnectEntry(node, i);
        return false;
      }
    }
    return true;
  }
  for (int32_t i = 0; i < node->count; ++i) {
    if (!RTreeRect_Overlaps(rect, node->entries[i].rect)) continue;
    RTreeNode* child = node->entries[i].child;
    if (RemoveFrom(rect, data, child, reinsert)) continue;
    if (child->count >= RTREE_MIN_ENTRIES) {
      node->entries[i].rect = NodeCover(child);
    } else {
      reinsert->nodes[reinsert->count++] = child;
      DisconnectEntry(node, i);
    }
    return false;
  }
  return true;
}

int32_t RTreeIndex::SearchData(const float min[2], const float max[2], RTreeVisit visit,
                               void* context) const {
  const RTreeRect rect{min[0], min[1], max[0], max[1]};
  int32_t hits = 0;
  SearchNode(root_, rect, visit, context, &hits);
  return hits;
}
