// move_and_collide over a small world: a 16 x 16 mover, walls (16 x 16 blocks and a 16 x 64
// column) placed around it, and the handler called directly with `self`. Boxes are exclusive on
// the right and bottom, and two boxes meet when their overlap holds a pixel centre.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Function/FunctionMotionPlanning.h"
#include "runtime/Files/Object/InstanceTestWorld.h"

namespace {

using value_test::Number;
using value_test::Value;
using namespace game_builtins;

constexpr int32_t kMover = 0;
constexpr int32_t kWall = 1;    // 16 x 16
constexpr int32_t kColumn = 2;  // 16 x 64, child of kWall
constexpr int32_t kNobody = 3;  // never has instances

constexpr int32_t kBlockSprite = 0;
constexpr int32_t kColumnSprite = 1;

class MoveAndCollideTest : public instance_test::InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    test_sprites::OpaqueAt(kBlockSprite, 16, 16, 1);
    test_sprites::OpaqueAt(kColumnSprite, 16, 64, 1);
    Define(kMover, "obj_mover")->spriteIndex = kBlockSprite;
    Define(kWall, "obj_wall")->spriteIndex = kBlockSprite;
    Define(kColumn, "obj_column", kWall)->spriteIndex = kColumnSprite;
    Define(kNobody, "obj_nobody")->spriteIndex = kBlockSprite;
    mover_ = Spawn(kMover, 0, 0);
  }

  static CInstance* Spawn(int32_t object, float x, float y) {
    return Run_CurrentRoom->CreateInstanceAtDepth(x, y, 0, object);
  }

  static Value Undefined() {
    Value value;
    RValue_InitUndefined(&value.v);
    return value;
  }

  static Value Call(KVObjectBase* self, const std::vector<Value>& arguments, KVObjectBase* other = nullptr) {
    std::vector<RValue> args;
    for (const Value& argument : arguments) args.push_back(argument.v);
    Value result;
    RValue_InitUndefined(&result.v);
    BuiltinCallScope scope("move_and_collide", static_cast<int32_t>(args.size()));
    F_MoveAndCollide(&result.v, self, other, static_cast<int32_t>(args.size()), args.data());
    return result;
  }
  Value Move(const std::vector<Value>& arguments, KVObjectBase* other = nullptr) {
    return Call(mover_, arguments, other);
  }

  // The ids of the result array, each checked to be an instance reference.
  static std::vector<int32_t> Ids(const Value& result) {
    std::vector<int32_t> ids;
    EXPECT_EQ(RValue_Kind(&result.v), KIND_ARRAY);
    if (RValue_Kind(&result.v) != KIND_ARRAY) return ids;
    for (int32_t i = 0; i < result.v.arr->Length(); ++i) {
      const RValue* element = result.v.arr->ElementAt(i);
      EXPECT_EQ(RValue_Kind(element), KIND_REF);
      ids.push_back(element->i32);
    }
    return ids;
  }

  void ExpectAt(double x, double y) const {
    EXPECT_NEAR(mover_->x, x, 1e-4);
    EXPECT_NEAR(mover_->y, y, 1e-4);
  }

  CInstance* mover_ = nullptr;
};

TEST_F(MoveAndCollideTest, SelfMustBeAnInstance) {
  Spawn(kWall, 40, 0);
  value_test::ErrorCapture errors;
  const Value result = Call(nullptr, {Number(10), Number(0), Number(kWall)});
  EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED);
  ASSERT_EQ(errors.Count(), 1u);
  EXPECT_EQ(errors.Last(), "Error:: move_and_collide::current self is not an instance");
}

TEST_F(MoveAndCollideTest, CasesThatDoNotMoveAnswerAnEmptyArray) {
  Spawn(kWall, 8, 8);  // overlaps the mover where it starts
  Spawn(kWall, 100, 0);
  struct Case {
    const char* what;
    double dx, dy;
    int32_t target;
    int32_t iterations;
  };
  const Case cases[] = {
      {"no motion", 0, 0, kNobody, 4},
      {"motion below the threshold on both axes", 0.000009, -0.000009, kNobody, 4},
      {"starting inside an instance of the target", 10, 0, kWall, 4},
      {"target noone", 10, 0, -4, 4},
      {"no iterations", 10, 0, kNobody, 0},
      {"negative iterations", 10, 0, kNobody, -3},
  };
  for (const Case& c : cases) {
    const Value result = Move({Number(c.dx), Number(c.dy), Number(c.target), Number(c.iterations)});
    EXPECT_TRUE(Ids(result).empty()) << c.what;
    EXPECT_EQ(mover_->x, 0) << c.what;
    EXPECT_EQ(mover_->y, 0) << c.what;
  }
  // Just above the threshold on one axis the move runs.
  Move({Number(0.00002), Number(0), Number(kNobody)});
  EXPECT_NEAR(mover_->x, 0.00002, 1e-7);
}

TEST_F(MoveAndCollideTest, StopsAtAWallFivePixelsAwayAfterTryingBothSlides) {
  // The block fills the mover's rows: 2.5-pixel steps reach x 5, the third is blocked, and the
  // 45-degree slides above and below (1.77 and 3.54 pixels sideways) still meet it.
  CInstance* wall = Spawn(kWall, 21, 0);
  const Value result = Move({Number(10), Number(0), Number(kWall)});
  EXPECT_EQ(Ids(result), std::vector<int32_t>{wall->id});
  ExpectAt(5, 0);
}

TEST_F(MoveAndCollideTest, SlidesAt45DegreesPastACorner) {
  // The block covers the mover's bottom four rows: the first slide up (1.77 pixels) still meets
  // it, the second (3.54 pixels, taking both remaining steps) clears it.
  CInstance* wall = Spawn(kWall, 21, 12);
  const Value result = Move({Number(10), Number(0), Number(kWall)});
  EXPECT_EQ(Ids(result), std::vector<int32_t>{wall->id});
  ExpectAt(5 + 1.76776695, -3.5355339);
}

TEST_F(MoveAndCollideTest, SlidesGoNoFurtherSidewaysThanTheStepsLeft) {
  // The block covers the mover's bottom six rows: only the fourth slide up (7.07 pixels) clears
  // it. Blocked in the third of 4 steps, two slides are tried; in the third of 8, six, and after
  // the fourth (four steps' worth) two steps of 2.5 remain.
  CInstance* wall = Spawn(kWall, 21, 10);
  struct Case {
    double dx;
    int32_t iterations;
    double x, y;
  };
  const Case cases[] = {{10, 4, 5, 0}, {20, 8, 5 + 1.76776695 + 5, -7.0710678}};
  for (const Case& c : cases) {
    mover_->SetPosition(0, 0);
    const Value result = Move({Number(c.dx), Number(0), Number(kWall), Number(c.iterations)});
    EXPECT_EQ(Ids(result), std::vector<int32_t>{wall->id}) << c.iterations;
    ExpectAt(c.x, c.y);
  }
}

TEST_F(MoveAndCollideTest, DiagonalMoveSlidesAlongAWall) {
  // Steps of 2.5 on each axis; past x 5 the column blocks, and the slide turns straight down.
  CInstance* column = Spawn(kColumn, 21, -10);
  const Value result = Move({Number(10), Number(10), Number(kWall)});
  EXPECT_EQ(Ids(result), std::vector<int32_t>{column->id});
  ExpectAt(5, 5 + 2 * 3.5355339);
}

TEST_F(MoveAndCollideTest, RecordsEachInstanceMetOnceInTheOrderMet) {
  // The column stops the diagonal step and the sideways slide; the block below stops the slide
  // down in the last step, which ends the move.
  CInstance* column = Spawn(kColumn, 21, -10);
  CInstance* floor = Spawn(kWall, 0, 27);
  const Value result = Move({Number(10), Number(10), Number(-3)});
  EXPECT_EQ(Ids(result), (std::vector<int32_t>{column->id, floor->id}));
  ExpectAt(5, 5 + 3.5355339);
}

TEST_F(MoveAndCollideTest, GivenOffsetSlidesOnlyThatWay) {
  // The block covers the mover's top four rows: only a slide down clears it.
  struct Case {
    double offsetX, offsetY;
    double x, y;
  };
  const Case cases[] = {
      {0, -1, 5, 0},                     // up only: blocked every time
      {0, 1, 5 + 1.76776695, 3.5355339}, // down: the second slide clears it
      {0, 5, 5 + 1.76776695, 3.5355339}, // the offset is a direction only
      {0, 0, 5 + 1.76776695, 3.5355339}, // automatic: up fails, then down
  };
  CInstance* wall = Spawn(kWall, 21, -12);
  for (const Case& c : cases) {
    mover_->SetPosition(0, 0);
    const Value result = Move({Number(10), Number(0), Number(kWall), Number(4), Number(c.offsetX), Number(c.offsetY)});
    EXPECT_EQ(Ids(result), std::vector<int32_t>{wall->id}) << c.offsetX << "," << c.offsetY;
    ExpectAt(c.x, c.y);
  }
}

TEST_F(MoveAndCollideTest, IterationsSetTheStepLength) {
  // The column five pixels away: one 10-pixel step is blocked and its slides too; short steps
  // reach it. An undefined count keeps the default of 4.
  Spawn(kColumn, 21, -24);
  struct Case {
    Value iterations;
    double x;
  };
  const Case cases[] = {{Number(1), 0}, {Number(4), 5}, {Number(10), 5}, {Undefined(), 5}};
  for (const Case& c : cases) {
    mover_->SetPosition(0, 0);
    Move({Number(10), Number(0), Number(kWall), c.iterations});
    ExpectAt(c.x, 0);
  }
}

TEST_F(MoveAndCollideTest, MoveLimitsClampEveryCandidate) {
  const Value none = Undefined();
  struct Case {
    std::vector<Value> extra;  // after dx 10, dy 10, target
    double x, y;
  };
  const Case cases[] = {
      {{Number(4), Number(0), Number(0), Number(3), Number(6)}, 3, 6},
      {{Number(4), Number(0), Number(0), Number(3), Number(-1)}, 3, 10},
      {{Number(4), Number(0), Number(0), Number(0), Number(0)}, 10, 10},  // 0: no limit
      {{Number(4), Number(0), Number(0), none, Number(2)}, 10, 2},       // undefined: no limit
      {{Number(4), Number(0), Number(0), Number(3)}, 10, 10},            // limits need both arguments
  };
  for (const Case& c : cases) {
    mover_->SetPosition(0, 0);
    std::vector<Value> arguments{Number(10), Number(10), Number(kNobody)};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const Value result = Move(arguments);
    EXPECT_TRUE(Ids(result).empty());
    ExpectAt(c.x, c.y);
  }
  // The clamp is around where the move started, also for a move that starts elsewhere.
  mover_->SetPosition(50, 50);
  Move({Number(-10), Number(0), Number(kNobody), Number(4), Number(0), Number(0), Number(4), Number(1)});
  ExpectAt(46, 50);
}

TEST_F(MoveAndCollideTest, SelfOtherAndInstanceTargets) {
  CInstance* wall = Spawn(kWall, 21, 0);
  struct Case {
    const char* what;
    int32_t target;
    KVObjectBase* other;
    bool blocked;
  };
  const Case cases[] = {
      {"the wall's id", wall->id, nullptr, true},
      {"other is the wall", -2, wall, true},
      {"the object", kWall, nullptr, true},
      {"self never meets itself", -1, nullptr, false},
      {"other not given", -2, nullptr, false},
      {"an object without instances", kNobody, nullptr, false},
  };
  for (const Case& c : cases) {
    mover_->SetPosition(0, 0);
    const Value result = Move({Number(10), Number(0), Number(c.target)}, c.other);
    EXPECT_EQ(Ids(result), c.blocked ? std::vector<int32_t>{wall->id} : std::vector<int32_t>{}) << c.what;
    ExpectAt(c.blocked ? 5 : 10, 0);
  }
}

TEST_F(MoveAndCollideTest, RegisteredAfterMoveOutsideAllWithFiveArguments) {
  Function_FreeAll();
  Game_RegisterFunctions();
  int32_t id = -1, before = -1;
  ASSERT_TRUE(Function_FindByName("move_and_collide", &id));
  ASSERT_TRUE(Function_FindByName("move_outside_all", &before));
  EXPECT_EQ(id, before + 1);
  EXPECT_EQ(Function_Entry(id).handler, &F_MoveAndCollide);
  EXPECT_EQ(Function_Entry(id).argc, 5);
  Function_FreeAll();
}

}  // namespace
