// A data file names the compiled function of each code entry by the name its code record carries,
// not by the function's place in the program's table: a code list in another order than the
// program's still runs each event's own function, and a name the program lacks ends the load
// with the loader's message.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tools/kvdpack/KvdData.h"

namespace {

std::string g_Record;

void Note(const char* what) { std::ofstream(g_Record, std::ios::app) << what << "\n"; }

}  // namespace

KV_OBJECT_EVENT(obj_code_binding, Create, 0) { Note("create"); }
KV_OBJECT_EVENT(obj_code_binding, Step, 0) { Note("step"); }
KV_OBJECT_EVENT(obj_code_binding, Destroy, 0) { Note("destroy"); }

namespace {

struct Binding {
  const char* what;
  std::vector<std::string> codeList;  // the data file's code records, by code index
  int exitCode;
  const char* record;                 // what the events wrote
  const char* message;                // in the log
};

TEST(CodeBindingRunTest, EachCodeEntryRunsTheFunctionItsRecordNamesAndAnUnknownNameEndsTheLoad) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  const std::string create = "ksl_Object_obj_code_binding_Create_0";
  const std::string step = "ksl_Object_obj_code_binding_Step_0";
  const std::string destroy = "ksl_Object_obj_code_binding_Destroy_0";
  // In the program's table Create comes before Destroy and Step: the lists below put them
  // elsewhere, so that binding by place would run the wrong ones.
  ASSERT_LT(CompiledGame_FindCodeIndex(create.c_str()), CompiledGame_FindCodeIndex(destroy.c_str()));
  const Binding cases[] = {
      {"the program's own order", {create, destroy, step}, 0, "create\nstep\nstep\n", ""},
      {"reversed", {step, destroy, create}, 0, "create\nstep\nstep\n", ""},
      {"a function another build had",
       {step, "ksl_Object_obj_code_binding_Alarm_0", create},
       1,
       "",
       "Error on load\nUnable to find function ksl_Object_obj_code_binding_Alarm_0\n"},
  };
  for (const Binding& c : cases) {
    const kvrun_child::RunFolder run("kv_code_binding");
    g_Record = (run.dir / "record.txt").string();
    kvd::DataFile d;
    d.code.emplace();
    for (const std::string& name : c.codeList) d.code->push_back(kvd::Code{name, {}});
    const auto indexOf = [&c](const std::string& name) {
      for (size_t i = 0; i < c.codeList.size(); ++i) {
        if (c.codeList[i] == name) return int32_t(i);
      }
      return int32_t(0);  // not listed: the slot the stale name took
    };
    kvrun_child::MakeProbeGame(&d, "codebinding", 32, 32, "obj_code_binding", "rm_code_binding",
                               {kvd::ObjectEvent{EVENT_CREATE, 0, indexOf(create)},
                                kvd::ObjectEvent{EVENT_STEP, 0, indexOf(step)}});
    ASSERT_TRUE(kvrun_child::PackGame(run, d));
    EXPECT_EXIT(kvrun_child::Run(run.Args(2), run.Home()), ::testing::ExitedWithCode(c.exitCode), "") << c.what;
    const std::string log = kvrun_child::ReadText(run.Log());
    EXPECT_EQ(kvrun_child::ReadText(g_Record), c.record) << c.what << "\n" << log;
    EXPECT_NE(log.find(c.message), std::string::npos) << c.what << "\n" << log;
  }
}

}  // namespace
