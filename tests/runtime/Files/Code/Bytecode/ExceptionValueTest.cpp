// The script exception value and the error console.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMException.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

char* Text(const char* text) {
  char* copy = static_cast<char*>(KV_ALLOC(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

struct Exception {
  Exception(char** frames, int32_t count) {
    KSLException_Create(&value, nullptr, nullptr, "boom 100%", "long text", "scr_x", 12, frames,
                        count);
  }
  ~Exception() { RValue_FreeIfRef(&value); }
  RValue* Member(const char* name) { return value.obj->FindMemberByName(name); }
  RValue value{};
};

TEST(ScriptExceptionValue, CarriesItsMembersAndOwnPrototype) {
  char* frames[2] = {Text("scr_x (line 12)"), Text("scr_outer")};
  Exception e(frames, 2);
  ASSERT_EQ(RValue_Kind(&e.value), uint32_t(KIND_STRUCT));
  EXPECT_STREQ(e.value.obj->className, "KVKSLException");
  ASSERT_NE(e.value.obj->prototype, nullptr);
  EXPECT_STREQ(e.value.obj->prototype->className, "[[KVKSLException]]");
  EXPECT_EQ(e.value.obj->prototype->prototype, nullptr);
  EXPECT_NE(e.value.obj->prototype->FindMemberByName("toString"), nullptr);
  EXPECT_STREQ(RValue_AsString(e.Member("message")), "boom 100%");
  EXPECT_STREQ(RValue_AsString(e.Member("longMessage")), "long text");
  EXPECT_STREQ(RValue_AsString(e.Member("script")), "scr_x");
  ASSERT_EQ(RValue_Kind(e.Member("line")), uint32_t(KIND_NUMBER));
  EXPECT_EQ(e.Member("line")->real, 12.0);
  RValue* trace = e.Member("stacktrace");
  ASSERT_EQ(RValue_Kind(trace), uint32_t(KIND_ARRAY));
  ASSERT_EQ(trace->arr->length, 2);
  EXPECT_STREQ(RValue_AsString(trace->arr->ElementAt(0)), "scr_x (line 12)");
  EXPECT_STREQ(RValue_AsString(trace->arr->ElementAt(1)), "scr_outer");
  // The frame texts were handed over: freed, and their pointers cleared.
  EXPECT_EQ(frames[0], nullptr);
  EXPECT_EQ(frames[1], nullptr);

  // Two exceptions never share a prototype.
  Exception other(nullptr, 0);
  EXPECT_NE(other.value.obj->prototype, e.value.obj->prototype);
}

TEST(ScriptExceptionValue, EmptyStackTraceIsTheRealZero) {
  Exception e(nullptr, 0);
  RValue* trace = e.Member("stacktrace");
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(RValue_Kind(trace), uint32_t(KIND_NUMBER));
  EXPECT_EQ(trace->real, 0.0);
}

TEST(ScriptExceptionValue, ThrownObjectTakesAReferenceToAStringAndCopiesAReal) {
  RValue text{};
  text.flags = 0;
  RValue_SetString(&text, "thrown");
  const int32_t before = text.str->refCount;
  {
    KVKSLException thrown(&text);
    EXPECT_EQ(text.str->refCount, before + 1);
    EXPECT_EQ(thrown.Value()->str, text.str);
  }
  EXPECT_EQ(text.str->refCount, before);
  RValue_FreeIfRef(&text);
  RValue real{};
  RValue_StoreWholeReal(&real, 2.5, KIND_NUMBER);
  KVKSLException thrown(&real);
  EXPECT_EQ(thrown.Value()->real, 2.5);
}

TEST(ErrorStreamConsole, StartsEmptyAtItsBoundAndGrowsPastIt) {
  TErrStreamConsole console;
  EXPECT_EQ(console.capacity, 102400u);
  EXPECT_STREQ(console.Text(), "");
  std::string line(1000, 'x');
  std::string expected;
  for (int i = 0; i < 102; ++i) {
    console.Output("%s", line.c_str());
    expected += line;
  }
  EXPECT_EQ(console.capacity, 102400u);  // 102,000 bytes and the terminator still fit
  console.Output("%s", line.c_str());
  expected += line;
  EXPECT_GT(console.capacity, 102400u);
  EXPECT_EQ(std::string(console.Text()), expected);
  console.Output("100%% %s", "done");
  EXPECT_EQ(std::string(console.Text()), expected + "100% done");
}

}  // namespace
