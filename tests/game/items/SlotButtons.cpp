#include "tests/game/items/SlotButtons.h"

namespace items_test {

namespace {
constexpr int32_t kPlainObject = 14;  // no events
}  // namespace

ksl::Value MakeInstance(int32_t object) {
  // The first instance made after the start shares its id with the start room's instance (a
  // runtime fault, reported): a plain instance takes that id, so the test's ids are their own.
  if (game_test::CallBuiltin("instance_number", {kPlainObject}).Real() == 0) {
    game_test::CallBuiltin("instance_create_depth", {0, 0, 0, kPlainObject});
  }
  return game_test::CallBuiltin("instance_create_depth", {0, 0, 0, object});
}

ksl::Value MakeSlotButton(int32_t alignment, int32_t type) {
  const ksl::Value button = MakeInstance(items::kObjInvBtn);
  SetButton(button, alignment, type);
  return button;
}

void SetButton(const ksl::Value& button, int32_t alignment, int32_t type) {
  game_test::CallBuiltin("variable_instance_set", {button, "alignment", alignment});
  game_test::CallBuiltin("variable_instance_set", {button, "type", type});
  game_test::CallBuiltin("variable_instance_set", {button, "ind", -1});
  game_test::CallBuiltin("variable_instance_set", {button, "starting", true});
}

ksl::Value ButtonVariable(const ksl::Value& button, const char* name) {
  return game_test::CallBuiltin("variable_instance_get", {button, name});
}

}  // namespace items_test
