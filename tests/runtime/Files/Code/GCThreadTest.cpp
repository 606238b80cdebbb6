// Freeing on the "GC Thread": what runs where, the hand-over, and switching the thread off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Files/Code/GCTestSupport.h"

namespace {

using gc_test::GCTest;
using gc_test::IsRegistered;
using gc_test::Link;
using gc_test::LinkArray;

// Where the collector ran each step of freeing it.
struct FreeLog {
  std::atomic<int> preFrees{0};
  std::atomic<bool> preFreeOffMain{false};
  std::atomic<int> threadFrees{0};
  std::atomic<bool> threadFreeOnMain{false};
};

class ProbeObject : public KVObjectBase {
 public:
  ProbeObject(FreeLog* log, std::thread::id mainThread)
      : KVObjectBase(0, KIND_UNSET), log_(log), main_(mainThread) {
    objectKind = 8;
    RegisterWithCollector();
  }
  void PreFree() override {
    ++log_->preFrees;
    if (std::this_thread::get_id() != main_) log_->preFreeOffMain = true;
    KVObjectBase::PreFree();
  }
  void Free(bool keepSmallMap) override {
    PreFree();
    FreeMembers(keepSmallMap, nullptr);
    delete this;
  }
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override {
    ++log_->threadFrees;
    if (std::this_thread::get_id() == main_) log_->threadFreeOnMain = true;
    FreeMembers(keepSmallMap, deferList);
    delete this;
  }

 private:
  FreeLog* log_;
  std::thread::id main_;
};

// The times the "GC Thread" gave up the processor of its own accord (-1: no such thread).
long CollectorThreadWaits() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    std::string line;
    bool collector = false;
    while (std::getline(status, line)) {
      if (line == "Name:\tGC Thread") collector = true;
      if (collector && line.rfind("voluntary_ctxt_switches:", 0) == 0)
        return std::atol(line.c_str() + line.find(':') + 1);
    }
  }
  return -1;
}

class GCThreadTest : public GCTest {
 protected:
  void SetUp() override {
    GCTest::SetUp();
    GC_StartThread();
    ASSERT_TRUE(GC_IsThreadRunning());
    GC_SetThreaded(true);
  }
  void TearDown() override {
    GC_StopThread();
    GCTest::TearDown();
  }
  std::thread::id main_ = std::this_thread::get_id();
};

TEST_F(GCThreadTest, TheThreadFreesWhatTheMainThreadDetached) {
  FreeLog log;
  for (int i = 0; i < 50; ++i) {
    auto* probe = new ProbeObject(&log, main_);
    probe->SetMemberString("name", "freed on the thread", 7);
  }
  Collect(0);  // the first cycle hands over once its marking is done
  GC_CollectAll();
  EXPECT_EQ(log.preFrees.load(), 50);
  EXPECT_FALSE(log.preFreeOffMain.load());
  EXPECT_EQ(log.threadFrees.load(), 50);
  EXPECT_FALSE(log.threadFreeOnMain.load());
}

TEST_F(GCThreadTest, WithNothingHandedOverTheThreadSleepsUntilABatchComes) {
  FreeLog first, second;
  for (int i = 0; i < 10; ++i) new ProbeObject(&first, main_);
  Collect(0);
  GC_CollectAll();
  ASSERT_EQ(first.threadFrees.load(), 10);
  const long before = CollectorThreadWaits();
  ASSERT_GE(before, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // frames with no garbage
  EXPECT_EQ(CollectorThreadWaits(), before);
  for (int i = 0; i < 10; ++i) new ProbeObject(&second, main_);
  Collect(0);
  GC_CollectAll();
  EXPECT_EQ(second.threadFrees.load(), 10);
  EXPECT_FALSE(second.threadFreeOnMain.load());
}

TEST_F(GCThreadTest, SharedStringsAndArraysComeBackToTheMainThreadInTheMerge) {
  RValue text{};
  text.flags = 0;
  RValue_InitString(&text, "shared with freed objects");
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  LinkArray(root, "array", array);
  RValue* held = root->FindMemberByName("array");
  for (int i = 0; i < 40; ++i) {
    KVObjectBase* object = Struct_Create();
    object->SetMemberValue("text", &text, 7);
    object->SetMemberValue("array", held, 7);
  }
  const int32_t pooledBefore = ObjectPool_Count(OBJECT_KIND_STRUCT);
  EXPECT_EQ(text.str->refCount, 41);
  EXPECT_EQ(array->refCount, 41);
  Collect(0);
  GC_CollectAll();
  EXPECT_EQ(text.str->refCount, 1);
  EXPECT_EQ(array->refCount, 1);
  EXPECT_TRUE(IsRegistered(array));
  EXPECT_GE(ObjectPool_Count(OBJECT_KIND_STRUCT), pooledBefore + 40);
  RValue_FreeRef(&text);
}

// The member ids of an object's map in its cell order (the order members are listed in).
std::vector<int32_t> MemberOrder(const KVObjectBase* object) {
  std::vector<int32_t> ids;
  object->members.ForEach([&](const MemberMap::Cell* cell) { ids.push_back(cell->key); });
  return ids;
}

// A struct the sweep pooled keeps its small member map, emptied: made again it holds nothing of
// its last life, and members set on it are listed as on a struct made new.
TEST_F(GCThreadTest, AStructTheSweepPooledComesBackEmptyAndListsMembersAsANewOne) {
  for (int i = 0; i < 30; ++i) {
    KVObjectBase* object = Struct_Create();
    object->SetMemberString("old", "from the last life", 7);
    object->SetMemberReal("n", i, 7);
  }
  Collect(0);
  GC_CollectAll();
  const int32_t pooled = ObjectPool_Count(OBJECT_KIND_STRUCT);
  ASSERT_GE(pooled, 30);
  KVObjectBase* reused = Struct_Create();
  Link(root, "reused", reused);
  EXPECT_EQ(ObjectPool_Count(OBJECT_KIND_STRUCT), pooled - 1);
  EXPECT_EQ(reused->members.Capacity(), 8);
  EXPECT_EQ(reused->members.Count(), 0);
  EXPECT_FALSE(reused->HasMember("old"));
  EXPECT_FALSE(reused->HasMember("n"));

  auto* fresh = new KVObjectBase(0, KIND_UNSET);  // never pooled, never registered
  for (const char* name : {"y", "x", "old", "z", "w"}) {
    reused->SetMemberReal(name, 1, 7);
    fresh->SetMemberReal(name, 1, 7);
  }
  EXPECT_EQ(MemberOrder(reused), MemberOrder(fresh));
  fresh->FreeMembers(false, nullptr);
  delete fresh;
}

TEST_F(GCThreadTest, SwitchingTheThreadOffLetsAPendingBatchFinishThereAndFreesTheNextHere) {
  FreeLog onThread;
  FreeLog onMain;
  // The first cycle takes its threaded flag at the end of its marking, so it already hands over.
  for (int i = 0; i < 20; ++i) new ProbeObject(&onThread, main_);
  Collect(0);
  GC_SetThreaded(false);
  for (int i = 0; i < 20; ++i) new ProbeObject(&onMain, main_);
  Collect(0);  // waits for the pending batch, merges it, then sweeps on the main thread
  EXPECT_EQ(onThread.threadFrees.load(), 20);
  EXPECT_FALSE(onThread.threadFreeOnMain.load());
  EXPECT_EQ(onMain.threadFrees.load(), 20);
  EXPECT_TRUE(onMain.threadFreeOnMain.load());
}

TEST_F(GCThreadTest, AFrameNeverWaitsForTheThread) {
  FreeLog log;
  for (int i = 0; i < 20; ++i) new ProbeObject(&log, main_);
  Collect(0);
  // Until the thread has finished that batch, frame steps finish their marking and return.
  for (int frame = 0; frame < 100000 && log.threadFrees.load() < 20; ++frame) GC_Collect(-1);
  GC_CollectAll();
  EXPECT_EQ(log.threadFrees.load(), 20);
}

TEST_F(GCThreadTest, StoppingTheThreadLeavesLaterSweepsToTheMainThread) {
  GC_StopThread();
  EXPECT_FALSE(GC_IsThreadRunning());
  FreeLog log;
  for (int i = 0; i < 5; ++i) new ProbeObject(&log, main_);
  Collect(0);
  EXPECT_EQ(log.threadFrees.load(), 5);
  EXPECT_TRUE(log.threadFreeOnMain.load());
}

}  // namespace
