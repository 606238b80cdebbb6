// Screenshots, saved when the platform store asks for one or by a development key.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace controller {

// A free file name for a new screenshot in the save area's "screenshots/" folder (made when
// missing): the date and time to the second, with a counter when that name is taken.
ksl::Value ScreenshotFile(ksl::Context& ksl);

}  // namespace controller
