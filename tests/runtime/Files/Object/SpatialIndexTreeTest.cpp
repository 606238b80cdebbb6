// The R-tree on its own: splits, closed-rectangle overlap, early-ended searches, removal with
// dissolved nodes, and a randomised comparison against a brute-force list that also checks the
// tree's structure and the order a search visits its hits in after every change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "runtime/Files/Object/SpatialIndexTree.h"

namespace {

struct Item {
  RTreeRect rect;
  bool inTree;
  uint32_t kinds = RTREE_ALL_KINDS;
};

void Insert(RTree<Item>* tree, Item* item) {
  const float min[2] = {item->rect.minX, item->rect.minY};
  const float max[2] = {item->rect.maxX, item->rect.maxY};
  tree->Insert(min, max, item, item->kinds);
  item->inTree = true;
}

int32_t CountIn(const RTree<Item>& tree, const RTreeRect& r) {
  const float min[2] = {r.minX, r.minY};
  const float max[2] = {r.maxX, r.maxY};
  return tree.Search(min, max, nullptr, nullptr);
}

bool Contains(const RTreeRect& outer, const RTreeRect& inner) {
  return outer.minX <= inner.minX && outer.minY <= inner.minY && outer.maxX >= inner.maxX &&
         outer.maxY >= inner.maxY;
}

// Checks levels, fill and covers below node; counts its leaf entries.
void CheckNode(const RTreeNode* node, bool isRoot, int32_t* leafEntries) {
  ASSERT_LE(node->count, RTREE_MAX_ENTRIES);
  if (!isRoot) {
    ASSERT_GE(node->count, RTREE_MIN_ENTRIES);
  }
  if (node->IsLeaf()) {
    *leafEntries += node->count;
    return;
  }
  for (int32_t i = 0; i < node->count; ++i) {
    const RTreeNode* child = node->Child(i);
    ASSERT_EQ(child->level, node->level - 1);
    for (int32_t j = 0; j < child->count; ++j) {
      ASSERT_TRUE(Contains(node->Rect(i), child->Rect(j)));
      ASSERT_EQ(child->kinds[j] & ~node->kinds[i], 0u);
    }
    CheckNode(child, false, leafEntries);
  }
}

// The overlapping leaf entries below node in the tree's own order: each node's entries first
// to last, depth first. A search visits its hits in this order, which the first-hit queries
// (instance_place, instance_position) answer by.
void OverlappingInTreeOrder(const RTreeNode* node, const RTreeRect& r, std::vector<const Item*>* out) {
  for (int32_t i = 0; i < node->count; ++i) {
    if (!RTreeRect_Overlaps(r, node->Rect(i))) continue;
    if (node->IsLeaf()) {
      out->push_back(static_cast<const Item*>(node->Data(i)));
    } else {
      OverlappingInTreeOrder(node->Child(i), r, out);
    }
  }
}

std::vector<const Item*> Visited(const RTree<Item>& tree, const RTreeRect& r, uint32_t kinds = RTREE_ALL_KINDS) {
  std::vector<const Item*> hits;
  const float min[2] = {r.minX, r.minY};
  const float max[2] = {r.maxX, r.maxY};
  tree.Search(
      min, max,
      [](Item* item, void* context) {
        static_cast<std::vector<const Item*>*>(context)->push_back(item);
        return true;
      },
      &hits, kinds);
  return hits;
}

int32_t CheckTree(const RTree<Item>& tree) {
  int32_t leafEntries = 0;
  CheckNode(tree.Root(), true, &leafEntries);
  return leafEntries;
}

TEST(SpatialIndexTree, SeventhEntrySplitsTheRootLeafUnderANewRoot) {
  RTree<Item> tree;
  std::vector<Item> items(7);
  for (int32_t i = 0; i < 7; ++i) {
    items[i].rect = {i * 10.0f, 0, i * 10.0f + 5, 5};
    Insert(&tree, &items[i]);
    EXPECT_EQ(tree.RootLevel(), i < 6 ? 0 : 1);
  }
  const RTreeNode* root = tree.Root();
  ASSERT_EQ(root->count, 2);
  EXPECT_TRUE(root->Child(0)->IsLeaf());
  EXPECT_TRUE(root->Child(1)->IsLeaf());
  EXPECT_EQ(CheckTree(tree), 7);
  EXPECT_EQ(CountIn(tree, {-100, -100, 100, 100}), 7);
}

TEST(SpatialIndexTree, ClosedRectanglesOverlapWhenTheyOnlyTouch) {
  struct Case {
    RTreeRect query;
    int32_t hits;
  };
  const Case cases[] = {
      {{10, 0, 20, 10}, 1},         // shares the right edge
      {{-5, 10, 0, 20}, 1},         // touches the bottom-left corner only
      {{10.001f, 0, 20, 10}, 0},    // just past the right edge
      {{0, 10.001f, 10, 20}, 0},    // just below the bottom edge
      {{2, 2, 3, 3}, 1},            // inside
      {{-50, -50, 50, 50}, 1},      // around
  };
  RTree<Item> tree;
  Item item{{0, 0, 10, 10}, false};
  Insert(&tree, &item);
  for (const Case& c : cases) {
    EXPECT_EQ(CountIn(tree, c.query), c.hits) << c.query.minX << "," << c.query.minY;
  }
}

TEST(SpatialIndexTree, VisitAnsweringFalseEndsTheSearchWithTheCountSoFar) {
  RTree<Item> tree;
  std::vector<Item> items(40);
  for (Item& item : items) {
    item.rect = {0, 0, 1, 1};
    Insert(&tree, &item);
  }
  int32_t visits = 0;
  auto stopAtFirst = [](Item*, void* context) {
    ++*static_cast<int32_t*>(context);
    return false;
  };
  const float min[2] = {0, 0};
  const float max[2] = {1, 1};
  EXPECT_EQ(tree.Search(min, max, stopAtFirst, &visits), 1);
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(tree.Search(min, max, nullptr, nullptr), 40);
}

TEST(SpatialIndexTree, RemovalReportsAnEntryItCannotFind) {
  RTree<Item> tree;
  Item present{{0, 0, 1, 1}, false};
  Item absent{{0, 0, 1, 1}, false};
  Insert(&tree, &present);
  EXPECT_TRUE(tree.Remove(absent.rect, &absent));
  EXPECT_FALSE(tree.Remove(present.rect, &present));
  EXPECT_TRUE(tree.Remove(present.rect, &present));
  EXPECT_EQ(CountIn(tree, {-10, -10, 10, 10}), 0);
}

TEST(SpatialIndexTree, StaleRectangleMissesButTheWholeTreeCoverFindsTheEntry) {
  RTree<Item> tree;
  std::vector<Item> items(100);
  for (int32_t i = 0; i < 100; ++i) {
    items[i].rect = {float(i % 10) * 20, float(i / 10) * 20, float(i % 10) * 20 + 4, float(i / 10) * 20 + 4};
    Insert(&tree, &items[i]);
  }
  Item* moved = &items[37];
  const RTreeRect stale = {1000, 1000, 1001, 1001};
  EXPECT_TRUE(tree.Remove(stale, moved));
  EXPECT_FALSE(tree.Remove(tree.Cover(), moved));
  EXPECT_EQ(CheckTree(tree), 99);
  EXPECT_EQ(CountIn(tree, moved->rect), 0);
}

TEST(SpatialIndexTree, EntryWithANanBoxCanStillBeRemoved) {
  RTree<Item> tree;
  std::vector<Item> items(30);
  for (int32_t i = 0; i < 30; ++i) {
    items[i].rect = {float(i) * 3, 0, float(i) * 3 + 2, 2};
    Insert(&tree, &items[i]);
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Item broken{{nan, nan, nan, nan}, false};
  Insert(&tree, &broken);
  EXPECT_FALSE(tree.Remove(broken.rect, &broken));
  for (Item& item : items) EXPECT_FALSE(tree.Remove(item.rect, &item));
  EXPECT_EQ(CheckTree(tree), 0);
}

TEST(SpatialIndexTree, FreedNodesAreReusedBeforeNewBlocks) {
  RTree<Item> tree(16);
  std::vector<Item> items(200);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(0, 1000);
  for (Item& item : items) {
    const float x = coordinate(random), y = coordinate(random);
    item.rect = {x, y, x + 10, y + 10};
  }
  for (int32_t round = 0; round < 20; ++round) {
    for (Item& item : items) Insert(&tree, &item);
    for (Item& item : items) ASSERT_FALSE(tree.Remove(item.rect, &item));
  }
  const int32_t blocksAfterRounds = tree.NodeBlockCount();
  for (Item& item : items) Insert(&tree, &item);
  for (Item& item : items) ASSERT_FALSE(tree.Remove(item.rect, &item));
  EXPECT_EQ(tree.NodeBlockCount(), blocksAfterRounds);
}

// A tree of many blocks (the first ones small, doubling up to the full block) keeps growing: the
// doubling once shifted out of its word at the 28th block, and the tree aborted out of memory.
TEST(SpatialIndexTree, ATreeOfManyBlocksKeepsGrowingAndFindsEveryEntry) {
  RTree<Item> tree(32);
  std::vector<Item> items(20000);
  for (size_t i = 0; i < items.size(); ++i) {
    const float x = float(i % 200) * 10, y = float(i / 200) * 10;
    items[i].rect = {x, y, x + 5, y + 5};
    Insert(&tree, &items[i]);
  }
  EXPECT_GT(tree.NodeBlockCount(), 40);
  EXPECT_EQ(CountIn(tree, {0, 0, 2000, 1000}), int32_t(items.size()));
}

// Random boxes of random kinds inserted, moved, removed and given more kinds; every query agrees
// with a brute-force scan, a query for some kinds visits the hits of those kinds in the order of
// all the hits, and the structure holds after each round.
TEST(SpatialIndexTree, AgreesWithABruteForceScanThroughInsertsMovesAndRemovals) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> coordinate(-500, 500);
  std::uniform_real_distribution<float> extent(0, 40);
  auto randomRect = [&] {
    const float x = coordinate(random), y = coordinate(random);
    return RTreeRect{x, y, x + extent(random), y + extent(random)};
  };
  auto randomKinds = [&] { return (1u << (random() % 5)) | (random() % 4 == 0 ? 1u << (random() % 32) : 0u); };
  RTree<Item> tree;
  std::vector<Item> items(600);
  for (Item& item : items) {
    item.rect = randomRect();
    item.kinds = randomKinds();
    Insert(&tree, &item);
  }
  for (int32_t round = 0; round < 30; ++round) {
    for (int32_t n = 0; n < 80; ++n) {
      Item& item = items[random() % items.size()];
      if (item.inTree) {
        ASSERT_FALSE(tree.Remove(item.rect, &item));
        item.inTree = false;
        if (random() % 2) continue;  // leave it out for a while
      }
      item.rect = randomRect();
      item.kinds = randomKinds();
      Insert(&tree, &item);
    }
    for (int32_t n = 0; n < 10; ++n) {
      Item& item = items[random() % items.size()];
      const uint32_t more = randomKinds();
      ASSERT_EQ(tree.AddKinds(item.rect, &item, more), item.inTree);
      if (item.inTree) item.kinds |= more;
    }
    int32_t inTree = 0;
    for (const Item& item : items) inTree += item.inTree;
    ASSERT_EQ(CheckTree(tree), inTree);
    for (int32_t q = 0; q < 20; ++q) {
      const RTreeRect query = randomRect();
      int32_t expected = 0;
      for (const Item& item : items) expected += item.inTree && RTreeRect_Overlaps(query, item.rect);
      ASSERT_EQ(CountIn(tree, query), expected);
      std::vector<const Item*> inOrder;
      OverlappingInTreeOrder(tree.Root(), query, &inOrder);
      ASSERT_EQ(Visited(tree, query), inOrder);
      const uint32_t kinds = randomKinds();
      std::vector<const Item*> ofKinds;
      for (const Item* item : inOrder) {
        if ((item->kinds & kinds) != 0) ofKinds.push_back(item);
      }
      ASSERT_EQ(Visited(tree, query, kinds), ofKinds);
    }
  }
}

}  // namespace
