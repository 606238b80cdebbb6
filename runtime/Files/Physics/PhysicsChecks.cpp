/*
 * Tests floats with std::isfinite, so NaN and both infinities fail, and hands a failed check's
 * text to Error_Report.
 */
#include "runtime/Files/Physics/PhysicsChecks.h"

#include <cmath>

#include "runtime/Files/Code/ErrorReport.h"

bool Physics_Check(bool ok, const wchar_t* check) {
  if (!ok) Error_Report("%ls %s", check, "");
  return ok;
}

bool Physics_IsValid(float value) { return std::isfinite(value); }

bool Physics_IsValidNonNegative(float value) { return std::isfinite(value) && value >= 0.0f; }
