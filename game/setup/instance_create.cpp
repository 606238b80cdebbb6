// instance_create(x, y, obj): every instance the game makes lands at its object's drawing depth,
// taken from one fixed table; objects outside the table get depth 0.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(instance_create);
KV_FUNCTION(instance_create_depth);

namespace {

struct ObjectDepth {
  double object;
  double depth;
};

// In the table's own order; the first entry equal to the object index gives its depth.
constexpr ObjectDepth kObjectDepths[] = {
    {93, 10},        {77, 5},         {81, -20},        {82, -10},        {85, -5},   {88, -1},
    {44, -2},        {24, -20},       {10, -2},         {96, -100000},    {26, -100001}, {61, 120},
    {73, 120},       {48, 170},       {70, 170},        {9, 50},          {68, 60},   {8, 60},
    {2, 90},         {55, 50},        {37, 110},        {25, 39},         {27, 250},  {54, 30},
    {51, 40},        {21, -12},       {50, -13},        {1, 2},           {79, 3},    {91, -10000000},
    {75, 1},         {38, -10000000}, {22, 1},          {31, -10000001},  {95, -101}, {67, -10000005},
    {35, -1},
};
static_assert(sizeof kObjectDepths / sizeof kObjectDepths[0] == 37);

}  // namespace

KV_SCRIPT(instance_create) {
  ksl::Value depth = 0;
  const ksl::Value object = args[2];
  for (const ObjectDepth& entry : kObjectDepths) {
    if (object == ksl::Value(entry.object)) {
      depth = entry.depth;
      break;
    }
  }
  return ksl.Call(f_instance_create_depth, args[0], args[1], depth, object);
}

KV_GLOBAL_SCRIPT(instance_create) {
  ksl.self[v_instance_create] = ksl.Method(ksl_Script_instance_create, ksl.self.Object());
  return ksl::Value();
}
