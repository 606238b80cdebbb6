/*
 * Calls the data-structure built-ins by name through the registry and checks their results, error
 * reports and console lines. Each test on the fixture starts with fresh tables, so the first
 * structure of a kind has id 0, which some expected messages contain. Values made by one call are
 * passed on to the next, and a few checks look directly into the tables to see what a built-in has
 * stored or freed. Where one test clears the captured errors or lines, it does so to judge the
 * following calls alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Function/BuiltinTestSupport.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSNested.h"

namespace {

using builtin_test::BuiltinTest;
using builtin_test::Find;
using value_test::Number;
using value_test::String;
using value_test::Undefined;
using value_test::Value;

using DSBuiltinsTest = BuiltinTest;

// Runs without the fixture, which would also register the HTTP and JSON groups and so change the
// count.
TEST(DSBuiltinsRegistration, RegistersTheGroupInItsOrder) {
  registry_test::ResetRuntimeNames();
  DS_RegisterFunctions();
  ASSERT_EQ(Function_BuiltinCount(), 136);
  const std::pair<int32_t, const char*> anchors[] = {
      {0, "ds_set_precision"},    {1, "ds_exists"},
      {2, "ds_stack_create"},     {13, "ds_queue_create"},
      {25, "ds_list_create"},     {48, "ds_map_create"},
      {76, "ds_map_secure_save"}, {79, "ds_map_secure_save_buffer"},
      {80, "ds_priority_create"}, {96, "ds_grid_create"},
      {135, "ds_grid_sort"},
  };
  // An id is the place in the order of registration, so one built-in added or dropped in the
  // middle shifts all the later anchors. The last one, 135, is the count less one.
  for (const auto& [id, name] : anchors) EXPECT_STREQ(Function_Entry(id).name, name) << id;
  EXPECT_STREQ(Function_Entry(8).name, "ds_stack_push");
  EXPECT_EQ(Function_Entry(8).argc, -1);  // any number of arguments
  registry_test::ResetRuntimeNames();
}

TEST_F(DSBuiltinsTest, AnIdThatNamesNoStructureIsReportedAndLeavesTheResultUndefined) {
  struct Case {
    const char* name;
    std::vector<Value> arguments;
  };
  const Case cases[] = {
      {"ds_stack_size", {Number(7)}},
      {"ds_queue_head", {Number(7)}},
      {"ds_list_find_value", {Number(7), Number(0)}},
      {"ds_map_find_value", {Number(-1), String("k")}},
      {"ds_priority_find_max", {Number(7)}},
      {"ds_grid_get", {Number(7), Number(0), Number(0)}},
      {"ds_stack_destroy", {Number(7)}},
      {"ds_list_add", {Number(0)}},  // fewer than two arguments
      {"ds_stack_push", {Number(0)}},
  };
  // Stack 0 and list 0 exist, so the last two cases fail for their missing argument and not for an
  // unknown id.
  AsNumber(Call("ds_stack_create"));
  Call("ds_list_create");
  for (const Case& c : cases) {
    errors.Clear();
    Value result;
    // The call helper takes an initializer list, which cannot be built from a vector at run time,
    // so each argument count has its own call. The default branch reads three arguments.
    switch (c.arguments.size()) {
      case 1: result = Call(c.name, {c.arguments[0]}); break;
      case 2: result = Call(c.name, {c.arguments[0], c.arguments[1]}); break;
      default: result = Call(c.name, {c.arguments[0], c.arguments[1], c.arguments[2]}); break;
    }
    EXPECT_EQ(errors.Last(), ds_test::kMissing) << c.name;
    EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED) << c.name;
  }
}

TEST_F(DSBuiltinsTest, DestroyingTwiceIsSilentOnlyForListsAndMaps) {
  for (const char* kind : {"list", "map", "stack", "queue", "priority"}) {
    const std::string create = std::string("ds_") + kind + "_create";
    const std::string destroy = std::string("ds_") + kind + "_destroy";
    Value id = Call(create.c_str());
    Call(destroy.c_str(), {id});
    // Cleared after the first destroy, so the count below belongs to the second one alone.
    errors.Clear();
    Call(destroy.c_str(), {id});
    const bool silent = std::string(kind) == "list" || std::string(kind) == "map";
    EXPECT_EQ(errors.Count(), silent ? 0u : 1u) << kind;
  }
}

TEST_F(DSBuiltinsTest, StacksAndQueuesTakeEveryFurtherArgument) {
  Value stack = Call("ds_stack_create");
  // Pushed from left to right, so 3 ends on top and 2 is next.
  Call("ds_stack_push", {stack, Number(1), Number(2), Number(3)});
  EXPECT_EQ(AsNumber(Call("ds_stack_pop", {stack})), 3);
  EXPECT_EQ(AsNumber(Call("ds_stack_top", {stack})), 2);
  EXPECT_EQ(AsNumber(Call("ds_stack_size", {stack})), 2);

  Value queue = Call("ds_queue_create");
  Call("ds_queue_enqueue", {queue, String("a"), String("b")});
  Call("ds_queue_enqueue", {queue});  // nothing, and no report
  EXPECT_EQ(errors.Count(), 0u);
  EXPECT_EQ(AsText(Call("ds_queue_head", {queue})), "a");
  EXPECT_EQ(AsText(Call("ds_queue_tail", {queue})), "b");
  EXPECT_EQ(AsText(Call("ds_queue_dequeue", {queue})), "a");
  EXPECT_EQ(AsNumber(Call("ds_queue_size", {queue})), 1);

  Value copy = Call("ds_queue_create");
  // Only "b" is left in the queue when it is written, so it is the head of the copy.
  Call("ds_queue_read", {copy, Call("ds_queue_write", {queue})});
  EXPECT_EQ(AsText(Call("ds_queue_head", {copy})), "b");
}

TEST_F(DSBuiltinsTest, ListMarksNeverReachTheScript) {
  Value list = Call("ds_list_create");
  Value map = Call("ds_map_create");
  Call("ds_list_add", {list, map, Number(9)});
  // Marking answers with the id held at that position, or -1 for a position the list does not
  // have, as with 5 in a list of two.
  EXPECT_EQ(AsNumber(Call("ds_list_mark_as_map", {list, Number(0)})), AsNumber(map));
  EXPECT_EQ(AsNumber(Call("ds_list_mark_as_map", {list, Number(5)})), -1);
  Value isMap = Call("ds_list_is_map", {list, Number(0)});
  EXPECT_EQ(RValue_Kind(&isMap.v), KIND_BOOL);
  EXPECT_EQ(isMap.v.real, 1);
  EXPECT_EQ(Call("ds_list_is_list", {list, Number(0)}).v.real, 0);
  EXPECT_EQ(KindOf(Call("ds_list_is_map", {list, Number(2)})), KIND_UNDEFINED);
  Value item = Call("ds_list_find_value", {list, Number(0)});
  // The whole kind is compared, without masking, so a nested mark left on the value would fail
  // here.
  EXPECT_EQ(item.v.kind, KIND_NUMBER);  // the plain id
  Call("ds_list_destroy", {list});
  EXPECT_EQ(DS_FindMap(int32_t(AsNumber(map))), nullptr);  // the list owned it
}

TEST_F(DSBuiltinsTest, ListSetFormsTreatNegativePositionsAsTheirOwnKindOfMistake) {
  Value list = Call("ds_list_create");
  // The plain form writes a console line for a negative position and reports no error, while the
  // post form below reports one.
  Call("ds_list_set", {list, Number(-1), Number(5)});
  ASSERT_FALSE(output.lines.empty());
  EXPECT_EQ(output.lines.back(), "LIST 0 index is negative (-1)\n");
  EXPECT_EQ(errors.Count(), 0u);
  Call("ds_list_set_post", {list, Number(-2), Number(5)});
  EXPECT_EQ(errors.Last(), "DS_LIST index is negative (-2)\n");
  // Setting past the end grows the list: position 3 of an empty list makes it four long.
  Call("ds_list_set", {list, Number(3), String("x")});
  EXPECT_EQ(AsNumber(Call("ds_list_size", {list})), 4);
  // The post form answers with the value that was there before, the pre form with the one just
  // stored.
  EXPECT_EQ(AsText(Call("ds_list_set_post", {list, Number(3), String("y")})), "x");
  EXPECT_EQ(AsText(Call("ds_list_set_pre", {list, Number(3), String("z")})), "z");
  EXPECT_EQ(AsNumber(Call("ds_list_find_index", {list, String("z")})), 3);
}

TEST_F(DSBuiltinsTest, MapAddSetAndReplaceAnswerAsTheyShould) {
  Value map = Call("ds_map_create");
  EXPECT_EQ(AsNumber(Call("ds_map_add", {map, String("a"), Number(1)})), 1);
  // Adding under a key already there answers 0 and keeps the old value, as the lookup shows.
  EXPECT_EQ(AsNumber(Call("ds_map_add", {map, String("a"), Number(2)})), 0);
  EXPECT_EQ(AsNumber(Call("ds_map_find_value", {map, String("a")})), 1);
  EXPECT_EQ(AsNumber(Call("ds_map_set_post", {map, String("a"), Number(3)})), 1);
  EXPECT_EQ(AsNumber(Call("ds_map_set_pre", {map, String("a"), Number(4)})), 4);
  // Replacing stores the value either way; the answer tells whether the key was there before, 0
  // for a new one and 1 for one replaced.
  EXPECT_EQ(AsNumber(Call("ds_map_replace", {map, String("b"), Number(5)})), 0);
  EXPECT_EQ(AsNumber(Call("ds_map_replace", {map, String("b"), Number(6)})), 1);
  Call("ds_map_set", {map, value_test::Unset(), Number(1)});
  EXPECT_EQ(errors.Last(), "Illegal key type for ds_map");
  // Only "a" and "b" count, as the unset key was refused.
  EXPECT_EQ(AsNumber(Call("ds_map_size", {map})), 2);
  Value last = Call("ds_map_find_last", {map});
  EXPECT_EQ(KindOf(Call("ds_map_find_next", {map, last})), KIND_UNDEFINED);
}

TEST_F(DSBuiltinsTest, NestedMapValuesAreCheckedBeforeTheyAreStored) {
  Value map = Call("ds_map_create");
  Value list = Call("ds_list_create");
  Value other = Call("ds_map_create");
  Call("ds_map_add_list", {map, String("l"), Number(99)});
  EXPECT_EQ(errors.Last(), "Invalid list index for value");
  Call("ds_map_add_list", {map, String("l"), String("0")});  // not a real
  EXPECT_EQ(errors.Last(), "Invalid list index for value");
  Call("ds_map_add_map", {map, String("m"), Number(99)});
  EXPECT_EQ(errors.Last(), "Invalid map index for value");
  // A nested map belongs to the map that holds it, so a map is refused as a value of itself.
  Call("ds_map_replace_map", {map, String("m"), map});
  EXPECT_EQ(errors.Last(), "Unable to use same map for replace");
  errors.Clear();
  // The answers 1 here and 0 below also show that the refused calls stored nothing: "l" is still
  // free to add, and "m" is not there to replace.
  EXPECT_EQ(AsNumber(Call("ds_map_add_list", {map, String("l"), list})), 1);
  EXPECT_EQ(AsNumber(Call("ds_map_replace_map", {map, String("m"), other})), 0);
  EXPECT_EQ(errors.Count(), 0u);
  EXPECT_EQ(Call("ds_map_is_list", {map, String("l")}).v.real, 1);
  EXPECT_EQ(Call("ds_map_is_map", {map, String("m")}).v.real, 1);
  EXPECT_EQ(KindOf(Call("ds_map_is_map", {map, String("none")})), KIND_UNDEFINED);
  // Destroying the outer map frees the list and the map marked inside it, so neither id is found
  // afterwards.
  Call("ds_map_destroy", {map});
  EXPECT_EQ(DS_FindList(int32_t(AsNumber(list))), nullptr);
  EXPECT_EQ(DS_FindMap(int32_t(AsNumber(other))), nullptr);
}

TEST_F(DSBuiltinsTest, KeysToArrayAppendsToAGivenArray) {
  Value map = Call("ds_map_create");
  Call("ds_map_add", {map, String("a"), Number(1)});
  Value array = value_test::NewArray();
  Value nine = Number(9);
  // Puts 9 in slot 0 beforehand, so the test can tell appending from overwriting: the key must
  // land in slot 1.
  Variable_StoreSlot(&array.v, &nine.v, nullptr, 0);
  Value result = Call("ds_map_keys_to_array", {map, array});
  ASSERT_EQ(RValue_Kind(&result.v), KIND_ARRAY);
  // The same array object comes back, not a copy.
  EXPECT_EQ(result.v.arr, array.v.arr);
  ASSERT_EQ(result.v.arr->Length(), 2);
  EXPECT_EQ(result.v.arr->ElementAt(0)->real, 9);
  EXPECT_EQ(value_test::TextOf(result.v.arr->ElementAt(1)), "a");
  Value values = Call("ds_map_values_to_array", {map});
  ASSERT_EQ(values.v.arr->Length(), 1);
  EXPECT_EQ(values.v.arr->ElementAt(0)->real, 1);
  // A second argument that is not an array is reported, and no new array is made in its place.
  Value refused = Call("ds_map_keys_to_array", {map, Number(5)});
  EXPECT_EQ(errors.Last(), "expected array got number\n");
  EXPECT_EQ(RValue_Kind(&refused.v), KIND_UNDEFINED);
}

TEST_F(DSBuiltinsTest, MapCreateTakesABucketCount) {
  Value big = Call("ds_map_create", {Number(1024)});
  Value plain = Call("ds_map_create");
  EXPECT_EQ(DS_FindMap(int32_t(AsNumber(big)))->BucketCount(), 1024);
  // 256 buckets are what a map gets when no count is given.
  EXPECT_EQ(DS_FindMap(int32_t(AsNumber(plain)))->BucketCount(), 256);
}

TEST_F(DSBuiltinsTest, PriorityQueuesAnswerZeroOrUndefinedWhenEmpty) {
  Value queue = Call("ds_priority_create");
  // On an empty queue the deleting form gives the number 0 while the finding form gives undefined,
  // so the kind is checked as well as the number.
  EXPECT_EQ(KindOf(Call("ds_priority_delete_min", {queue})), KIND_NUMBER);
  EXPECT_EQ(AsNumber(Call("ds_priority_delete_min", {queue})), 0);
  EXPECT_EQ(KindOf(Call("ds_priority_find_min", {queue})), KIND_UNDEFINED);
  const std::pair<const char*, double> entries[] = {{"a", 5}, {"b", 9}, {"c", 9}, {"d", 1}};
  for (const auto& [value, priority] : entries) {
    Call("ds_priority_add", {queue, String(value), Number(priority)});
  }
  // "b" and "c" share the priority 9, and the one added first leaves first.
  EXPECT_EQ(AsText(Call("ds_priority_delete_max", {queue})), "b");
  EXPECT_EQ(AsText(Call("ds_priority_delete_max", {queue})), "c");
  EXPECT_EQ(AsNumber(Call("ds_priority_find_priority", {queue, String("a")})), 5);
}

TEST_F(DSBuiltinsTest, GridAccessInBothModesStaysInsideTheGrid) {
  Value grid = Call("ds_grid_create", {Number(3), Number(2)});
  // The grid is 3 wide and 2 high, so x runs from 0 to 2 and 3 is the first column outside.
  Call("ds_grid_get", {grid, Number(3), Number(0)});
  ASSERT_FALSE(output.lines.empty());
  EXPECT_EQ(output.lines.back(), "Grid 0, index out of bounds writing [3,0] - size is [3,2]\n");
  EXPECT_EQ(AsNumber(Call("ds_grid_set_pre", {grid, Number(1), Number(1), Number(7)})), 7);
  EXPECT_EQ(KindOf(Call("ds_grid_set_pre", {grid, Number(5), Number(5), Number(7)})),
            KIND_UNDEFINED);
  // The corners come in reverse order and lie outside the grid. They are put in order and cut to
  // its edges, so all 6 cells become 1, the earlier 7 included, and the sum is 6.
  Call("ds_grid_set_region", {grid, Number(5), Number(5), Number(-3), Number(-3), Number(1)});
  EXPECT_EQ(AsNumber(Call("ds_grid_get_sum", {grid, Number(0), Number(0), Number(2), Number(1)})),
            6);
  // No cell holds 2, and a search without a match gives -1.
  EXPECT_EQ(AsNumber(Call("ds_grid_value_x",
                          {grid, Number(0), Number(0), Number(2), Number(1), Number(2)})),
            -1);

  // With the accessors bound this way, reads and writes outside the grid and unknown grids pass
  // without a console line or an error. A read outside still gives undefined.
  DS_BindGridAccessors(false);
  output.lines.clear();
  errors.Clear();
  Call("ds_grid_set", {grid, Number(2), Number(1), Number(4)});
  EXPECT_EQ(AsNumber(Call("ds_grid_get", {grid, Number(2), Number(1)})), 4);
  EXPECT_EQ(KindOf(Call("ds_grid_get", {grid, Number(9), Number(9)})), KIND_UNDEFINED);
  Call("ds_grid_set", {grid, Number(-1), Number(0), Number(4)});
  Call("ds_grid_get", {Number(42), Number(0), Number(0)});
  EXPECT_TRUE(output.lines.empty());
  EXPECT_EQ(errors.Count(), 0u);
  // The binding is shared by the whole program, so it is put back for the tests that follow; the
  // last call shows that reports are on again.
  DS_BindGridAccessors(true);
  Call("ds_grid_get", {Number(42), Number(0), Number(0)});
  EXPECT_EQ(errors.Last(), ds_test::kMissing);
}

TEST_F(DSBuiltinsTest, ReadBuiltinsHonourTheLegacyFlagOnlyWithThreeArguments) {
  Value list = Call("ds_list_create");
  Call("ds_list_add", {list, Number(1), String("two")});
  Value text = Call("ds_list_write", {list});
  Value copy = Call("ds_list_create");
  // Three arguments with a flag of 0 ask for the normal format, the one the list was written in.
  Call("ds_list_read", {copy, text, Number(0)});
  EXPECT_EQ(AsNumber(Call("ds_list_size", {copy})), 2);
  Value other = Call("ds_list_create");
  // Here the flag is 1, but with a fourth argument it is not heeded, so the same text still reads
  // as two entries.
  Call("ds_list_read", {other, text, Number(1), Number(0)});  // four arguments: no legacy read
  EXPECT_EQ(AsNumber(Call("ds_list_size", {other})), 2);
  EXPECT_EQ(AsText(Call("ds_list_find_value", {other, Number(1)})), "two");
}

}  // namespace
