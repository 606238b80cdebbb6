// The vertex_format_* built-ins: building formats, the elements they add, and their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

namespace {

// Runs the built-ins as a script would: Call finds a function by name in the registered table and
// passes it an argument list, and the resulting formats are inspected through VertexFormat_Find.
// Messages arrive through the error handler, which SetUp points at the list held here, and
// TakeErrors hands them over and empties it. The list is static so that a handler without captures
// can reach it.
std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}

RValue Number(double v) {
  RValue r{};
  RValue_FromReal(&r, v);
  r.flags = 0;
  return r;
}

// Returns -999 for a name that is not registered. The lookup uses EXPECT because ASSERT needs a
// function returning void, hence the check of id before the table is read.
double Call(const char* name, std::vector<RValue> args = {}) {
  int32_t id = -1;
  EXPECT_TRUE(Function_FindByName(name, &id)) << name;
  RValue result{};
  RValue_InitUndefined(&result);
  result.flags = 0;
  if (id < 0) return -999;
  // Has to stay alive until the handler has returned, since it describes the call in progress.
  BuiltinCallScope scope(name, int32_t(args.size()));
  Function_Entry(id).handler(&result, nullptr, nullptr, int32_t(args.size()), args.data());
  return result.real;
}

class VertexFormatBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from an empty function table, so only the vertex format built-ins can be found.
    Function_FreeAll();
    VertexFormat_RegisterBuiltins();
    Errors().clear();
    // Each text is copied into a std::string, so it need not outlive the report.
    Error_SetHandler([](const char* text) { Errors().push_back(text); });
  }
  void TearDown() override {
    Error_SetHandler(nullptr);
    Function_FreeAll();
    VertexFormat_FreeAll();
  }
  // Puts "|" after each message, so one comparison checks their wording, number and order.
  // Emptying the list means the next call sees only what came later.
  std::string TakeErrors() {
    std::string all;
    for (const std::string& e : Errors()) all += e + "|";
    Errors().clear();
    return all;
  }
};

TEST_F(VertexFormatBuiltinsTest, AddsBuildTheDocumentedElements) {
  // Both spellings of colour and of the texture coordinate have to build the same element.
  const struct {
    const char* name;
    int32_t type, usage;
  } cases[] = {{"vertex_format_add_position", 2, 1}, {"vertex_format_add_position_3d", 3, 1},
               {"vertex_format_add_colour", 5, 2},   {"vertex_format_add_color", 5, 2},
               {"vertex_format_add_normal", 3, 3},   {"vertex_format_add_textcoord", 2, 4},
               {"vertex_format_add_texcoord", 2, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call("vertex_format_begin"), -1);
    Call(c.name);
    // Script numbers are doubles, which hold every 32-bit id exactly.
    uint32_t id = uint32_t(Call("vertex_format_end"));
    const VertexFormat* f = VertexFormat_Find(id);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->elementCount, 1);
    EXPECT_EQ(f->elements[0].type, c.type);
    EXPECT_EQ(f->elements[0].usage, c.usage);
  }
  EXPECT_EQ(TakeErrors(), "");
}

TEST_F(VertexFormatBuiltinsTest, CustomElementsCheckTypeAndUsage) {
  Call("vertex_format_begin");
  // The five calls probe the limits: types end at 6, and usages run from 1 to 14. Usage 5 is
  // accepted but stored as 4.
  Call("vertex_format_add_custom", {Number(6), Number(5)});
  Call("vertex_format_add_custom", {Number(1), Number(14)});
  Call("vertex_format_add_custom", {Number(7), Number(1)});
  Call("vertex_format_add_custom", {Number(1), Number(0)});
  Call("vertex_format_add_custom", {Number(1), Number(15)});
  EXPECT_EQ(TakeErrors(),
            "vertex_format_add_custom(): illegal types|vertex_format_add_custom(): illegal usage|"
            "vertex_format_add_custom(): illegal usage|");
  const VertexFormat* f = VertexFormat_Find(uint32_t(Call("vertex_format_end")));
  ASSERT_NE(f, nullptr);
  // The three refused elements left nothing behind: two elements of 4 bytes remain, for a stride
  // of 8.
  ASSERT_EQ(f->elementCount, 2);
  EXPECT_EQ(f->elements[0].usage, 4) << "blend indices are stored as a texture coordinate";
  EXPECT_EQ(f->stride, 8);
}

TEST_F(VertexFormatBuiltinsTest, MessagesOfOutOfOrderCalls) {
  Call("vertex_format_add_normal");
  Call("vertex_format_end");
  // The wrong argument count stops this call before it opens a format; otherwise the first begin
  // below would report one still open.
  Call("vertex_format_begin", {Number(1)});
  EXPECT_EQ(TakeErrors(),
            "vertex_format_add_normal(): haven't started a new format.|"
            "vertex_format_end(): Can't end format, you haven't started one yet.|"
            "vertex_format_begin(): Illegal argument count|");
  Call("vertex_format_begin");
  Call("vertex_format_begin");
  // A format holds 32 elements, so only the 33rd call reports. Its message has the spelling
  // add_colour although add_color was called.
  for (int i = 0; i < 33; ++i) Call("vertex_format_add_color");
  EXPECT_EQ(TakeErrors(),
            "vertex_format_begin(): Can't start a new format, still creating another one.|"
            "vertex_format_add_colour(): Too many elements|");
  // Running over the limit does not spoil the format: it can still be ended and found.
  uint32_t a = uint32_t(Call("vertex_format_end"));
  EXPECT_NE(VertexFormat_Find(a), nullptr);
  Call("vertex_format_delete", {Number(a)});
  EXPECT_EQ(VertexFormat_Find(a), nullptr);
}

}  // namespace
