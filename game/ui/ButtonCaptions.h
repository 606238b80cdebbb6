// The captions of the option and debug start-selector buttons: the setting's current value, alone
// inside the pause menu (which draws the labels itself), else after its label.
#pragma once

#include "runtime/Files/Code/KSL.h"

namespace buttons {

// Writes the caption of the button that is `self` (through change_btn_text); types without a
// value caption are left alone.
void WriteCaptions(ksl::Context& ksl);

}  // namespace buttons
