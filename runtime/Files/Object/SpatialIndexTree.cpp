// The R-tree's insertion (quadratic split), removal with reinsertion of dissolved nodes, and
// search. The invariants are stated in SpatialIndexTree.h.
#include "runtime/Files/Object/SpatialIndexTree.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  RTreeRect cover = node->Rect(0);
  for (int32_t i = 1; i < node->count; ++i) cover = Combine(cover, node->Rect(i));
  return cover;
}

uint32_t NodeKinds(const RTreeNode* node) {
  uint32_t kinds = 0;
  for (int32_t i = 0; i < node->count; ++i) kinds |= node->kinds[i];
  return kinds;
}

// The entry naming a node, as its parent holds it.
RTreeEntry EntryOfNode(RTreeNode* node) { return {NodeCover(node), node, nullptr, NodeKinds(node)}; }

// An inner entry made current with its child after the child changed.
void RefreshEntry(RTreeNode* node, int32_t i) {
  node->SetRect(i, NodeCover(node->Child(i)));
  node->kinds[i] = NodeKinds(node->Child(i));
}

// The entry whose rectangle grows least to take rect; ties go to the smaller area, then the first.
int32_t PickEntry(const RTreeRect& rect, const RTreeNode* node) {
  int32_t best = 0;
  float bestGrowth = 0;
  float bestArea = 0;
  for (int32_t i = 0; i < node->count; ++i) {
    const RTreeRect entry = node->Rect(i);
    const float area = Area(entry);
    const float growth = Area(Combine(rect, entry)) - area;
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

// The node's entries whose rectangles overlap rect and whose masks share one of kinds, entry i as
// bit i, four lanes at a time: a search tests many more entries than it enters, and which of them
// overlap is not predictable. Same test as RTreeRect_Overlaps ("not separated"; a comparison with
// NaN is false), NaN edges included.
inline uint32_t OverlapMask(const RTreeNode* node, const RTreeRect& rect, uint32_t kinds) {
  static_assert(RTREE_MAX_ENTRIES <= RTREE_LANES && RTREE_LANES == 8, "two groups of four lanes");
  const uint32_t used = (1u << node->count) - 1;
#if defined(__SSE2__)
  const __m128 qMinX = _mm_set1_ps(rect.minX), qMinY = _mm_set1_ps(rect.minY);
  const __m128 qMaxX = _mm_set1_ps(rect.maxX), qMaxY = _mm_set1_ps(rect.maxY);
  const __m128i qKinds = _mm_set1_epi32(static_cast<int32_t>(kinds));
  uint32_t apart = 0;
  for (int32_t lane = 0; lane < RTREE_LANES; lane += 4) {
    const __m128 gapX = _mm_or_ps(_mm_cmpgt_ps(qMinX, _mm_loadu_ps(node->maxX + lane)),
                                  _mm_cmpgt_ps(_mm_loadu_ps(node->minX + lane), qMaxX));
    const __m128 gapY = _mm_or_ps(_mm_cmpgt_ps(qMinY, _mm_loadu_ps(node->maxY + lane)),
                                  _mm_cmpgt_ps(_mm_loadu_ps(node->minY + lane), qMaxY));
    const __m128i shared = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(node->kinds + lane)), qKinds);
    const __m128 otherKinds = _mm_castsi128_ps(_mm_cmpeq_epi32(shared, _mm_setzero_si128()));
    apart |= static_cast<uint32_t>(_mm_movemask_ps(_mm_or_ps(_mm_or_ps(gapX, gapY), otherKinds))) << lane;
  }
  return ~apart & used;
#else
  uint32_t mask = 0;
  for (int32_t i = 0; i < node->count; ++i) {
    const bool gap = (rect.minX > node->maxX[i]) | (node->minX[i] > rect.maxX) | (rect.minY > node->maxY[i]) |
                     (node->minY[i] > rect.maxY) | ((node->kinds[i] & kinds) == 0);
    mask |= uint32_t(!gap) << i;
  }
  return mask & used;
#endif
}

// Visits the overlapping entries in their order in the node, as the queries' first hits rely on.
bool SearchNode(const RTreeNode* node, const RTreeRect& rect, uint32_t kinds, RTreeVisit visit, void* context,
                int32_t* hits) {
  const bool leaf = node->IsLeaf();
  for (uint32_t mask = OverlapMask(node, rect, kinds); mask != 0; mask &= mask - 1) {
    const int32_t i = __builtin_ctz(mask);
    if (!leaf) {
      if (!SearchNode(node->Child(i), rect, kinds, visit, context, hits)) return false;
      continue;
    }
    ++*hits;
    if (visit != nullptr && !visit(node->Data(i), context)) return false;
  }
  return true;
}

// Takes entry i out of the node, filling its place with the last entry.
inline void DisconnectEntry(RTreeNode* node, int32_t i) {
  const int32_t last = --node->count;
  node->SetRect(i, node->Rect(last));
  node->kinds[i] = node->kinds[last];
  node->slots[i] = node->slots[last];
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

void RTreeIndex::InsertData(const float min[2], const float max[2], void* data, uint32_t kinds) {
  RTreeEntry entry{{min[0], min[1], max[0], max[1]}, nullptr, data, kinds};
  InsertAtLevel(entry, 0);
}

void RTreeIndex::InsertAtLevel(const RTreeEntry& entry, int32_t level) {
  RTreeNode* sibling = nullptr;
  if (!InsertEntry(entry, root_, &sibling, level)) return;
  // The root split: a new root one level up holds the old root and its new sibling.
  RTreeNode* newRoot = pool_.Take();
  newRoot->level = root_->level + 1;
  newRoot->SetEntry(0, EntryOfNode(root_));
  newRoot->SetEntry(1, EntryOfNode(sibling));
  newRoot->count = 2;
  root_ = newRoot;
}

bool RTreeIndex::InsertEntry(const RTreeEntry& entry, RTreeNode* node, RTreeNode** split,
                             int32_t level) {
  if (node->level > level) {
    const int32_t i = PickEntry(entry.rect, node);
    RTreeNode* childSibling = nullptr;
    if (!InsertEntry(entry, node->Child(i), &childSibling, level)) {
      node->SetRect(i, Combine(entry.rect, node->Rect(i)));
      node->kinds[i] |= entry.kinds;
      return false;
    }
    RefreshEntry(node, i);
    return AddEntry(EntryOfNode(childSibling), node, split);
  }
  return AddEntry(entry, node, split);
}

bool RTreeIndex::AddEntry(const RTreeEntry& entry, RTreeNode* node, RTreeNode** split) {
  if (node->count < RTREE_MAX_ENTRIES) {
    node->SetEntry(node->count++, entry);
    return false;
  }
  SplitNode(node, entry, split);
  return true;
}

void RTreeIndex::SplitNode(RTreeNode* node, const RTreeEntry& entry, RTreeNode** split) {
  SplitPartition p;
  for (int32_t i = 0; i < RTREE_MAX_ENTRIES; ++i) p.entries[i] = node->Entry(i);
  p.entries[RTREE_MAX_ENTRIES] = entry;
  for (int32_t& g : p.group) g = -1;
  PickSeeds(&p);
  DistributeEntries(&p);

  RTreeNode* sibling = pool_.Take();
  sibling->level = node->level;
  node->count = 0;
  for (int32_t i = 0; i < kSplitCount; ++i) {
    RTreeNode* target = p.group[i] == 0 ? node : sibling;
    target->SetEntry(target->count++, p.entries[i]);
  }
  *split = sibling;
}

bool RTreeIndex::RemoveData(const RTreeRect& rect, void* data) {
  ReinsertList reinsert;
  if (RemoveFrom(rect, data, root_, &reinsert)) return true;

  for (int32_t n = 0; n < reinsert.count; ++n) {
    RTreeNode* dissolved = reinsert.nodes[n];
    for (int32_t i = 0; i < dissolved->count; ++i) InsertAtLevel(dissolved->Entry(i), dissolved->level);
    pool_.Give(dissolved);
  }
  if (root_->count == 1 && !root_->IsLeaf()) {
    RTreeNode* child = root_->Child(0);
    pool_.Give(root_);
    root_ = child;
  }
  return false;
}

bool RTreeIndex::RemoveFrom(const RTreeRect& rect, void* data, RTreeNode* node,
                            ReinsertList* reinsert) {
  if (node->IsLeaf()) {
    for (int32_t i = 0; i < node->count; ++i) {
      if (node->Data(i) == data) {
        DisconnectEntry(node, i);
        return false;
      }
    }
    return true;
  }
  for (int32_t i = 0; i < node->count; ++i) {
    if (!RTreeRect_Overlaps(rect, node->Rect(i))) continue;
    RTreeNode* child = node->Child(i);
    if (RemoveFrom(rect, data, child, reinsert)) continue;
    if (child->count >= RTREE_MIN_ENTRIES) {
      RefreshEntry(node, i);
    } else {
      reinsert->nodes[reinsert->count++] = child;
      DisconnectEntry(node, i);
    }
    return false;
  }
  return true;
}

int32_t RTreeIndex::SearchData(const float min[2], const float max[2], RTreeVisit visit, void* context,
                               uint32_t kinds) const {
  const RTreeRect rect{min[0], min[1], max[0], max[1]};
  int32_t hits = 0;
  SearchNode(root_, rect, kinds, visit, context, &hits);
  return hits;
}

bool RTreeIndex::AddKinds(const RTreeRect& rect, void* data, uint32_t kinds) {
  return AddKindsBelow(rect, data, kinds, root_) || AddKindsBelow(Cover(), data, kinds, root_);
}

bool RTreeIndex::AddKindsBelow(const RTreeRect& rect, void* data, uint32_t kinds, RTreeNode* node) {
  for (int32_t i = 0; i < node->count; ++i) {
    if (node->IsLeaf() ? node->Data(i) != data
                       : !RTreeRect_Overlaps(rect, node->Rect(i)) || !AddKindsBelow(rect, data, kinds, node->Child(i))) {
      continue;
    }
    node->kinds[i] |= kinds;
    return true;
  }
  return false;
}
