// A scripted shuffle moves the elements into the order the script gives, and only a true
// permutation: an order that repeats or leaves the range is refused with nothing moved, so no
// element is lost or doubled.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Base/RandomScript.h"

namespace {

struct OrderScript : RandomScript {
  std::vector<int32_t> order;
  bool NextNumber(RandomCall, double*) override { return false; }
  bool NextChoice(int32_t, const RValue* const*, int32_t*) override { return false; }
  bool NextOrder(int32_t count, int32_t* out) override {
    if (int32_t(order.size()) != count) return false;
    for (int32_t k = 0; k < count; ++k) out[k] = order[size_t(k)];
    return true;
  }
};

TEST(RandomScriptTest, AShuffleTakesOnlyATruePermutation) {
  struct Case {
    std::vector<int32_t> order;
    bool taken;
    std::vector<int> after;
  };
  const Case cases[] = {
      {{2, 0, 1}, true, {30, 10, 20}},
      {{0, 1, 2}, true, {10, 20, 30}},
      {{1, 1, 2}, false, {10, 20, 30}},
      {{0, 3, 1}, false, {10, 20, 30}},
      {{-1, 0, 1}, false, {10, 20, 30}},
      {{0, 1}, false, {10, 20, 30}},  // the script has no order for three
  };
  OrderScript script;
  g_RandomScript = &script;
  for (const Case& c : cases) {
    script.order = c.order;
    std::vector<int> items{10, 20, 30};
    EXPECT_EQ(RandomScript_Shuffle(items.data(), 3, sizeof(int)), c.taken);
    EXPECT_EQ(items, c.after);
  }
  g_RandomScript = nullptr;
  std::vector<int> items{10, 20, 30};
  EXPECT_FALSE(RandomScript_Shuffle(items.data(), 3, sizeof(int))) << "no script: the caller draws";
}

}  // namespace
