/*
 * Checks the with statement, which runs a block once for each target with self and other switched.
 * WithIterator_Begin gathers the targets and sets up the first pass, WithIterator_Next moves self
 * along, and WithIterator_End puts the old pair back. Run drives these three over the fixture's
 * self_ and other_ and records the pair seen in each pass. The set of targets is fixed at the
 * start and visited from the last gathered to the first. The final tests take the same path
 * through WithScope and the context's With, as compiled code does.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RegistryTestSupport.h"
#include "ValueTestSupport.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Code/WithIterator.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"

namespace {

using value_test::ErrorCapture;
using value_test::Number;
using value_test::Value;

constexpr int32_t kPlayer = 0, kEnemy = 1, kBoss = 2, kEmpty = 3;

// A room with a player, two enemies and a boss (a child of the enemy object). The statement runs
// from the player's event with other being a second object.
class WithIteratorTest : public ::testing::Test {
 public:
  void SetUp() override {
    registry_test::ResetRuntimeNames();
    Variable_InitNameTables(4, 4);
    InstanceSeam_Reset();
    InstanceSeam_DefineObject(kPlayer, "obj_player", -1);
    InstanceSeam_DefineObject(kEnemy, "obj_enemy", -1);
    InstanceSeam_DefineObject(kBoss, "obj_boss", kEnemy);
    InstanceSeam_DefineObject(kEmpty, "obj_empty", -1);
    InstanceSeam_StartRoom();
    player_ = Make(100001, kPlayer);
    enemyA_ = Make(100002, kEnemy);
    enemyB_ = Make(100003, kEnemy);
    boss_ = Make(100004, kBoss);
    // The starting pair, which every statement must leave behind when it ends.
    self_ = player_;
    other_ = enemyA_;
  }
  void TearDown() override {
    InstanceSeam_Reset();
    registry_test::ResetRuntimeNames();
  }

  CInstance* Make(int32_t id, int32_t object) {
    auto* instance = new CInstance(0, 0, id, object);
    InstanceSeam_AddToRoom(instance);
    return instance;
  }

  struct Visit {
    KVObjectBase* self;
    KVObjectBase* other;
  };
  // Runs the statement the way compiled code does and records every pass.
  std::vector<Visit> Run(const RValue* target, int32_t* passes = nullptr,
                         void (*body)(WithIteratorTest*) = nullptr) {
    std::vector<Visit> visits;
    WithIterator iterator;
    // A positive count means self_ and other_ already stand at the first target, hence the
    // do-while below. Both 0 and -1 mean that no pass runs.
    int32_t count = WithIterator_Begin(&iterator, &self_, &other_, target);
    if (passes != nullptr) *passes = count;
    if (count > 0) {
      do {
        visits.push_back({self_, other_});
        if (body != nullptr) body(this);
      } while (WithIterator_Next(&iterator, &self_));
    }
    // Called even when no pass ran; self_ and other_ must then come out unchanged.
    WithIterator_End(&iterator, &self_, &other_);
    return visits;
  }

  CInstance* player_ = nullptr;
  CInstance* enemyA_ = nullptr;
  CInstance* enemyB_ = nullptr;
  CInstance* boss_ = nullptr;
  KVObjectBase* self_ = nullptr;
  KVObjectBase* other_ = nullptr;
  // Numbers the instances made inside a block, so that their ids 200000, 200001 and so on stay
  // distinct.
  int32_t made_ = 0;
};

TEST_F(WithIteratorTest, ObjectTargetVisitsLastGatheredFirstWithOtherTheOldSelf) {
  Value target = Number(kEnemy);
  int32_t passes = 0;
  std::vector<Visit> visits = Run(&target.v, &passes);
  // Gathered oldest first (enemyA, enemyB, then the boss as a descendant), visited backwards.
  EXPECT_EQ(passes, 3);
  ASSERT_EQ(visits.size(), 3u);
  EXPECT_EQ(visits[0].self, boss_);
  EXPECT_EQ(visits[1].self, enemyB_);
  EXPECT_EQ(visits[2].self, enemyA_);
  // In each pass other is the self from before the statement, not the previous target.
  for (const Visit& visit : visits) EXPECT_EQ(visit.other, player_);
  EXPECT_EQ(self_, player_);
  EXPECT_EQ(other_, enemyA_);
}

// A statement inside another gathers its own targets: the outer one goes on over its own after
// each inner run, statement after statement (the gatherings' storage is reused).
TEST_F(WithIteratorTest, NestedStatementsEachVisitTheirOwnTargets) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Value target = Number(kEnemy);
    // Static because the body is a plain function pointer and its lambda can capture nothing;
    // hence also the clearing in each round.
    static std::vector<KVObjectBase*> inner;
    inner.clear();
    std::vector<Visit> visits = Run(&target.v, nullptr, [](WithIteratorTest* t) {
      Value players = Number(kPlayer);
      // Runs while the outer statement is between passes, so it must hand self_ and other_ back
      // before the outer one moves on.
      for (const Visit& v : t->Run(&players.v)) inner.push_back(v.self);
    });
    ASSERT_EQ(visits.size(), 3u);
    EXPECT_EQ(visits[0].self, boss_);
    EXPECT_EQ(visits[1].self, enemyB_);
    EXPECT_EQ(visits[2].self, enemyA_);
    // Three outer passes, each with an inner run over the single player.
    EXPECT_EQ(inner, std::vector<KVObjectBase*>(3, player_));
    EXPECT_EQ(self_, player_);
    EXPECT_EQ(other_, enemyA_);
  }
}

// The gatherings share one array from statement to statement: one that finds more targets than
// the last grows it, one that finds fewer takes only its own, each visited once, newest first.
TEST_F(WithIteratorTest, AGatheringOfMoreOrFewerTargetsThanTheLastVisitsEachOnce) {
  Value target = Number(kEmpty);
  std::vector<CInstance*> made;
  int32_t id = 100100;
  // Grows from 40 to 130 targets, then drops to 17 by marking the 113 newest as destroyed. Entries
  // left over from the larger gathering must not turn up in the smaller one.
  for (size_t count : {size_t(40), size_t(130), size_t(17)}) {
    SCOPED_TRACE(count);
    while (made.size() < count) made.push_back(Make(id++, kEmpty));
    while (made.size() > count) {
      made.back()->instanceFlags |= INSTANCE_DESTROYED;  // gone: no gathering takes it
      made.pop_back();
    }
    int32_t passes = 0;
    const std::vector<Visit> visits = Run(&target.v, &passes);
    ASSERT_EQ(visits.size(), count);
    EXPECT_EQ(passes, int32_t(count));
    // With 40 targets, visits[0] is made[39] and visits[39] is made[0].
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(visits[i].self, made[count - 1 - i]);
  }
}

TEST_F(WithIteratorTest, TargetsThatRunNoPassLeaveSelfAndOther) {
  struct Case {
    const char* what;
    Value target;
    int32_t passes;
  };
  // Done before the table is run, so that id 100003 names an instance that exists but is inactive.
  InstanceSeam_Deactivate(enemyB_);
  // Begin gives -1 for noone, global, -7 and undefined, and 0 when a lookup simply finds no
  // instance.
  const Case cases[] = {
      {"object without instances", Number(kEmpty), 0},
      {"missing object", Number(40), 0},
      {"noone", Number(-4), -1},
      {"global", Number(-5), -1},
      {"-7", Number(-7), -1},
      {"undefined", value_test::Undefined(), -1},
      {"other negative number", Number(-8), 0},
      {"deactivated instance id", Number(100003), 0},
      {"unknown instance id", Number(123456), 0},
  };
  for (const Case& c : cases) {
    // 99 is a count no case expects, so a match shows that Begin's result was stored.
    int32_t passes = 99;
    EXPECT_TRUE(Run(&c.target.v, &passes).empty()) << c.what;
    EXPECT_EQ(passes, c.passes) << c.what;
    EXPECT_EQ(self_, player_) << c.what;
    EXPECT_EQ(other_, enemyA_) << c.what;
  }
}

TEST_F(WithIteratorTest, SingleTargets) {
  Value strukt;
  RValue_FromObject(&strukt.v, Struct_Create());
  struct Case {
    const char* what;
    Value target;
    KVObjectBase* self;
    KVObjectBase* other;
  };
  // other becomes the old self, player_, in every row. For self that makes both the same object,
  // and for other the two trade places.
  const Case cases[] = {
      {"self", Number(-1), player_, player_},
      {"self (-6)", Number(-6), player_, player_},
      {"other swaps", Number(-2), enemyA_, player_},
      {"instance id", Number(100004), boss_, player_},
      {"instance id as text", value_test::String("100003"), enemyB_, player_},
      {"struct", strukt, strukt.v.obj, player_},
  };
  for (const Case& c : cases) {
    int32_t passes = 0;
    std::vector<Visit> visits = Run(&c.target.v, &passes);
    EXPECT_EQ(passes, 1) << c.what;
    ASSERT_EQ(visits.size(), 1u) << c.what;
    EXPECT_EQ(visits[0].self, c.self) << c.what;
    EXPECT_EQ(visits[0].other, c.other) << c.what;
    EXPECT_EQ(self_, player_) << c.what;
    EXPECT_EQ(other_, enemyA_) << c.what;
  }
}

TEST_F(WithIteratorTest, AllVisitsTheRoomSetFixedAtTheStart) {
  Value target = Number(-3);
  InstanceSeam_Deactivate(enemyB_);
  std::vector<Visit> visits = Run(&target.v, nullptr, [](WithIteratorTest* test) {
    // Instances made by the block are not visited; destroyed ones still are.
    test->Make(200000 + test->made_++, kPlayer);
    test->boss_->instanceFlags |= INSTANCE_DESTROYED;
  });
  // The room holds four instances and enemyB_ is deactivated, which leaves three. Each pass adds
  // another player, so a walk over the live room would go on past them.
  ASSERT_EQ(visits.size(), 3u);
  EXPECT_EQ(visits[0].self, boss_);
  EXPECT_EQ(visits[1].self, enemyA_);
  EXPECT_EQ(visits[2].self, player_);
}

TEST_F(WithIteratorTest, QueuedChangesJoinOnceAtTheEnd) {
  // The player turns into a boss (a kind of enemy), and enemyA is queued again by its own change.
  InstanceSeam_QueueObjectChange(player_, kBoss);
  // The enemy list gives enemyA, enemyB, boss and the queue adds player, then enemyA again. enemyA
  // keeps only its later place, so the gathering is enemyB, boss, player, enemyA, visited
  // backwards.
  InstanceSeam_QueueObjectChange(enemyA_, kEnemy);
  Value target = Number(kEnemy);
  std::vector<Visit> visits = Run(&target.v);
  ASSERT_EQ(visits.size(), 4u);
  EXPECT_EQ(visits[0].self, enemyA_) << "moved to the end, so visited first";
  EXPECT_EQ(visits[1].self, player_);
  EXPECT_EQ(visits[2].self, boss_);
  EXPECT_EQ(visits[3].self, enemyB_);
}

TEST_F(WithIteratorTest, InvalidReferenceIsReportedAndRunsNoPass) {
  ErrorCapture errors;
  // An array is neither a number, text, a reference nor a struct, so it cannot name a target.
  Value array = value_test::NewArray();
  int32_t passes = 99;
  EXPECT_TRUE(Run(&array.v, &passes).empty());
  EXPECT_EQ(passes, 0);
  EXPECT_EQ(errors.Last(), "invalid with reference");
  EXPECT_EQ(self_, player_);
}

TEST_F(WithIteratorTest, ExceptionLeavingTheBlockRestoresSelfAndOther) {
  Value target = Number(kEnemy);
  int32_t passesRun = 0;
  try {
    // Declared inside the try, so that unwinding destroys the scope before the checks below look
    // at the pair.
    WithScope scope(&self_, &other_, &target.v);
    scope.Run([&] {
      ++passesRun;
      if (self_ == enemyB_) throw 42;
    });
  } catch (int) {
  }
  // boss_ runs first and enemyB_ second, where the throw ends the statement; enemyA_ is not
  // reached.
  EXPECT_EQ(passesRun, 2);
  EXPECT_EQ(self_, player_);
  EXPECT_EQ(other_, enemyA_);
}

TEST_F(WithIteratorTest, CompiledCodeWithSwitchesTheContextsSelfAndOther) {
  // The context carries its own self and other, separate from the fixture's self_ and other_, so
  // the checks below ask the context.
  ksl::Context context(player_, enemyA_);
  std::vector<Visit> visits;
  context.With(ksl::Value(kEnemy), [&] { visits.push_back({context.self.Object(), context.other.Object()}); });
  ASSERT_EQ(visits.size(), 3u);
  EXPECT_EQ(visits[0].self, boss_);
  EXPECT_EQ(visits[2].other, player_);
  // -2 stands for other, so inside the block the context's two objects are swapped, and afterwards
  // they are back in place.
  context.With(ksl::Value(-2), [&] {
    EXPECT_EQ(context.self.Object(), enemyA_);
    EXPECT_EQ(context.other.Object(), player_);
  });
  EXPECT_EQ(context.self.Object(), player_);
  EXPECT_EQ(context.other.Object(), enemyA_);
}

}  // namespace
