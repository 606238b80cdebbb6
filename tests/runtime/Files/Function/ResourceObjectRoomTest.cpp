// The object and room built-ins over tables made at run time: parent changes (cycles refused,
// a negative parent dropping the link), object fields, room views and start-up instance records.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "tests/support/BuiltinTestCall.h"

namespace {

using builtin_test::Number;
using builtin_test::Text;

// The built-in's result, with the arguments released after the call.
RValue CallValue(const char* name, std::vector<RValue> args = {}) {
  // The arguments are moved into the helper, which releases them, so a caller must not touch them
  // again. The result stays with the caller: a string or array answer has to go through
  // RValue_FreeIfRef once it has been read.
  return builtin_test::CallValueReleasing(name, std::move(args));
}
// Gives back a plain number, so the caller has nothing to release. Use CallValue instead when the
// answer is a string, an array or a reference.
double Call(const char* name, std::vector<RValue> args = {}) { return builtin_test::CallReleasing(name, std::move(args)); }

// The tests share process-wide state: the built-in table, the object table, the rooms and the
// layout flag. Each test therefore starts from a fresh registration and leaves these empty or as
// found, and object and room numbers are taken from the calls that make them rather than assumed.
class ResourceObjectRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedGeneration = LayoutGeneration2;
    // Has to be set before ResourceBuiltins_Register, which reads the flag to decide which names
    // enter the table. With it false, the room viewport and camera calls below would not be found.
    LayoutGeneration2 = true;
    Function_FreeAll();
    ResourceBuiltins_Register();
    ObjectTable_Create();
  }
  void TearDown() override {
    Room_FreeAll();
    ObjectTable_Free();
    Function_FreeAll();
    // The flag is a global that outlives the fixture, so the value found in SetUp goes back for
    // whichever test runs next. This also undoes a test that changed it midway.
    LayoutGeneration2 = savedGeneration;
  }
  bool savedGeneration = false;
  // Take answers the messages gathered since the last Take, each closed by a bar, and empties the
  // log, so every check covers only the calls after the previous one.
  builtin_test::ErrorLog errors;
};

// Builds the one link b to a, then tries to bend it: a under b would close the loop a, b, a, and
// 99 names no object. Both are refused with a message and leave a without a parent.
TEST_F(ResourceObjectRoomTest, ParentChangesRefuseCyclesAndNegativeParentsDropTheLink) {
  const int32_t a = int32_t(Call("object_add"));
  const int32_t b = int32_t(Call("object_add"));
  Call("object_set_parent", {Number(b), Number(a)});
  EXPECT_EQ(Call("object_get_parent", {Number(b)}), a);
  // The parent is kept twice, as an index and as a direct pointer, and the two must agree after
  // each change.
  EXPECT_EQ(Object_Get(b)->parent, Object_Get(a));
  EXPECT_EQ(Call("object_is_ancestor", {Number(b), Number(a)}), 1);
  // An object does not count as its own ancestor, so the walk has to begin at the parent.
  EXPECT_EQ(Call("object_is_ancestor", {Number(a), Number(a)}), 0);
  Call("object_set_parent", {Number(a), Number(b)});
  Call("object_set_parent", {Number(a), Number(99)});
  EXPECT_EQ(errors.Take(), "Creating a cycle in the parent relation.|Setting a non-existing parent.|");
  EXPECT_EQ(Call("object_get_parent", {Number(a)}), -1);
  // A negative parent is a valid request to unlink, not an error: the next Take shows no message
  // for it.
  Call("object_set_parent", {Number(b), Number(-1)});
  EXPECT_EQ(Call("object_get_parent", {Number(b)}), -1);
  EXPECT_EQ(Object_Get(b)->parent, nullptr) << "the link goes with the index";
  // Fields, and the defaults of a missing object.
  Call("object_set_solid", {Number(a), Number(1)});
  Call("object_set_visible", {Number(a), Number(0)});
  Call("object_set_sprite", {Number(a), Number(12)});
  EXPECT_EQ(Call("object_get_solid", {Number(a)}), 1);
  EXPECT_EQ(Call("object_get_visible", {Number(a)}), 0);
  EXPECT_EQ(Call("object_get_sprite", {Number(a)}), 12);
  // Object 50 was never made. Reading it logs nothing and answers a default by field: -1 for
  // sprite and mask, 0 for a flag, a marker text for the name.
  EXPECT_EQ(Call("object_get_sprite", {Number(50)}), -1);
  EXPECT_EQ(Call("object_get_mask", {Number(50)}), -1);
  EXPECT_EQ(Call("object_get_solid", {Number(50)}), 0);
  RValue name = CallValue("object_get_name", {Number(50)});
  EXPECT_STREQ(RValue_AsString(&name), "<undefined>");
  RValue_FreeIfRef(&name);
  EXPECT_EQ(Call("object_delete", {Number(50)}), 0);
  EXPECT_EQ(Call("object_delete", {Number(b)}), 1);
  EXPECT_EQ(Call("object_exists", {Number(b)}), 0);
  // One message only, from deleting object 50; the default answers above and the deletion of b
  // were silent.
  EXPECT_EQ(errors.Take(), "Trying to delete non-existing object.|");
}

// Whether an object draws itself is kept beside its event map: a parent change that brings or
// takes a Draw event, and any event entered or dropped, is seen at the next question.
TEST_F(ResourceObjectRoomTest, TheKeptDrawEventAnswerFollowsTheEventMap) {
  const int32_t drawer = int32_t(Call("object_add"));
  const int32_t plain = int32_t(Call("object_add"));
  auto* draw = new CEvent();
  draw->owner = drawer;
  // The event goes straight into the map without a built-in call, so the kept answer has to notice
  // a change made underneath it.
  Object_Get(drawer)->events.Insert(Event_Key(EVENT_DRAW, EVENT_DRAW_NORMAL), draw);
  CObjectDef* object = Object_Get(plain);
  EXPECT_TRUE(Object_Get(drawer)->HasDrawEvent());
  // Asking before the parent changes makes the object settle on an answer of no; a stale copy of
  // it would then fail the next expectation.
  EXPECT_FALSE(object->HasDrawEvent());
  Call("object_set_parent", {Number(plain), Number(drawer)});
  EXPECT_TRUE(object->HasDrawEvent()) << "inherited from the new parent";
  Call("object_set_parent", {Number(plain), Number(-1)});
  EXPECT_FALSE(object->HasDrawEvent()) << "gone with the parent";
  auto* own = new CEvent();
  own->owner = plain;
  object->events.Insert(Event_Key(EVENT_DRAW, EVENT_DRAW_NORMAL), own);
  EXPECT_TRUE(object->HasDrawEvent());
  object->events.Remove(Event_Key(EVENT_DRAW, EVENT_DRAW_NORMAL));
  // Remove only takes the entry out of the map and leaves the event alive, so the test deletes it.
  delete own;
  EXPECT_FALSE(object->HasDrawEvent());
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(ResourceObjectRoomTest, RoomViewsAndInstanceRecords) {
  const int32_t r = int32_t(Call("room_add"));
  // An assertion rather than an expectation, because the room pointer fetched next is dereferenced
  // throughout the test.
  ASSERT_TRUE(Room_Exists(r));
  CRoom* room = Room_Get(r);
  Call("room_set_width", {Number(r), Number(300)});
  Call("room_set_caption", {Number(r), Text("Hall")});
  EXPECT_EQ(room->width, 300);
  EXPECT_STREQ(room->caption, "Hall");
  // Joins the answered array into one text so that a single comparison covers its length, order
  // and values. The array is released before returning, which is why the numbers are copied out
  // first.
  auto viewport = [](double room, double view) {
    RValue v = CallValue("room_get_viewport", {Number(room), Number(view)});
    std::string out;
    for (int32_t i = 0; i < v.arr->Length(); ++i) out += std::to_string(int32_t(v.arr->ElementAt(i)->real)) + ",";
    RValue_FreeIfRef(&v);
    return out;
  };
  // After the room and the view number come five values, which room_get_viewport must hand back in
  // the same order.
  Call("room_set_viewport", {Number(r), Number(1), Number(1), Number(2), Number(3), Number(40), Number(50)});
  ASSERT_NE(room->views[1], nullptr);
  EXPECT_EQ(viewport(r, 1), "1,2,3,40,50,");
  // View 8 is treated like a missing room: still an array of five, filled with zeros, so a script
  // can index it without checking.
  EXPECT_EQ(viewport(r, 8), "0,0,0,0,0,");
  EXPECT_EQ(viewport(r + 5, 0), "0,0,0,0,0,");
  EXPECT_EQ(Call("room_get_camera", {Number(r), Number(8)}), -1);
  // A record appended to the room's start-up list, answered as a reference to its id.
  RValue id = CallValue("room_instance_add", {Number(r), Number(10.7), Number(20), Number(0)});
  EXPECT_EQ(RValue_Kind(&id), uint32_t(KIND_REF));
  // The id sits in the low 32 bits of the 64-bit value; the cast to uint32_t drops whatever the
  // upper half carries. A missing room gives -1 in those same bits.
  EXPECT_GT(int32_t(uint32_t(id.i64)), 0);
  RValue missing = CallValue("room_instance_add", {Number(r + 5), Number(0), Number(0), Number(0)});
  EXPECT_EQ(int32_t(uint32_t(missing.i64)), -1);
  Call("room_assign", {Number(r + 5), Number(r)});
  EXPECT_EQ(errors.Take(), "Error assigning a room.|");
  EXPECT_EQ(Call("room_duplicate", {Number(r + 5)}), -1);
}

TEST_F(ResourceObjectRoomTest, OlderDataFilesHaveNoRoomCameras) {
  // SetUp has already registered with the flag on, and changing the flag does not alter an
  // existing table. It must be emptied and filled again for the older layout to show.
  LayoutGeneration2 = false;
  Function_FreeAll();
  ResourceBuiltins_Register();
  int32_t id = -1;
  EXPECT_FALSE(Function_FindByName("room_set_camera", &id));
  EXPECT_FALSE(Function_FindByName("room_get_viewport", &id));
  // A neighbouring room built-in that is not tied to the layout must survive, which shows that
  // single names are left out and not the whole family.
  EXPECT_TRUE(Function_FindByName("room_set_view_enabled", &id));
}

}  // namespace
