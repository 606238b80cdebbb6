// The game-state image that the rollback layer keeps per frame: shared encoding constants of the
// writer (RollbackSerializer.h), the reader and the diff report. Fields follow each other with no
// gaps, little-endian, in buffers of alignment 1.
#pragma once
#include <cstdint>

// The tag that precedes the contents of every array and every non-instance object.
enum class ReferenceKind : uint8_t {
  New = 0,       // int32 new reference id, then the contents
  Existing = 1,  // int32 id of an object written earlier in the same image
  Self = 2,      // the instance whose record is being written
  Unnamed = 3,   // contents with no id (only a missing array)
};

// A ref to an instance outside the saved list is written as this kind word alone, so that it
// reads back as undefined.
constexpr uint32_t ROLLBACK_FOREIGN_REF_KIND = 5;
// An object value written as an instance names itself with this id.
constexpr int32_t ROLLBACK_SELF_INSTANCE_ID = -1;
