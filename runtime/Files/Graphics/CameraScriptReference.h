// The rule for a value that names a script to run later (camera and layer scripts): a number of
// any numeric kind is a script index, a live struct or method is called as a method; anything
// else is reported as "<built-in> :: invalid script reference".
#pragma once

struct RValue;

// True when the value may be stored; otherwise reports the error with the built-in's name and
// answers false (the report may return while errors are silenced).
bool Script_CheckReference(const RValue* value, const char* builtinName);
