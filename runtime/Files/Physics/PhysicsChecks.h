// The physics library stops the program when a value it is handed fails one of its own checks
// (a negative damping, a density that is not a number, joint limits the wrong way round ...).
// These make the same checks before the call and report a failure with the check's text, as the
// library's check hook would, so the game goes on and the call is not made.
#pragma once

// Reports the check's text ("%ls %s", the text and an empty string) when `ok` is false; answers ok.
bool Physics_Check(bool ok, const wchar_t* check);

// The library's finite-number test.
bool Physics_IsValid(float value);
// A finite number not below zero (dampings, densities, frictions, restitutions, joint maxima).
bool Physics_IsValidNonNegative(float value);
