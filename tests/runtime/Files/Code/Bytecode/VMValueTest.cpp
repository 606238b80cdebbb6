// VM_AddRefCopy: the references it takes, the owner it gives, and the kinds it leaves alone.
#include <gtest/gtest.h>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/VMValue.h"

namespace {

TEST(VMAddRefCopy, ReferenceKindsTakeTheirCountOthersWriteNothing) {
  RValue text{};
  RValue_InitString(&text, "shared");
  RValue copy{};
  RValue_StoreWhole(&copy, 0, 0, KIND_UNDEFINED);
  const int32_t count = text.str->refCount;
  VM_AddRefCopy(&copy, &text);
  EXPECT_EQ(copy.str, text.str);
  EXPECT_EQ(text.str->refCount, count + 1);
  // The target was stored as undefined, so it needs the string kind before it is freed. The two
  // frees then give back the reference the copy took and the original one.
  copy.kind = KIND_STRING;
  RValue_FreeIfRef(&copy);
  RValue_FreeIfRef(&text);

  RValue array{};
  array.arr = Array_CreateEmpty();
  array.flags = 0;
  array.kind = KIND_ARRAY;
  const uintptr_t saved = g_CurrentArrayOwner;
  g_CurrentArrayOwner = 0x1234;
  RValue_StoreWhole(&copy, 0, 0, KIND_UNDEFINED);
  VM_AddRefCopy(&copy, &array);
  EXPECT_EQ(copy.arr, array.arr);
  // One reference from the creation and one from the copy.
  EXPECT_EQ(array.arr->refCount, 2);
  // The array takes as its owner whatever the global holds at the time of the copy, here the
  // marker set above.
  EXPECT_EQ(array.arr->owner, uintptr_t(0x1234));
  g_CurrentArrayOwner = saved;

  RValue nullStruct{};
  RValue_StoreWhole(&nullStruct, 0, 0, KIND_STRUCT);
  // The old payload is 99, so a null pointer afterwards shows that the null was really written.
  RValue_StoreWhole(&copy, 99, 0, KIND_UNDEFINED);
  VM_AddRefCopy(&copy, &nullStruct);
  EXPECT_EQ(copy.obj, nullptr);

  for (uint32_t kind : {uint32_t(KIND_NUMBER), uint32_t(KIND_INT64), uint32_t(KIND_PTR), uint32_t(KIND_BOOL)}) {
    RValue source{};
    RValue_StoreWhole(&source, 77, 0, kind);
    // The source holds 77 and the target 5; finding 5 afterwards means that the caller has to copy
    // the payload of these kinds itself.
    RValue_StoreWhole(&copy, 5, 0, KIND_UNDEFINED);
    VM_AddRefCopy(&copy, &source);
    EXPECT_EQ(copy.i64, 5) << kind;  // not even the payload
  }
}

}  // namespace
