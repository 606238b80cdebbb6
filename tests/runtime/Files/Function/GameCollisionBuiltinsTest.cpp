// The collision, place and position built-ins over a small world: objects in the object table
// (a parent with a child, a plain object, a solid one), instances made by the room, and script
// lists from the data-structure tables. Handlers are called directly with `self`.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Function/FunctionGame.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

using instance_test::InstanceWorld;
using value_test::Number;
using value_test::Value;
using namespace game_builtins;

constexpr int32_t kNest = 0;
constexpr int32_t kSmallNest = 1;  // child of kNest
constexpr int32_t kDie = 2;
constexpr int32_t kWall = 3;  // solid
constexpr int32_t kNobody = 4;  // never has instances

class GameCollisionBuiltinsTest : public InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    test_sprites::OpaqueAt(0, 16, 16, 1);
    Define(kNest, "obj_nest");
    Define(kSmallNest, "obj_small_nest", kNest);
    Define(kDie, "obj_die");
    Define(kWall, "obj_wall")->flags |= OBJECT_FLAG_SOLID;
    Define(kNobody, "obj_nobody");
    for (int32_t i = 0; i <= kNobody; ++i) Object_Get(i)->spriteIndex = 0;
    list_ = DS_ListCreateIndex();
  }
  void TearDown() override {
    DS_ListDestroyIndex(list_);
    g_Options.IntegerCollisionPositions = false;
    g_AllObjectsInTree = false;
    InstanceWorld::TearDown();
  }

  static Value Call(BuiltinFunctionHandler handler, KVObjectBase* self, std::initializer_list<Value> arguments,
                    KVObjectBase* other = nullptr) {
    return call_test::CallHandler(handler, "builtin", self, other, arguments);
  }
  static double Real(const Value& value) { return value.v.real; }
  // The id an instance result names, or the real -4 for noone.
  static int32_t IdOf(const Value& value) {
    return RValue_Kind(&value.v) == KIND_REF ? value.v.i32 : static_cast<int32_t>(value.v.real);
  }
  std::vector<int32_t> ListIds() const {
    std::vector<int32_t> ids;
    CDS_List* list = DS_FindList(list_);
    for (int32_t i = 0; i < list->count; ++i) {
      EXPECT_EQ(RValue_Kind(list->GetItem(i)), KIND_REF);
      ids.push_back(list->GetItem(i)->i32);
    }
    return ids;
  }

  int32_t list_ = -1;
};

TEST_F(GameCollisionBuiltinsTest, PositionMeetingByTarget) {
  CInstance* nest = Spawn(kNest, 0, 0);
  CInstance* small = Spawn(kSmallNest, 100, 0);
  Spawn(kDie, 200, 0);
  struct Case {
    float x;
    int32_t target;
    bool meets;
  };
  const Case cases[] = {
      {8, -3, true},          {108, -3, true},    {208, -3, true},    {50, -3, false},
      {108, kNest, true},     {8, kSmallNest, false}, {208, kNest, false}, {8, kNobody, false},
      {8, nest->id, true},    {108, nest->id, false}, {8, 999999, false}, {8, 77, false},
  };
  for (const Case& c : cases) {
    const Value met = Call(F_PositionMeeting, nullptr, {Number(c.x), Number(8), Number(c.target)});
    EXPECT_EQ(RValue_Kind(&met.v), KIND_BOOL);
    EXPECT_EQ(Real(met) != 0, c.meets) << "x " << c.x << " target " << c.target;
  }
  // -1 and -2 name self and other.
  EXPECT_NE(Real(Call(F_PositionMeeting, small, {Number(108), Number(8), Number(-1)})), 0);
  EXPECT_EQ(Real(Call(F_PositionMeeting, small, {Number(8), Number(8), Number(-1)})), 0);
  EXPECT_NE(Real(Call(F_PositionMeeting, small, {Number(8), Number(8), Number(-2)}, nest)), 0);
  EXPECT_TRUE(KVC_PositionMeeting(nullptr, nullptr, 8, 8, kNest));
  EXPECT_EQ(Real(Call(F_PositionEmpty, nullptr, {Number(50), Number(8)})), 1);
  EXPECT_EQ(Real(Call(F_PositionEmpty, nullptr, {Number(8), Number(8)})), 0);
}

TEST_F(GameCollisionBuiltinsTest, PositionMeetingInIntegerModeSearchesAtTheTruncatedPoint) {
  g_Options.IntegerCollisionPositions = true;
  Spawn(kNest, 0, 0);  // box (0, 0, 15, 15)
  EXPECT_NE(Real(Call(F_PositionMeeting, nullptr, {Number(15.7), Number(3.2), Number(kNest)})), 0);
  EXPECT_EQ(Real(Call(F_PositionMeeting, nullptr, {Number(16.2), Number(3.2), Number(kNest)})), 0);
}

TEST_F(GameCollisionBuiltinsTest, PositionMeetingFollowsAMoveAfterTheTreeWasBuilt) {
  CInstance* nest = Spawn(kNest, 0, 0);
  EXPECT_NE(Real(Call(F_PositionMeeting, nullptr, {Number(8), Number(8), Number(kNest)})), 0);
  nest->SetPosition(300, 300);
  EXPECT_EQ(Real(Call(F_PositionMeeting, nullptr, {Number(8), Number(8), Number(kNest)})), 0);
  EXPECT_NE(Real(Call(F_PositionMeeting, nullptr, {Number(308), Number(308), Number(kNest)})), 0);
}

TEST_F(GameCollisionBuiltinsTest, TheFirstPlaceQueryOfAnObjectFilesSelfWhereItStands) {
  // That query takes the object's instances into the index, `self` among them, while `self`
  // stands at the tested spot.
  struct Case {
    const char* query;
    BuiltinFunctionHandler handler;
  };
  const Case cases[] = {{"place_meeting", F_PlaceMeeting}, {"instance_place", F_InstancePlace}};
  float y = 400;
  for (const Case& c : cases) {
    Object_Get(kDie)->flags &= static_cast<uint8_t>(~OBJECT_FLAG_TRACKED);  // not named yet
    CInstance* prober = Spawn(kDie, 0, y);
    CInstance* other = Spawn(kDie, 100, y);
    Call(c.handler, prober, {Number(100), Number(y), Number(kDie)});
    EXPECT_NE(Real(Call(F_PlaceMeeting, other, {Number(0), Number(y), Number(kDie)})), 0) << c.query;
    EXPECT_EQ(IdOf(Call(F_InstancePlace, prober, {Number(0), Number(y), Number(kDie)})), -4) << c.query;
    y += 100;
  }
}

TEST_F(GameCollisionBuiltinsTest, InstancePlaceListOrderedPutsTheNearestFirst) {
  CInstance* die = Spawn(kDie, 500, 500);
  CInstance* far = Spawn(kNest, 10, 10);
  CInstance* near = Spawn(kSmallNest, 2, 1);
  CInstance* middle = Spawn(kNest, -6, -6);
  CInstance* outOfReach = Spawn(kNest, 100, 100);
  const Value count =
      Call(F_InstancePlaceList, die, {Number(0), Number(0), Number(kNest), Number(list_), Number(1)});
  EXPECT_EQ(Real(count), 3);
  EXPECT_EQ(ListIds(), (std::vector<int32_t>{near->id, middle->id, far->id}));
  // self is back where it was.
  EXPECT_EQ(die->x, 500);
  EXPECT_EQ(die->bboxLeft, 500);

  DS_FindList(list_)->Clear();
  EXPECT_EQ(Real(Call(F_InstancePlaceList, die, {Number(0), Number(0), Number(kNest), Number(list_), Number(0)})), 3);
  const std::vector<int32_t> ids = ListIds();
  EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), (std::set<int32_t>{near->id, middle->id, far->id}));

  EXPECT_EQ(IdOf(Call(F_InstancePlace, die, {Number(0), Number(0), Number(kDie)})), -4);
  EXPECT_EQ(IdOf(Call(F_InstancePlace, die, {Number(100), Number(100), Number(kNest)})), outOfReach->id);
}

TEST_F(GameCollisionBuiltinsTest, ListFormsNeedAnExistingList) {
  CInstance* die = Spawn(kDie, 0, 0);
  Spawn(kNest, 0, 0);
  value_test::ErrorCapture errors;
  const Value result = Call(F_InstancePlaceList, die, {Number(0), Number(0), Number(kNest), Number(999), Number(0)});
  EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED);
  EXPECT_EQ(errors.Last(), "Data structure with index does not exist.");
  const Value shape = Call(F_CollisionPointList,
                           nullptr, {Number(8), Number(8), Number(-3), Number(0), Number(0), Number(999), Number(0)});
  EXPECT_EQ(RValue_Kind(&shape.v), KIND_UNDEFINED);
}

TEST_F(GameCollisionBuiltinsTest, PlaceQueries) {
  CInstance* die = Spawn(kDie, 0, 0);
  CInstance* wall = Spawn(kWall, 40, 0);
  Spawn(kNest, 0, 40);
  struct Case {
    float x, y;
    bool free, empty, meetsWall;
  };
  const Case cases[] = {
      {0, 0, true, true, false},     // where it stands: itself does not count
      {30, 0, false, false, true},   // over the wall
      {0, 30, true, false, false},   // over the nest: free (not solid) but not empty
      {100, 100, true, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Real(Call(F_PlaceFree, die, {Number(c.x), Number(c.y)})), c.free ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(KVC_PlaceFree(die, c.x, c.y), c.free);
    EXPECT_EQ(Real(Call(F_PlaceEmpty, die, {Number(c.x), Number(c.y)})), c.empty ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(Real(Call(F_PlaceMeeting, die, {Number(c.x), Number(c.y), Number(kWall)})), c.meetsWall ? 1 : 0);
  }
  // place_empty with a target; place_meeting with self, other and noone.
  EXPECT_EQ(Real(Call(F_PlaceEmpty, die, {Number(0), Number(30), Number(kWall)})), 1);
  EXPECT_EQ(Real(Call(F_PlaceMeeting, wall, {Number(40), Number(0), Number(-1)})), 0);
  EXPECT_EQ(Real(Call(F_PlaceMeeting, die, {Number(30), Number(0), Number(-2)}, wall)), 1);
  EXPECT_EQ(Real(Call(F_PlaceMeeting, die, {Number(30), Number(0), Number(-4)})), 0);
  EXPECT_EQ(die->x, 0);
}

TEST_F(GameCollisionBuiltinsTest, PlaceQueriesNeedAnInstanceAsSelf) {
  Spawn(kWall, 0, 0);
  value_test::ErrorCapture errors;
  EXPECT_EQ(Real(Call(F_PlaceFree, nullptr, {Number(0), Number(0)})), 1);
  EXPECT_EQ(Real(Call(F_PlaceEmpty, nullptr, {Number(0), Number(0)})), 1);
  EXPECT_EQ(Real(Call(F_PlaceMeeting, nullptr, {Number(0), Number(0), Number(-3)})), 0);
  EXPECT_EQ(IdOf(Call(F_InstancePlace, nullptr, {Number(0), Number(0), Number(-3)})), -4);
  EXPECT_EQ(errors.Count(), 4u);
  EXPECT_EQ(errors.Last(), "current self is not an instance");
}

TEST_F(GameCollisionBuiltinsTest, CollisionShapeQueries) {
  CInstance* nest = Spawn(kNest, 0, 0);
  CInstance* die = Spawn(kDie, 100, 0);
  EXPECT_EQ(IdOf(Call(F_CollisionPoint, nullptr, {Number(8), Number(8), Number(kNest), Number(0), Number(0)})),
            nest->id);
  EXPECT_EQ(IdOf(Call(F_CollisionPoint, nest, {Number(8), Number(8), Number(kNest), Number(0), Number(1)})), -4)
      << "notme skips self";
  EXPECT_EQ(IdOf(Call(F_CollisionPoint, nest, {Number(8), Number(8), Number(-1), Number(0), Number(0)})), -4)
      << "-1 is not translated";
  EXPECT_EQ(IdOf(Call(F_CollisionRectangle, nullptr,
                      {Number(90), Number(0), Number(120), Number(4), Number(-3), Number(0), Number(0)})),
            die->id);
  EXPECT_EQ(IdOf(Call(F_CollisionCircle, nullptr, {Number(50), Number(8), Number(60), Number(kDie), Number(0), Number(0)})),
            die->id);
  EXPECT_EQ(IdOf(Call(F_CollisionCircle, nullptr, {Number(50), Number(8), Number(30), Number(kDie), Number(0), Number(0)})),
            -4);
  EXPECT_EQ(IdOf(Call(F_CollisionEllipse, nullptr,
                      {Number(-10), Number(-10), Number(4), Number(4), Number(-3), Number(0), Number(0)})),
            nest->id);
  EXPECT_EQ(IdOf(Call(F_CollisionLine, nullptr,
                      {Number(-50), Number(8), Number(150), Number(8), Number(kDie), Number(0), Number(0)})),
            die->id);

  const Value count = Call(F_CollisionLineList, nullptr,
                           {Number(150), Number(8), Number(-50), Number(8), Number(-3), Number(0), Number(0),
                            Number(list_), Number(1)});
  EXPECT_EQ(Real(count), 2);
  EXPECT_EQ(ListIds(), (std::vector<int32_t>{die->id, nest->id})) << "nearest to the line's first point first";
  DS_FindList(list_)->Clear();
  EXPECT_EQ(Real(Call(F_CollisionRectangleList, nullptr,
                      {Number(0), Number(0), Number(200), Number(10), Number(-2), Number(0), Number(0),
                       Number(list_), Number(0)})),
            0);
}

TEST_F(GameCollisionBuiltinsTest, InstancePositionList) {
  CInstance* a = Spawn(kNest, 0, 0);
  CInstance* b = Spawn(kSmallNest, 4, 4);
  Spawn(kDie, 2, 2);
  EXPECT_EQ(Real(Call(F_InstancePositionList, nullptr, {Number(6), Number(6), Number(kNest), Number(list_), Number(1)})),
            2);
  EXPECT_EQ(ListIds(), (std::vector<int32_t>{b->id, a->id}));
  EXPECT_EQ(IdOf(Call(F_InstancePosition, nullptr, {Number(1), Number(1), Number(kNest)})), a->id);
  EXPECT_EQ(IdOf(Call(F_InstancePosition, nullptr, {Number(50), Number(50), Number(-3)})), -4);
}

struct SnapCase {
  float x;
  double hsnap, vsnap;
  double answer;
};

TEST_F(GameCollisionBuiltinsTest, PlaceSnapped) {
  CInstance* die = Spawn(kDie, 0, 0);
  const SnapCase cases[] = {
      {32.0005f, 16, 0, 1}, {32.002f, 16, 0, 0}, {48, 16, 16, 1}, {40, 16, 0, 0}, {40, 0, 0, 1}, {40, -8, 0, 1},
  };
  for (const SnapCase& c : cases) {
    die->x = c.x;
    EXPECT_EQ(Real(Call(F_PlaceSnapped, die, {Number(c.hsnap), Number(c.vsnap)})), c.answer) << c.x << " / " << c.hsnap;
  }
}

TEST_F(GameCollisionBuiltinsTest, Distances) {
  CInstance* die = Spawn(kDie, 0, 0);  // box (0, 0, 16, 16)
  EXPECT_EQ(Real(Call(F_DistanceToObject, die, {Number(kDie)})), 1000000) << "only self";
  EXPECT_EQ(Real(Call(F_DistanceToPoint, die, {Number(8), Number(8)})), 0);
  EXPECT_EQ(Real(Call(F_DistanceToPoint, die, {Number(19), Number(20)})), 5);
  EXPECT_EQ(Real(Call(F_DistanceToPoint, die, {Number(-3), Number(8)})), 3);
  Spawn(kNest, 40, 0);
  Spawn(kSmallNest, 19, 20);
  EXPECT_EQ(Real(Call(F_DistanceToObject, die, {Number(kNest)})), 5);
  EXPECT_EQ(Real(Call(F_DistanceToObject, die, {Number(-3)})), 5);
}

// A with over the instances whose distance_to_point is 0 visits what the built-in finds, in the
// with's order: boxes that meet at the point all answer, a gap within the compare epsilon counts,
// a box moved since it was last measured is measured anew, and coordinates that are not reals are
// read as the built-in reads them.
TEST_F(GameCollisionBuiltinsTest, AWithAtAPointVisitsWhatDistanceToPointFindsAtZero) {
  std::vector<CInstance*> made = {Spawn(kDie, 0, 0), Spawn(kDie, 16, 0), Spawn(kDie, 0, 16), Spawn(kNest, 8, 8),
                                  Spawn(kSmallNest, 4, 4), Spawn(kDie, 200, 200)};
  struct Case {
    ksl::Value x, y;
    int32_t target;
    size_t visits;
  };
  const Case cases[] = {
      {8, 8, kDie, 1},         {16, 8, kDie, 2},     {16, 16, kDie, 3},  {16.5, 8, kDie, 1},
      {-0.5, 8, kDie, 0},      {-0.000001, 8, kDie, 1}, {8, 8, kNest, 2}, {12, 12, -3, 3},
      {40, 40, kDie, 1},       {"8", "8", kDie, 1},  {"16", "8.0", kDie, 2}, {8, "8", kDie, 1},
      {8, 8, kNobody, 0},      {1e300, 8, kDie, 0},  {8, 8, made[0]->id, 1},
  };
  const auto argument = [](const ksl::Value& from) {
    Value copy;
    RValue_CopyConstruct(&copy.v, from.Raw());
    return copy;
  };
  ksl::Context ksl(nullptr, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x.Real() << ", " << c.y.Real() << " of " << c.target);
    made[5]->SetPosition(32, 32);  // stale until a test measures it again
    std::vector<KVObjectBase*> atPoint, byBuiltIn;
    ksl.WithAtPoint(ksl::Value(c.target), c.x, c.y, [&] { atPoint.push_back(ksl.self.Object()); });
    ksl.With(ksl::Value(c.target), [&] {
      const Value distance = Call(F_DistanceToPoint, ksl.self.Object(), {argument(c.x), argument(c.y)});
      if (ksl::Value(distance.v.real) == ksl::Value(0)) byBuiltIn.push_back(ksl.self.Object());
    });
    EXPECT_EQ(atPoint, byBuiltIn);
    EXPECT_EQ(atPoint.size(), c.visits);
    made[5]->SetPosition(200, 200);
  }
  // The box test turns a point away without the distance only where it lies farther out than the
  // epsilon: under any epsilon it finds what the built-in finds, the gaps within it included.
  const double saved = g_CompareEpsilon;
  for (double epsilon : {0.0, 0.75, 3.0}) {
    g_CompareEpsilon = epsilon;
    for (double x : {-3.5, -2.0, -0.5, 0.0, 16.6, 18.5, 19.2}) {
      SCOPED_TRACE(testing::Message() << x << " under epsilon " << epsilon);
      std::vector<KVObjectBase*> atPoint, byBuiltIn;
      ksl.WithAtPoint(ksl::Value(kDie), ksl::Value(x), ksl::Value(-1.5), [&] { atPoint.push_back(ksl.self.Object()); });
      ksl.With(ksl::Value(kDie), [&] {
        const Value distance = Call(F_DistanceToPoint, ksl.self.Object(), {Number(x), Number(-1.5)});
        if (ksl::Value(distance.v.real) == ksl::Value(0)) byBuiltIn.push_back(ksl.self.Object());
      });
      EXPECT_EQ(atPoint, byBuiltIn);
    }
  }
  g_CompareEpsilon = saved;
}

// A with at a point whose passes only read visits what the with visits, in its order, with self
// and other as it sets them: over an object's list kept in order (made again once an instance
// joins or leaves it), and through the with itself while an object change or an activation is
// queued (whose instances the list does not hold yet).
TEST_F(GameCollisionBuiltinsTest, AReadingWithAtAPointVisitsWhatTheWithVisits) {
  std::vector<CInstance*> made = {Spawn(kDie, 0, 0), Spawn(kDie, 16, 0), Spawn(kSmallNest, 0, 16),
                                  Spawn(kNest, 8, 8), Spawn(kSmallNest, 4, 4), Spawn(kDie, 8, 4)};
  KVObjectBase* const caller = made[0];
  KVObjectBase* const callerOther = made[1];
  ksl::Context ksl(caller, callerOther);
  const auto compare = [&](const char* when) {
    for (int32_t target : {kDie, kNest, kSmallNest, kNobody, kWall, 999}) {
      for (double x : {8.0, 16.0, 12.0, -0.000001, 16.5, 40.0}) {
        SCOPED_TRACE(testing::Message() << when << ": " << x << " of " << target);
        made.back()->SetPosition(static_cast<float>(x) - 4, 6);  // stale until a test measures it
        std::vector<KVObjectBase*> reading, withAtPoint;
        std::vector<KVObjectBase*> others;
        ksl.WithAtPointReading(target, ksl::Value(x), ksl::Value(10), [&] {
          reading.push_back(ksl.self.Object());
          others.push_back(ksl.other.Object());
        });
        EXPECT_EQ(ksl.self.Object(), caller);
        EXPECT_EQ(ksl.other.Object(), callerOther);
        made.back()->SetPosition(static_cast<float>(x) - 4, 6);
        ksl.WithAtPoint(ksl::Value(target), ksl::Value(x), ksl::Value(10), [&] { withAtPoint.push_back(ksl.self.Object()); });
        EXPECT_EQ(reading, withAtPoint);
        EXPECT_EQ(others, std::vector<KVObjectBase*>(reading.size(), caller));
      }
    }
  };
  compare("as made");
  made.push_back(Spawn(kSmallNest, 8, 8));  // joins the lists after they were walked
  compare("one more");
  made[2]->DestroyWithEvents();
  compare("one destroyed");
  made[1]->ChangeObject(kSmallNest);  // queued: the with meets it after the lists
  compare("an object change queued");
  Instance_ObjectChangeList().Clear();
  made[3]->Deactivate();
  compare("a deactivation queued");
  Instance_ActivationChangeList().Clear();
  // The walk turns a box away before the distance only where the point lies past it by more than
  // the epsilon, on each of its four sides: under any epsilon it finds what the built-in finds.
  const double saved = g_CompareEpsilon;
  for (double epsilon : {0.0, 0.00001, 0.75, 3.0}) {
    g_CompareEpsilon = epsilon;
    for (double x : {-3.5, -0.5, -0.00001, 0.0, 8.0, 16.0, 16.6, 19.2}) {
      for (double y : {-3.5, -0.00001, 4.0, 16.0, 16.00001, 18.5}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y << " under epsilon " << epsilon);
        std::vector<KVObjectBase*> reading, byBuiltIn;
        ksl.WithAtPointReading(kDie, ksl::Value(x), ksl::Value(y), [&] { reading.push_back(ksl.self.Object()); });
        ksl.With(ksl::Value(kDie), [&] {
          const Value distance = Call(F_DistanceToPoint, ksl.self.Object(), {Number(x), Number(y)});
          if (ksl::Value(distance.v.real) == ksl::Value(0)) byBuiltIn.push_back(ksl.self.Object());
        });
        EXPECT_EQ(reading, byBuiltIn);
      }
    }
  }
  g_CompareEpsilon = saved;
  // A body that throws leaves self and other as they were.
  EXPECT_THROW(ksl.WithAtPointReading(kDie, ksl::Value(8), ksl::Value(8), [] { throw 1; }), int);
  EXPECT_EQ(ksl.self.Object(), caller);
  EXPECT_EQ(ksl.other.Object(), callerOther);
}

// The index passes over entries of other kinds: an instance that changes object, or whose
// object is given a parent, is still found as what it has become.
TEST_F(GameCollisionBuiltinsTest, AChangedInstanceIsFoundAsItsNewObject) {
  CInstance* under = Spawn(kNest, 0, 0);
  Spawn(kDie, 100, 0);
  Spawn(kWall, 300, 0);
  for (int32_t target : {kNest, kDie, kWall}) Call(F_PositionMeeting, nullptr, {Number(0), Number(0), Number(target)});
  Call(F_PositionChange, nullptr, {Number(8), Number(8), Number(kWall), Number(0)});
  UpdateActiveLists();
  ASSERT_EQ(under->object_index, kWall);
  EXPECT_EQ(IdOf(Call(F_InstancePosition, nullptr, {Number(8), Number(8), Number(kWall)})), under->id);
  EXPECT_EQ(IdOf(Call(F_InstancePosition, nullptr, {Number(8), Number(8), Number(kNest)})), -4);
  Object_Get(kDie)->parentIndex = kWall;  // as object_set_parent leaves it
  Object_Get(kDie)->parent = Object_Get(kWall);
  InstanceTree_NoteParentChange();
  EXPECT_NE(Real(Call(F_PositionMeeting, nullptr, {Number(108), Number(8), Number(kWall)})), 0);
  Object_Get(kDie)->parentIndex = -1;
  Object_Get(kDie)->parent = nullptr;
}

TEST_F(GameCollisionBuiltinsTest, PositionDestroyAndChange) {
  CInstance* under = Spawn(kNest, 0, 0);
  CInstance* away = Spawn(kNest, 100, 0);
  CInstance* die = Spawn(kDie, 4, 4);
  Call(F_PositionChange, nullptr, {Number(8), Number(8), Number(kWall), Number(0)});
  EXPECT_EQ(under->object_index, kWall);
  EXPECT_EQ(die->object_index, kWall);
  EXPECT_EQ(away->object_index, kNest);
  {
    value_test::ErrorCapture errors;
    Call(F_PositionChange, nullptr, {Number(8), Number(8), Number(4000), Number(0)});
    EXPECT_EQ(errors.Last(), "Asking to change into non-existing object: 4000");
  }
  Call(F_PositionDestroy, nullptr, {Number(8), Number(8)});
  EXPECT_NE(under->instanceFlags & INSTANCE_DESTROYED, 0u);
  EXPECT_NE(die->instanceFlags & INSTANCE_DESTROYED, 0u);
  EXPECT_EQ(away->instanceFlags & INSTANCE_DESTROYED, 0u);
  EXPECT_EQ(Real(Call(F_PositionMeeting, nullptr, {Number(8), Number(8), Number(-3)})), 0);
}

}  // namespace
