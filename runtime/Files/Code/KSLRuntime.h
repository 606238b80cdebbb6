// What compiled game code reaches in the runtime's areas beside the built-in calls: the random
// generator's state, script buffers' bytes in place, the shader table, extension functions by
// name and the in-place stores of an array argument. Declared here so that game code includes
// the KSL headers alone; each is defined by the area that owns the thing
// (runtime/Files/<area>/KSL<thing>.cpp) as a direct call, no registry lookup.
#pragma once
#include <cstdint>

class IBuffer;
class KVObjectBase;
struct RValue;

namespace ksl {

// --- The random generator -------------------------------------------------------------------------

// The generator's whole state (its words, index and seed), kept aside so that a stream of draws
// of its own leaves the main stream where it was.
struct RandomState {
  uint32_t words[18];
};
void SaveRandomState(RandomState* out);
void RestoreRandomState(const RandomState& in);

// --- Script buffers -------------------------------------------------------------------------------

// A script buffer reached in place, by its index. A handle for one step of work: a write that
// grows the buffer moves its bytes, so Data() is asked again after one.
class Buffer {
 public:
  Buffer() = default;
  // The buffer with that index; false when the index names no live buffer.
  explicit Buffer(int32_t index);
  explicit operator bool() const { return buffer_ != nullptr; }

  uint8_t* Data() const;
  int32_t Size() const;
  int32_t Position() const;
  // base 0 start, 1 relative, 2 back from the end; answers the new position.
  int32_t Seek(int32_t base, int32_t offset) const;
  // A string value at the position, as buffer_write of a string writes it.
  int WriteString(const char* text) const;

 private:
  IBuffer* buffer_ = nullptr;
};

// Raw bytes at the position of buffer `index`, growing it as buffer_write's u8 bytes do; a missing
// buffer reports "Illegal Buffer Index %d" and answers -1.
int BufferWriteBytes(int32_t index, const void* bytes, int32_t count);

// --- Shaders and extensions -----------------------------------------------------------------------

// How many shaders the data file's table holds.
int32_t ShaderCount();

// The number n of the first extension function of that name over the packages in order (its
// function id is FUNCTION_ID_EXTENSION_BASE + n); -1 when no package declares it.
int32_t ExtensionFunctionNumber(const char* name);

// --- Arrays passed by reference -------------------------------------------------------------------

// array[@ index] = value and array[@ i][@ j] = value on an array argument: the caller's own array
// is written (a pointer-kind value is followed once), with array_set's and array_set_2d's messages.
void ArraySetInPlace(RValue* array, int32_t index, const RValue* value);
void ArraySetInPlace2D(RValue* array, int32_t i, int32_t j, const RValue* value);

// --- Instances under a point ----------------------------------------------------------------------

// distance_to_point(x, y) == 0 run with the object as self, the script's == (within the compare
// epsilon): the gap from the instance's box, refreshed when stale, measured in place.
bool BoxHoldsPoint(KVObjectBase* object, float x, float y);
// The same by the built-in itself (coordinates of any kind, read as it reads them).
bool DistanceToPointIsZero(KVObjectBase* self, KVObjectBase* other, const RValue* x, const RValue* y);
// The instances of an object and its descendants for which BoxHoldsPoint holds, in the order a
// with over the object visits them (its boxes tested in that order too), into `into`; their
// count. -1 where the with would gather otherwise (queued object changes or activations, a target
// that is no object) or more than `room` hold the point: the caller then runs the with itself.
int32_t InstancesAtPoint(int32_t object, float x, float y, KVObjectBase** into, int32_t room);

}  // namespace ksl
