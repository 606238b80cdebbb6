// Slot buttons (obj_inv_btn) made by a test, standing in for the ones the game's set-up makes.
#pragma once
#include "tests/game/items/ItemsTestSupport.h"

namespace items_test {

// A new instance of the object at (0, 0); answers its instance id.
ksl::Value MakeInstance(int32_t object);
// A button showing slot `type` of container `alignment`; answers the instance id.
ksl::Value MakeSlotButton(int32_t alignment, int32_t type);
void SetButton(const ksl::Value& button, int32_t alignment, int32_t type);
// A variable of the button with that instance id.
ksl::Value ButtonVariable(const ksl::Value& button, const char* name);

}  // namespace items_test
