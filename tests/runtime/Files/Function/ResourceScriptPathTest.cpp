// The script built-ins calling built-ins by id (argument selection of script_execute_ext, the
// errors of ids that name nothing) and the path built-ins over the path table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Path/Path_Main.h"
#include "tests/support/BuiltinTestCall.h"

namespace {

using builtin_test::Number;
using builtin_test::Text;

// The built-in's result, with the arguments released after the call.
RValue CallValue(const char* name, std::vector<RValue> args = {}) {
  // The helper takes the arguments over and releases them; a string in the result is the caller's
  // to free with RValue_FreeIfRef.
  return builtin_test::CallValueReleasing(name, std::move(args));
}
double Call(const char* name, std::vector<RValue> args = {}) { return builtin_test::CallReleasing(name, std::move(args)); }

// A global because a built-in is a plain function with no object of its own to record into. The
// form is the count, a colon and each value with a comma: 4 and 5 become "2:4,5,".
std::string g_Seen;  // what the probe built-in was given

// Stands in for any built-in reached through the script calls. It records its arguments and
// answers 7, so a test can see both that the arguments arrived and that the result came back to
// the caller.
void Probe(RValue* result, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
  g_Seen = std::to_string(argc) + ":";
  for (int32_t i = 0; i < argc; ++i) g_Seen += std::to_string(int32_t(args[i].real)) + ",";
  RValue_FromReal(result, 7);
}

// Puts the probe in the same table as the real built-ins, so script_execute can reach it by id.
// The path table is emptied on both sides of a test, because paths outlive the calls that make
// them.
class ResourceScriptPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Function_FreeAll();
    // Registered with -1 as its argument count, which lets the same probe be called with none, two
    // or five arguments.
    Function_Register("probe", Probe, -1);
    ResourceBuiltins_Register();
    // The id is asked for by name, so the tests do not depend on the order of the registrations
    // above.
    Function_FindByName("probe", &probe);
    Path_FreeAll();
  }
  void TearDown() override {
    Path_FreeAll();
    Function_FreeAll();
  }
  int32_t probe = -1;
  builtin_test::ErrorLog errors;
};

// The first argument picks the function and is not passed on: three arguments in give the probe
// two, and the id alone gives it none.
TEST_F(ResourceScriptPathTest, ScriptExecuteCallsBuiltinsById) {
  EXPECT_EQ(Call("script_execute", {Number(probe), Number(4), Number(5)}), 7);
  EXPECT_EQ(g_Seen, "2:4,5,");
  EXPECT_EQ(Call("script_execute", {Number(probe)}), 7);
  EXPECT_EQ(g_Seen, "0:");
  // An id past the built-ins below the scripts, and no id at all.
  Call("script_execute", {Number(99999)});
  Call("script_execute", {});
  EXPECT_EQ(errors.Take(), "Trying to execute non-existing script.|Trying to execute non-existing script.|");
}

TEST_F(ResourceScriptPathTest, ScriptExecuteExtSelectsArrayElements) {
  struct Case {
    std::vector<double> extra;  // offset [, count]
    const char* seen;
    const char* error;
  };
  // The array has five elements. Offset 2 leaves the last three, and a count of 1 cuts that to 12.
  // Offset 5 equals the length and is allowed, so the probe runs with nothing and records "0:".
  // Offset 6 is refused before the call, so nothing is recorded at all. A negative count is taken
  // as zero.
  const Case cases[] = {
      {{}, "5:10,11,12,13,14,", ""},
      {{2}, "3:12,13,14,", ""},
      {{5}, "0:", ""},
      {{6}, "", "array base offset 6 is out of range 0..5|"},
      {{2, 1}, "1:12,", ""},
      {{2, -3}, "0:", ""},
  };
  for (const Case& c : cases) {
    // Without clearing, the refused case would still show the record of the case before it.
    g_Seen.clear();
    // A new array for each case, since the call below releases the one it is given.
    std::vector<RValue> args = {Number(probe), builtin_test::RealArray({10, 11, 12, 13, 14})};
    for (double v : c.extra) args.push_back(Number(v));
    CallValue("script_execute_ext", args);
    EXPECT_EQ(g_Seen, c.seen) << c.extra.size();
    EXPECT_EQ(errors.Take(), c.error);
  }
  // A number stands where the array belongs; the call is refused by type before any offset is
  // looked at.
  Call("script_execute_ext", {Number(probe), Number(3), Number(0)});
  EXPECT_EQ(errors.Take(), "script_execute_ext : argument 2 is not an array|");
}

TEST_F(ResourceScriptPathTest, ScriptNamesOfIds) {
  RValue name = CallValue("script_get_name", {Number(probe)});
  EXPECT_STREQ(RValue_AsString(&name), "probe");
  RValue_FreeIfRef(&name);
  name = CallValue("script_get_name", {Number(-5)});
  EXPECT_STREQ(RValue_AsString(&name), "<undefined>");
  RValue_FreeIfRef(&name);
  name = CallValue("script_get_name", {Number(100000)});
  EXPECT_STREQ(RValue_AsString(&name), "<undefined>") << "no script table";
  RValue_FreeIfRef(&name);
  // This id lies past the few hundred built-ins registered here but below 100000, and gets a
  // different marker from the negative id and from the one in the script range.
  name = CallValue("script_get_name", {Number(5000)});
  EXPECT_STREQ(RValue_AsString(&name), "<unknown>");
  RValue_FreeIfRef(&name);
}

TEST_F(ResourceScriptPathTest, PathBuiltinsEditAndQueryThePathTable) {
  const int32_t p = int32_t(Call("path_add"));
  EXPECT_EQ(Call("path_get_closed", {Number(p)}), 1) << "a new path is closed";
  // The path is opened before it is measured, so its length is the single stretch from (0, 0) to
  // (10, 0): 10, with the halfway position at x 5.
  Call("path_set_closed", {Number(p), Number(0)});
  EXPECT_EQ(Call("path_get_closed", {Number(p)}), 0);
  Call("path_add_point", {Number(p), Number(0), Number(0), Number(100)});
  Call("path_add_point", {Number(p), Number(10), Number(0), Number(100)});
  EXPECT_EQ(Call("path_get_number", {Number(p)}), 2);
  EXPECT_EQ(Call("path_get_length", {Number(p)}), 10);
  EXPECT_EQ(Call("path_get_x", {Number(p), Number(0.5)}), 5);
  // Point numbers beyond the last give 0, a missing path -1.
  EXPECT_EQ(Call("path_get_point_x", {Number(p), Number(2)}), 0);
  EXPECT_EQ(Call("path_get_point_x", {Number(p + 1), Number(0)}), -1);
  EXPECT_EQ(Call("path_get_x", {Number(p + 1), Number(0)}), -1);
  // Insert at the count appends; one beyond does nothing.
  Call("path_insert_point", {Number(p), Number(2), Number(20), Number(0), Number(100)});
  Call("path_insert_point", {Number(p), Number(4), Number(30), Number(0), Number(100)});
  EXPECT_EQ(Call("path_get_number", {Number(p)}), 3);
  EXPECT_EQ(Call("path_get_point_x", {Number(p), Number(2)}), 20);
  // Only 0 and 1 are kinds; 2 and -1 both end up as 0.
  for (const auto& [kind, expected] : {std::pair{2, 0}, std::pair{-1, 0}, std::pair{1, 1}}) {
    Call("path_set_kind", {Number(p), Number(kind)});
    EXPECT_EQ(Call("path_get_kind", {Number(p)}), expected) << kind;
  }
  // Precision is held within 0 to 8: 12 comes back as 8 and -3 as 0.
  Call("path_set_precision", {Number(p), Number(12)});
  EXPECT_EQ(Call("path_get_precision", {Number(p)}), 8);
  Call("path_set_precision", {Number(p), Number(-3)});
  EXPECT_EQ(Call("path_get_precision", {Number(p)}), 0);
  // Source and target are the same list, so the copy must stop at the 3 points there at the start
  // instead of chasing its own growth.
  Call("path_append", {Number(p), Number(p)});
  EXPECT_EQ(Call("path_get_number", {Number(p)}), 6) << "appending a path to itself doubles it";
  Call("path_assign", {Number(p), Number(p)});
  Call("path_append", {Number(p + 1), Number(p)});
  Call("path_append", {Number(p), Number(p + 1)});
  EXPECT_EQ(Call("path_duplicate", {Number(p + 1)}), 0);
  EXPECT_EQ(Call("path_delete", {Number(p + 1)}), 0);
  // Five calls leave six messages, because assigning a path to itself logs both its own reason and
  // the general failure.
  EXPECT_EQ(errors.Take(),
            "ERROR: Can not assign a path to itself!|Error assigning a path.|Appending to non-existing path.|"
            "Appending a non-existing path.|Trying to duplicate non-existing path.|Trying to delete non-existing "
            "path.|");
  // A turn of 90 degrees about the centre takes (1, 0) relative to it to (0, -1).
  const int32_t q = int32_t(Call("path_add"));
  // The points lie evenly about (0, 0), so the centre of the turn is the origin and the expected
  // values can be read as plain coordinates.
  Call("path_add_point", {Number(q), Number(-1), Number(0), Number(100)});
  Call("path_add_point", {Number(q), Number(1), Number(0), Number(100)});
  Call("path_rotate", {Number(q), Number(90)});
  // Compared with a tolerance, as sine and cosine of 90 degrees do not come out exact in floating
  // point.
  EXPECT_NEAR(Call("path_get_point_x", {Number(q), Number(1)}), 0, 1e-5);
  EXPECT_NEAR(Call("path_get_point_y", {Number(q), Number(1)}), -1, 1e-5);
  RValue name = CallValue("path_get_name", {Number(q)});
  EXPECT_EQ(std::string(RValue_AsString(&name)), "__newpath" + std::to_string(q));
  RValue_FreeIfRef(&name);
  EXPECT_EQ(Call("path_delete", {Number(q)}), 1);
  EXPECT_EQ(Call("path_exists", {Number(q)}), 0);
}

}  // namespace
