// The whole values and strings a raise or the end of a run leaves on the evaluation stack are
// released: the stack holds raw entries beside them, so their places come from the load check's shape of the
// stack at the instruction (VM_StackShapeAt), laid against the frame. A shape whose entries do
// not fill the place exactly releases nothing (a leak rather than a wrong release).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/VMHandler.h"

struct VMFrame;

// The running instruction (the invocation's instrPc) of the running frame raised: the entries below
// its operands go (and its operands, where its handler leaves them in place), those at or above
// `keepFrom` (null: none) stay. They are laid down from the frame by its verified shape; where the
// shape holds a with-statement record, up from `top`, the stack as the instruction at `at` (the run
// loop's turn's first) began.
void VM_ReleaseRaisedEntries(VMExec* e, uint8_t* top, const uint8_t* at, const uint8_t* keepFrom);
// A raise inside a call out of `e` (a built-in's callback into script code) is delivered beyond
// it: the entries below the calling instruction's operands go, those at or above `keepFrom` stay.
void VM_ReleaseCalledOutEntries(VMExec* e, const uint8_t* keepFrom);
// The frame `callee` (of `calleeArgs` arguments) is given up: its caller's entries below the
// call go, those at or above `keepFrom` (null: none) stay.
void VM_ReleaseCallerEntries(VMExec* e, const VMFrame* callee, int32_t calleeArgs, const uint8_t* keepFrom);
// Where the handler of the frame's active try block resumes (entries at or above it stay), or null.
const uint8_t* VM_TryPlaceOf(const VMExec* e, const VMFrame* frame);
// Every frame of `e` is given up by a raise out of the instruction at `at` with the stack at `top`.
void VM_ReleaseAllEntries(VMExec* e, uint8_t* top, const uint8_t* at);
// The run of `e` ended in its first frame with the stack at `top`: what lies under the handed-back
// value goes, and that value too when it is not taken (`resultTaken` false).
void VM_ReleaseEndEntries(VMExec* e, uint8_t* top, bool resultTaken);
