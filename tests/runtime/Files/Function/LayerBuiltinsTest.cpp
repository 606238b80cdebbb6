// The layer built-ins on layers and on the instances of layers, through the registry on a
// builder-made room: lookups by name and id, made layers and their names, the target room,
// depth changes, activation of a layer's instances, element moves, and the exact messages.
#include "runtime/Files/Function/LayerBuiltinTestSupport.h"

#include <functional>

#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Room/Room.h"

namespace {

using namespace layer_builtin_test;

// Calls the layer built-ins by their registered names and checks three things against each other:
// the returned number, the state of the room's layers and instances, and the messages. Script
// errors collect in `errors` and console lines in `console`; both are emptied by Take, so an
// expected empty text speaks for the calls since the previous Take. Calls work on the target room
// if one is set and on Run_CurrentRoom otherwise, which the fixture points at room 0. TearDown
// resets the target room and the forced depth, while the pending instance lists are cleared by the
// tests that fill them.
class LayerBuiltinsTest : public LayerBuiltinTest {};

// The cases share one room and one global layer state and run in table order, so a case can lean
// on an earlier one: the reset case needs the target room that the case before it set.
TEST_F(LayerBuiltinsTest, EdgeCasesOfLookupsActivationDrawDepthAndTheTargetRoom) {
  // The name "5" at depth 7 tells names from ids: the text "5" finds this layer and answers 7,
  // while the number 5 is looked up as an id, which no layer has, and answers -1.
  CLayer* numbered = Layer_Create(room, 7, "5");
  CInstance* a = OnLayer("Instances");
  CInstance* b = OnLayer("Instances");
  struct Case {
    const char* what;
    std::function<double()> run;
    double want;
  };
  const Case cases[] = {
      {"a name ignores case", [] { return Call("layer_get_id", {Text("assets")}); }, 12},
      {"a numeric string is a name", [] { return Call("layer_get_depth", {Text("5")}); }, 7},
      {"a number is an id", [] { return Call("layer_get_depth", {Number(5)}); }, -1},
      {"layer_get_id reads a number as its text", [&] { return Call("layer_get_id", {Number(5)}); }, double(numbered->id)},
      {"deactivate then activate in one step",
       [&] {
         // Both calls run with no frame between them, so activation has to find instances that
         // were deactivated in the same step. The result is 1 when a is alive and neither instance
         // keeps the flag.
         Call("instance_deactivate_layer", {Text("Instances")});
         Call("instance_activate_layer", {Text("Instances")});
         return double(a->IsAlive() && (a->instanceFlags & INSTANCE_DEACTIVATED) == 0 &&
                       (b->instanceFlags & INSTANCE_DEACTIVATED) == 0);
       },
       1},
      {"a second deactivation before the frame stops at the first",
       [&] {
         // b was put on the layer last, so its element leads; a comes back by other means.
         Call("instance_deactivate_layer", {Text("Instances")});
         // Clears the flag without the built-in, leaving a active and b deactivated. The next call
         // meets b first, takes the layer as already deactivated and stops, so a stays active. A
         // walk over the whole layer would deactivate a again and give 0.
         a->SetDeactivated(false);
         Call("instance_deactivate_layer", {Text("Instances")});
         const double aActive = (a->instanceFlags & INSTANCE_DEACTIVATED) == 0;
         // Read aActive before this line; b is brought back by hand so that the case leaves both
         // instances active.
         b->SetDeactivated(false);
         return aActive;
       },
       1},
      {"the forced depth is clamped",
       [] {
         // The sum checks two getters with one number: the depth 20000 is cut to 16000 and the
         // forced flag adds 1, giving 16001. Without the clamp it would be 20001, without the flag
         // 16000.
         Call("layer_force_draw_depth", {Number(1), Number(20000)});
         return Call("layer_get_forced_depth") + Call("layer_is_draw_depth_forced");
       },
       16001},
      {"a target room takes the new layer",
       [&] {
         // The new layer must be found in room 1 and be absent from the running room. -2 marks a
         // layer in the wrong place, since the target room getter answers 1 here and -1 when none
         // is set.
         Call("layer_set_target_room", {Number(1)});
         const double made = Call("layer_create", {Number(30), Text("Made")});
         const bool there = Layer_Find(Room_Get(1), int32_t(made)) != nullptr && Layer_Find(room, int32_t(made)) == nullptr;
         return there ? Call("layer_get_target_room") : -2;
       },
       1},
      {"after the reset the current room",
       [&] {
         // A layer found in the current room counts 1 and the getter answers -1 for no target, so
         // the sum is 0. A layer made elsewhere would give -1.
         Call("layer_reset_target_room");
         const double made = Call("layer_create", {Number(30), Text("Made")});
         return double(Layer_Find(room, int32_t(made)) != nullptr) + Call("layer_get_target_room");
       },
       0},
      {"a target room that names no room falls back to the current one",
       [] {
         // The data file has rooms 0 and 1, so 9 names none and the lookup reaches Assets at depth
         // 50 in the running room. The target is reset before returning, as the setting outlives
         // the call.
         Call("layer_set_target_room", {Number(9)});
         const double depth = Call("layer_get_depth", {Text("Assets")});
         Call("layer_reset_target_room");
         return depth;
       },
       50},
  };
  // The lambdas run here and not while the table is built, so the order of the rows is the order
  // of the calls.
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.want) << c.what;
  // This list is reached through a free function and not through the room, so it is emptied here
  // and no change queued for a or b is left to a later test.
  Instance_ActivationChangeList().Clear();
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(LayerBuiltinsTest, MadeLayersTakeNewIdsAutomaticNamesAndTheirPlaceByDepth) {
  // A braced list of plain numbers picks the overload of Call that wraps each one with Number.
  // With no second argument the layer gets an automatic name.
  const double first = Call("layer_create", {100});
  const double second = Call("layer_create", {100});
  EXPECT_GT(first, 20) << "above the data file's layer ids";
  EXPECT_EQ(second, first + 1);
  char name[32];
  // The automatic name is "_layer_" and the id in lower-case hex without padding: id 26 would give
  // "_layer_1a".
  std::snprintf(name, sizeof name, "_layer_%x", unsigned(second));
  EXPECT_STREQ(Layer_Find(room, int32_t(second))->name, name);
  // CallValue hands back the string value itself, so the test has to free it once the text is
  // compared.
  RValue got = builtin_test::CallValue("layer_get_name", {Number(second)});
  EXPECT_EQ(value_test::TextOf(&got), name);
  RValue_FreeIfRef(&got);
  // After the data file's Background at 100, in the order they came.
  EXPECT_EQ(Numbers("layer_get_all"), (std::vector<double>{11, 12, 10, first, second}));
  // Layers that share a depth are all reported, in list order, so the loaded Background comes
  // before the two made ones.
  EXPECT_EQ(Numbers("layer_get_id_at_depth", {Number(100)}), (std::vector<double>{10, first, second}));
  room->CreateInstanceAtDepth(0, 0, 77, 0);  // an automatic layer at 77
  // An automatic layer is not reported by depth. Numbers turns a plain number into a one-element
  // vector, so {-1} here accepts a plain -1 as well as an array holding it.
  EXPECT_EQ(Numbers("layer_get_id_at_depth", {Number(77)}), (std::vector<double>{-1}));
  const double made77 = Call("layer_create", {Number(77), Text("At77")});
  // The made layer at 77 is reported alone, although the automatic layer has the same depth.
  EXPECT_EQ(Numbers("layer_get_id_at_depth", {Number(77)}), (std::vector<double>{made77}));
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(LayerBuiltinsTest, WithoutARoomNothingIsMadeAndTheCallsTakeTheirMissingPaths) {
  // The member `room` keeps the pointer, so the running room can be put back at the end. No target
  // room is set, so the built-ins have no room to fall back on.
  Run_CurrentRoom = nullptr;
  // The pool count and the last id are noted first: a create that fails must neither take a layer
  // from the pool nor use up an id.
  const int32_t pooled = Layer_PoolFreeCount(0);
  const int32_t lastId = g_LayerState.lastLayerId;
  EXPECT_EQ(Call("layer_create", {Number(5), Text("Lost")}), -1);
  EXPECT_EQ(Layer_PoolFreeCount(0), pooled);
  EXPECT_EQ(g_LayerState.lastLayerId, lastId);
  EXPECT_EQ(console.Take(), "layer_create() - no room to create the layer in\n");
  // Call answers -999 for an array, so -1 shows that the result is a plain number and not an empty
  // list.
  EXPECT_EQ(Call("layer_get_all"), -1);
  EXPECT_EQ(Numbers("layer_get_id_at_depth", {Number(0)}), (std::vector<double>{-1}));
  EXPECT_EQ(Call("layer_get_all_elements", {Number(11)}), -1);
  EXPECT_EQ(Call("layer_depth", {Number(11), Number(3)}), -1);
  EXPECT_EQ(Call("layer_get_name", {Number(11)}), -1);
  // Covers the five calls since the last Take. The missing room is noticed before the layer
  // lookup, so their "can't find" lines do not appear.
  EXPECT_EQ(console.Take(), "") << "no warnings without a room";
  EXPECT_EQ(Call("layer_get_element_type", {Number(1)}), -1);
  EXPECT_EQ(console.Take(), "layer_get_element_type() - room is invalid\n");
  // The checks above are EXPECTs, which carry on after a failure, so the room is restored even
  // then, before TearDown runs.
  Run_CurrentRoom = room;
}

TEST_F(LayerBuiltinsTest, MessagesForWrongCountsAndMissingLayersOrElements) {
  // One row is one call with its result and the full content of both logs. An empty `error` or
  // `line` demands silence there, so a message that moves from one log to the other fails the row.
  struct Case {
    const char* name;
    std::vector<double> args;  // a negative first number stands for the text "nowhere"
    double want;
    const char* error;
    const char* line;
  };
  // Wrong counts raise script errors, and a missing layer or element mostly writes a console line;
  // layer_add_instance raises an error for those too. Results differ as well: layer_get_visible
  // and layer_has_instance answer 0 where others answer -1, and the -999 of layer_force_draw_depth
  // is Call's mark for a result that is no number.
  const Case cases[] = {
      {"layer_create", {}, -1, "layer_create() - must have at least 1 argument", ""},
      {"layer_get_depth", {}, -1, "layer_get_depth() - wrong number of arguments", ""},
      {"layer_depth", {1}, -1, "layer_depth() - wrong number of parameters", ""},
      {"layer_destroy_instances", {}, -1, "layer_destroy_instances() - takes one argument", ""},
      {"layer_element_move", {1}, -1, "layer_element_move() - takes two parameters", ""},
      {"layer_force_draw_depth", {1}, -999, "layer_force_draw_depth() - takes two parameters", ""},
      {"layer_get_all", {1}, -1, "layer_get_all() - doesn't take any arguments", ""},
      {"layer_get_all_elements", {}, -1, "layer_get_all_elements() - takes one argument", ""},
      {"layer_get_element_layer", {}, -1, "layer_get_element_layer() - takes a single parameter", ""},
      {"layer_get_element_type", {}, -1, "layer_get_element_type() - takes a single parameter", ""},
      {"layer_get_name", {}, -1, "layer_get_name() - takes a layer name or ID", ""},
      {"layer_add_instance", {-1, 100001}, -1, "layer_add_instance() - could not find specified layer in current room", ""},
      {"layer_add_instance", {11, 100009}, -1, "layer_add_instance() - could not find specified instance", ""},
      {"layer_get_depth", {-1}, -1, "", "layer_get_depth() - layer not found in current room\n"},
      {"layer_destroy", {-1}, -1, "", "layer_destroy() - layer not found in current room\n"},
      {"layer_destroy_instances", {-1}, -1, "", "layer_destroy_instances() - can't find specified layer\n"},
      {"layer_depth", {-1, 4}, -1, "", "layer_depth() - can't find specified layer\n"},
      {"layer_get_all_elements", {-1}, -1, "", "layer_get_all_elements() - can't find specified layer\n"},
      {"layer_get_visible", {-1}, 0, "", "layer_get_visible() - could not find specified layer in current room\n"},
      {"layer_set_visible", {-1, 1}, -1, "", "layer_set_visible() - could not find specified layer in current room\n"},
      {"layer_has_instance", {-1, 0}, 0, "", "layer_has_instance() - could not find specified layer in current room\n"},
      {"layer_has_instance", {11, 100009}, 0, "", "layer_has_instance() - could not find specified instance\n"},
      {"layer_element_move", {999, 11}, -1, "", "layer_element_move() - can't find specified element\n"},
      {"layer_get_element_layer", {999}, -1, "", "layer_get_element_layer() - can't find specified element\n"},
      {"layer_get_element_type", {999}, -1, "", "layer_get_element_type() - can't find specified element\n"},
      {"layer_get_name", {-1}, -1, "", "layer_get_name() - layer not found in current room\n"},
      // Silent ones.
      {"layer_exists", {-1}, 0, "", ""},
      {"layer_get_x", {-1}, 0, "", ""},
      {"layer_x", {-1, 3}, -1, "", ""},
      {"layer_get_shader", {-1}, -1, "", ""},
      {"layer_get_script_begin", {-1}, -1, "", ""},
      {"layer_instance_get_instance", {999}, -4, "", ""},
      {"instance_activate_layer", {-1}, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RValue> args;
    // Just the first argument is translated: {-1, 4} becomes "nowhere" and 4, while a negative
    // number further on would stay a number.
    for (size_t i = 0; i < c.args.size(); ++i) args.push_back(i == 0 && c.args[i] < 0 ? Text("nowhere") : Number(c.args[i]));
    EXPECT_EQ(Call(c.name, std::move(args)), c.want);
    // The error log ends a message with "|", so the expected text gets one too, unless no error is
    // wanted.
    EXPECT_EQ(errors.Take(), c.error[0] != '\0' ? std::string(c.error) + "|" : "");
    EXPECT_EQ(console.Take(), c.line);
  }
  // The target layer of a move is an id that must name a layer.
  const double sprite = ElementOfKind("Assets", LAYER_ELEMENT_SPRITE);
  // The sprite element exists, so the failure can come only from the layer id 99.
  EXPECT_EQ(Call("layer_element_move", {Number(sprite), Number(99)}), -1);
  EXPECT_EQ(console.Take(), "layer_element_move() - can't find target layer\n");
}

TEST_F(LayerBuiltinsTest, InstancesGoOnLayersAndTheLayersAnswerForThem) {
  CInstance* hero = OnLayer("Instances", 0);
  CInstance* child = OnLayer("Instances", 1);
  // The built-in answers -1 on success as well as on failure, so the fields below are the proof:
  // the instance goes from layer 11 at depth 0 to layer 12 at depth 50.
  EXPECT_EQ(Call("layer_add_instance", {Text("Assets"), Number(hero->id)}), -1);
  EXPECT_EQ(hero->layerId, 12);
  EXPECT_EQ(hero->depth, 50);
  // By id (100000 or more) or by object, parents included.
  EXPECT_EQ(Call("layer_has_instance", {Text("Assets"), Number(hero->id)}), 1);
  EXPECT_EQ(Call("layer_has_instance", {Text("Instances"), Number(hero->id)}), 0);
  EXPECT_EQ(Call("layer_has_instance", {Text("Instances"), Number(0)}), 1) << "obj_child is an obj_hero";
  EXPECT_EQ(Call("layer_has_instance", {Text("Instances"), Number(1)}), 1);
  // Parents count in one direction: hero, now on Assets, is an obj_hero and so does not match
  // obj_child.
  EXPECT_EQ(Call("layer_has_instance", {Text("Assets"), Number(1)}), 0);
  // The instance element reads back as a reference to the instance.
  const int32_t element = room->instanceElementMap.Find(child->id)->value->id;
  RValue ref = builtin_test::CallValue("layer_instance_get_instance", {Number(element)});
  EXPECT_EQ(RValue_Kind(&ref), uint32_t(KIND_REF));
  EXPECT_EQ(ref.i32, child->id);
  // A reference carries the instance id in its 32-bit part and this fixed pattern in the upper
  // half of the 64-bit value.
  EXPECT_EQ(uint32_t(uint64_t(ref.i64) >> 32), 0x7FF80000u);
  EXPECT_EQ(Call("layer_get_element_type", {Number(element)}), LAYER_ELEMENT_INSTANCE);
  EXPECT_EQ(Call("layer_get_element_layer", {Number(element)}), 11);
  // A move takes the instance along; the element goes before the sprite element there.
  EXPECT_EQ(Call("layer_element_move", {Number(element), Number(12)}), -1);
  EXPECT_EQ(child->layerId, 12);
  // An element put on a layer leads the list, so the order is child, hero, then the two elements
  // loaded with the room.
  EXPECT_EQ(layer_test::Kinds(LayerNamed("Assets")), (std::vector<int32_t>{2, 2, 7, 4}));
  // A just destroyed instance is no longer listed.
  hero->instanceFlags |= INSTANCE_DESTROYED;
  // The flag was set by hand, so hero's element is still on the layer and the listing itself has
  // to leave it out: four elements give three ids, child's first.
  const std::vector<double> listed = Numbers("layer_get_all_elements", {Text("Assets")});
  hero->instanceFlags &= ~INSTANCE_DESTROYED;
  EXPECT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0], element);
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(LayerBuiltinsTest, AnInstanceAloneOnAnAutomaticLayerCanBePutOnItAgain) {
  // No layer of the room is at depth 40, so an automatic layer is made to hold the instance.
  CInstance* alone = room->CreateInstanceAtDepth(0, 0, 40, 0);
  const int32_t automatic = alone->layerId;
  ASSERT_TRUE(Layer_Find(room, automatic)->automatic);
  // Adding takes the instance's old element away, and an automatic layer goes when its last
  // element does. Here old and new layer are the same, so it must survive the moment in between.
  EXPECT_EQ(Call("layer_add_instance", {Number(automatic), Number(alone->id)}), -1);
  ASSERT_NE(Layer_Find(room, automatic), nullptr);
  EXPECT_EQ(alone->layerId, automatic);
  // One element shows that the instance was not listed twice on its layer.
  EXPECT_EQ(Numbers("layer_get_all_elements", {Number(automatic)}).size(), 1u);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(LayerBuiltinsTest, AnInstanceIdPutOnAnotherRoomsLayerMakesAnUnboundElementThere) {
  // Far exists in room 1, so the lookups by name below succeed only through the target room.
  // TearDown sets the target back to none.
  Call("layer_set_target_room", {Number(1)});
  EXPECT_EQ(Call("layer_add_instance", {Text("Far"), Number(100555)}), -1) << "the instance exists nowhere";
  CRoom* other = Room_Get(1);
  // The map is keyed by instance id and gets an entry even with no instance behind it; the
  // element's instance pointer then stays null.
  auto* cell = other->instanceElementMap.Find(100555);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->value->layer->id, 20);
  EXPECT_EQ(cell->value->instance, nullptr);
  // Put on another layer there: the old element goes; Far is no automatic layer and stays, empty.
  const double made = Call("layer_create", {Number(3), Text("Near")});
  Call("layer_add_instance", {Number(made), Number(100555)});
  // The map holds one element for an instance id, so after the second call the same key must lead
  // to the new layer.
  EXPECT_EQ(other->instanceElementMap.Find(100555)->value->layer->id, int32_t(made));
  EXPECT_EQ(Layer_Find(other, 20)->elements.count, 0);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(LayerBuiltinsTest, DestroyingALayerOrItsInstances) {
  CInstance* a = OnLayer("Instances");
  CInstance* b = OnLayer("Instances");
  // A sprite element among the instances shows that layer_destroy_instances passes over other
  // kinds.
  const double sprite = Call("layer_sprite_create", {Text("Instances"), Number(0), Number(0), Number(0)});
  EXPECT_EQ(Call("layer_destroy_instances", {Text("Instances")}), -1);
  EXPECT_NE(a->instanceFlags & INSTANCE_GONE, 0u);
  EXPECT_NE(b->instanceFlags & INSTANCE_GONE, 0u);
  ASSERT_NE(LayerNamed("Instances"), nullptr) << "the layer stays";
  EXPECT_EQ(Numbers("layer_get_all_elements", {Text("Instances")}), (std::vector<double>{sprite}));
  // The first two instances are gone by now, so a new one is needed to see layer_destroy take
  // instances along.
  CInstance* c = OnLayer("Instances");
  EXPECT_EQ(Call("layer_destroy", {Text("Instances")}), -1);
  EXPECT_EQ(LayerNamed("Instances"), nullptr);
  EXPECT_NE(c->instanceFlags & INSTANCE_GONE, 0u);
  // The elements go with their layer, so the sprite's id no longer resolves. This lookup writes
  // the missing-element line that is dropped next.
  EXPECT_EQ(Call("layer_get_element_type", {Number(sprite)}), -1);
  console.Take();
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(LayerBuiltinsTest, FieldsScriptsShaderAndDepth) {
  // Setters and getters mix ids and names for the same layer: 12 and "Assets" must reach the same
  // fields.
  Call("layer_x", {Number(12), Number(2.5)});
  Call("layer_vspeed", {Text("Assets"), Number(-3)});
  Call("layer_set_visible", {Number(12), Number(0)});
  Call("layer_shader", {Number(12), Number(4)});
  EXPECT_EQ(Call("layer_get_x", {Number(12)}), 2.5);
  EXPECT_EQ(Call("layer_get_vspeed", {Number(12)}), -3);
  EXPECT_EQ(Call("layer_get_visible", {Number(12)}), 0);
  EXPECT_EQ(Call("layer_get_shader", {Number(12)}), 4);
  EXPECT_EQ(Call("layer_exists", {Text("ASSETS")}), 1);
  // Scripts: a number is kept and brings the instance that runs layer scripts.
  Layer_DropScriptInstance();
  EXPECT_EQ(Call("layer_get_script_begin", {Number(12)}), -1);
  Call("layer_script_begin", {Number(12), Number(3)});
  EXPECT_EQ(Call("layer_get_script_begin", {Number(12)}), 3);
  EXPECT_NE(g_LayerState.layerScriptInstance, nullptr);
  // Text that names no script raises the error and leaves the field at -1, as the getter shows
  // below.
  Call("layer_script_end", {Number(12), Text("not a script")});
  EXPECT_EQ(errors.Take(), "layer_script_end :: invalid script reference|");
  EXPECT_EQ(Call("layer_get_script_end", {Number(12)}), -1);
  // Depth: the layer moves and its instances follow and wait for the layer re-sync.
  CInstance* hero = OnLayer("Assets");
  // Making the instance may already have queued it, so the list is emptied first and the counts
  // below measure layer_depth alone.
  Instance_LayerResyncList().Clear();
  Call("layer_depth", {Text("Assets"), Number(50)});
  EXPECT_EQ(Instance_LayerResyncList().Count(), 0) << "the present depth changes nothing";
  Call("layer_depth", {Text("Assets"), Number(-5)});
  // Assets at 50 lay between Instances at 0 and Background at 100; with -5 it moves to the front,
  // because the list is kept in rising depth.
  EXPECT_EQ(layer_test::LayerDepths(room), (std::vector<int32_t>{-5, 0, 100}));
  EXPECT_EQ(hero->depth, -5);
  // One instance stands on the layer, so one entry is queued; the sprite and tile elements add
  // none.
  EXPECT_EQ(Instance_LayerResyncList().Count(), 1);
  Instance_LayerResyncList().Clear();
  EXPECT_EQ(errors.Take(), "");
}

}  // namespace
