// The handlers of the core script library, one family per source file (each defines its
// handlers inside namespace math_builtins); Function_Math.cpp
// registers them in the order that fixes their ids.
#pragma once

#include "runtime/Files/Function/FunctionTable.h"

namespace math_builtins {

// type tests, conversions and character codes (FunctionMathTypes.cpp)
KV_BUILTIN(F_IsBool);
// KV_BUILTIN supplies the whole parameter list, so a declaration here and its definition stay in
// step only when both use the macro. A definition placed outside math_builtins would be a
// different function, and a use of the one declared here would fail to link.
KV_BUILTIN(F_IsReal);
KV_BUILTIN(F_IsNumeric);
KV_BUILTIN(F_IsString);
KV_BUILTIN(F_IsArray);
KV_BUILTIN(F_IsUndefined);
KV_BUILTIN(F_IsInt32);
KV_BUILTIN(F_IsInt64);
KV_BUILTIN(F_IsPtr);
KV_BUILTIN(F_IsVec3);
KV_BUILTIN(F_IsVec4);
KV_BUILTIN(F_IsMatrix);
KV_BUILTIN(F_IsStruct);
KV_BUILTIN(F_IsMethod);
KV_BUILTIN(F_IsNan);
KV_BUILTIN(F_IsInfinity);
KV_BUILTIN(F_Typeof);
KV_BUILTIN(F_Instanceof);
KV_BUILTIN(F_IsInstanceof);
KV_BUILTIN(F_Real);
KV_BUILTIN(F_Bool);
KV_BUILTIN(F_Int64);
KV_BUILTIN(F_Ptr);
KV_BUILTIN(F_Chr);
KV_BUILTIN(F_AnsiChar);
KV_BUILTIN(F_Ord);

// methods and weak references (FunctionMathMethods.cpp)
KV_BUILTIN(F_KvAsm);
// A new handler needs three things: its line here, a body in the family's source file and an entry
// in the registrar. The line here alone makes nothing callable from scripts.
KV_BUILTIN(F_Method);
KV_BUILTIN(F_MethodGetIndex);
KV_BUILTIN(F_MethodGetSelf);
KV_BUILTIN(F_MethodCall);
KV_BUILTIN(F_WeakRefCreate);
KV_BUILTIN(F_WeakRefAlive);
KV_BUILTIN(F_WeakRefAnyAlive);

// arrays (FunctionMathArrays.cpp)
KV_BUILTIN(F_ArrayLength);
KV_BUILTIN(F_ArrayLength2d);
KV_BUILTIN(F_ArrayHeight2d);
KV_BUILTIN(F_ArrayGet);
KV_BUILTIN(F_ArraySet);
KV_BUILTIN(F_ArraySetPre);
KV_BUILTIN(F_ArraySetPost);
KV_BUILTIN(F_ArrayGet2D);
KV_BUILTIN(F_ArraySet2D);
KV_BUILTIN(F_ArraySet2DPre);
KV_BUILTIN(F_ArraySet2DPost);
KV_BUILTIN(F_ArrayEquals);
KV_BUILTIN(F_ArrayCreate);
KV_BUILTIN(F_ArrayCopy);
KV_BUILTIN(F_ArrayResize);
KV_BUILTIN(F_ArrayPush);
KV_BUILTIN(F_ArrayPop);
KV_BUILTIN(F_ArrayInsert);
KV_BUILTIN(F_ArrayDelete);
KV_BUILTIN(F_ArrayFirst);
KV_BUILTIN(F_ArrayLast);
KV_BUILTIN(F_ArrayConcat);
KV_BUILTIN(F_ArraySetOwner);

// array ranges, callbacks, search, sets and sorting (FunctionMathArrayRanges.cpp)
KV_BUILTIN(F_ArraySort);
// The order of these lines has no effect on the ids, so handlers can be regrouped here freely;
// moving an entry in the registrar is what shifts them.
KV_BUILTIN(F_ArrayShuffle);
KV_BUILTIN(F_ArrayShuffleExt);
KV_BUILTIN(F_ArrayCreateExt);
KV_BUILTIN(F_ArrayFindIndex);
KV_BUILTIN(F_ArrayGetIndex);
KV_BUILTIN(F_ArrayContains);
// The macro takes just a name, so handlers cannot be overloaded by their arguments. A variant
// needs a name of its own, as here, or has to look at argc inside one body.
KV_BUILTIN(F_ArrayContainsExt);
KV_BUILTIN(F_ArrayAny);
KV_BUILTIN(F_ArrayAll);
KV_BUILTIN(F_ArrayForeach);
KV_BUILTIN(F_ArrayReduce);
KV_BUILTIN(F_ArrayFilter);
KV_BUILTIN(F_ArrayFilterExt);
KV_BUILTIN(F_ArrayMap);
KV_BUILTIN(F_ArrayMapExt);
KV_BUILTIN(F_ArrayCopyWhile);
KV_BUILTIN(F_ArrayUnique);
KV_BUILTIN(F_ArrayUniqueExt);
KV_BUILTIN(F_ArrayReverse);
KV_BUILTIN(F_ArrayReverseExt);
KV_BUILTIN(F_ArrayUnion);
KV_BUILTIN(F_ArrayIntersection);

// random (FunctionMathRandom.cpp)
KV_BUILTIN(F_Random);
KV_BUILTIN(F_RandomRange);
KV_BUILTIN(F_Irandom);
KV_BUILTIN(F_IrandomRange);
KV_BUILTIN(F_RandomSetSeed);
KV_BUILTIN(F_RandomGetSeed);
KV_BUILTIN(F_Randomize);
KV_BUILTIN(F_Choose);

// maths (FunctionMathNumbers.cpp)
KV_BUILTIN(F_Abs);
// The F_ prefix keeps these names apart from the C library's round, floor, sin and the like, so a
// source file can include <cmath> and call those functions from the handlers.
KV_BUILTIN(F_Round);
KV_BUILTIN(F_Floor);
KV_BUILTIN(F_Ceil);
KV_BUILTIN(F_Sign);
KV_BUILTIN(F_Frac);
KV_BUILTIN(F_Sqrt);
KV_BUILTIN(F_Sqr);
KV_BUILTIN(F_Exp);
KV_BUILTIN(F_Ln);
KV_BUILTIN(F_Log2);
KV_BUILTIN(F_Log10);
KV_BUILTIN(F_Sin);
KV_BUILTIN(F_Cos);
KV_BUILTIN(F_Tan);
KV_BUILTIN(F_Arcsin);
KV_BUILTIN(F_Arccos);
KV_BUILTIN(F_Arctan);
KV_BUILTIN(F_Arctan2);
KV_BUILTIN(F_Dsin);
KV_BUILTIN(F_Dcos);
KV_BUILTIN(F_Dtan);
KV_BUILTIN(F_Darcsin);
KV_BUILTIN(F_Darccos);
KV_BUILTIN(F_Darctan);
KV_BUILTIN(F_Darctan2);
KV_BUILTIN(F_Degtorad);
KV_BUILTIN(F_Radtodeg);
KV_BUILTIN(F_Power);
KV_BUILTIN(F_Logn);
KV_BUILTIN(F_Min);
KV_BUILTIN(F_Max);
KV_BUILTIN(F_Mean);
KV_BUILTIN(F_Median);
KV_BUILTIN(F_Clamp);
KV_BUILTIN(F_Lerp);
KV_BUILTIN(F_PointDistance);
KV_BUILTIN(F_PointDirection);
KV_BUILTIN(F_LengthdirX);
KV_BUILTIN(F_LengthdirY);
KV_BUILTIN(F_PointDistance3d);
KV_BUILTIN(F_DotProduct);
KV_BUILTIN(F_DotProductNormalised);
KV_BUILTIN(F_DotProduct3d);
KV_BUILTIN(F_DotProduct3dNormalised);
KV_BUILTIN(F_MathSetEpsilon);
KV_BUILTIN(F_MathGetEpsilon);
KV_BUILTIN(F_AngleDifference);

// strings (FunctionMathStrings*.cpp)
KV_BUILTIN(F_String);
// This family is spread over several source files. Each handler must be defined in exactly one of
// them, as a second definition breaks the link, and a helper in an unnamed namespace of one file
// cannot be used from the others.
KV_BUILTIN(F_StringFormat);
KV_BUILTIN(F_StringLength);
KV_BUILTIN(F_StringPos);
KV_BUILTIN(F_StringPosExt);
KV_BUILTIN(F_StringLastPos);
KV_BUILTIN(F_StringLastPosExt);
KV_BUILTIN(F_StringCopy);
KV_BUILTIN(F_StringCharAt);
KV_BUILTIN(F_StringOrdAt);
KV_BUILTIN(F_StringByteLength);
KV_BUILTIN(F_StringByteAt);
KV_BUILTIN(F_StringSetByteAt);
KV_BUILTIN(F_StringDelete);
KV_BUILTIN(F_StringInsert);
KV_BUILTIN(F_StringLower);
KV_BUILTIN(F_StringUpper);
KV_BUILTIN(F_StringRepeat);
KV_BUILTIN(F_StringLetters);
KV_BUILTIN(F_StringDigits);
KV_BUILTIN(F_StringLettersdigits);
KV_BUILTIN(F_StringReplace);
KV_BUILTIN(F_StringReplaceAll);
KV_BUILTIN(F_StringCount);
KV_BUILTIN(F_StringHashToNewline);
KV_BUILTIN(F_StringExt);
KV_BUILTIN(F_StringTrimStart);
KV_BUILTIN(F_StringTrimEnd);
KV_BUILTIN(F_StringTrim);
KV_BUILTIN(F_StringStartsWith);
KV_BUILTIN(F_StringEndsWith);
KV_BUILTIN(F_StringSplit);
KV_BUILTIN(F_StringSplitExt);
KV_BUILTIN(F_StringJoin);
KV_BUILTIN(F_StringJoinExt);
KV_BUILTIN(F_StringConcat);
KV_BUILTIN(F_StringConcatExt);
KV_BUILTIN(F_StringForeach);

}  // namespace math_builtins

// Registers the library: the "Math.." group.
void Math_RegisterFunctions();
