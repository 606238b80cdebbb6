/*
 * Compares two game-state images and reports where they part, as text and on the debug console.
 * Report finds the first differing byte, reads both images into detached instances and pairs these
 * by position. DiffInstance then compares the built-in fields and hands the members to
 * DiffMembers, from where DiffValue, DiffArray and DiffObject call each other down the value
 * graph. The label grows on the way down, and m_Visited, shared by the whole report, stops the
 * walk on cycles. Differences are printed as they are met, so one run can list many.
 */
#include "runtime/multiplayer/RollbackStateDiff.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Platform/Console.h"
#include "runtime/multiplayer/RollbackDeserializer.h"

namespace {

// A non-zero identity of a present thing, 0 for a missing one (the report prints 32 bits).
uint32_t Identity(const void* p) {
  if (p == nullptr) return 0;
  // The low 32 bits of a valid address can be zero, as in 0x100000000; the result is then 1, so
  // that the thing still shows as present.
  const uint32_t bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
  return bits != 0 ? bits : 1;
}

// Extends the path by one member, using the slot number where no name is known: "varMap" with an
// unnamed slot 12 gives "varMap.12".
std::string SlotLabel(const std::string& label, KVObjectBase* object, int32_t slot) {
  const char* name = Variable_GetName(object, slot);
  return label + "." + (name != nullptr ? name : std::to_string(slot));
}

// An image read into detached instances; they are deleted with the reader.
struct ImageSide {
  // Owns the instances through raw pointers, so an ImageSide must not be copied: both copies would
  // delete the same instances.
  IBuffer buffer;
  std::vector<CInstance*> instances;
  uint64_t frame = 0;
  bool read = false;

  // Copies the bytes into a buffer of its own with alignment 1, then rewinds, because writing
  // leaves the position at the end.
  ImageSide(const uint8_t* bytes, int32_t length) : buffer(length, buffer_fixed, 1) {
    buffer.WriteBytes(bytes, length, 1);
    buffer.Seek(0, 0);
    int32_t room = 0;
    // An image opens with an 8 byte frame and a 4 byte room, so the instance section begins at
    // byte 12. The room is read just to step over it. If either read comes up short, `read` stays
    // false and the instance list stays empty.
    if (buffer.ReadBytes(&frame, 8, 1) == 8 && buffer.ReadBytes(&room, 4, 1) == 4) {
      read = Rollback_ReadDetachedInstances(&buffer, &instances);
    }
  }
  ~ImageSide() {
    // Covers a failed read as well: whatever instances the reader had put in the list by then are
    // deleted here.
    for (CInstance* instance : instances) delete instance;
  }
};

}  // namespace

// Adds the line to m_Text whether or not a console exists. A line longer than 1023 characters
// loses its tail, including the newline, so very deep labels can run into the next line.
void RollbackStateDiff::Print(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  m_Text += line;
  if (g_DebugConsole != nullptr) g_DebugConsole->Output("%s", line);
}

// A NaN on either side is reported, even when both sides hold one. Zero and negative zero compare
// equal, so they give no line although their bytes differ.
void RollbackStateDiff::DiffFloat(int32_t position, const char* name, const std::string& label, float a, float b) {
  if (a != b || std::isnan(a) || std::isnan(b)) {
    Print("Instance %d (%s) diff in %s: %f %f\n", position, name, label.c_str(), a, b);
  }
}

void RollbackStateDiff::DiffInt(int32_t position, const char* name, const std::string& label, int32_t a, int32_t b) {
  if (a != b) Print("Instance %d (%s) diff in %s: %d %d\n", position, name, label.c_str(), a, b);
}

void RollbackStateDiff::DiffUInt(int32_t position, const char* name, const std::string& label, uint32_t a, uint32_t b) {
  if (a != b) Print("Instance %d (%s) diff in %s: %u %u\n", position, name, label.c_str(), a, b);
}

// The comparison uses the full 64 bits; the casts just match the %lu in the format.
void RollbackStateDiff::DiffRaw64(int32_t position, const char* name, const std::string& label, uint64_t a,
                                  uint64_t b) {
  if (a != b) {
    Print("Instance %d (%s) diff in %s: %lu %lu\n", position, name, label.c_str(), static_cast<unsigned long>(a),
          static_cast<unsigned long>(b));
  }
}

// Nulls are replaced first because strcmp and %s need real strings; two null texts thus compare
// equal.
void RollbackStateDiff::DiffString(int32_t position, const char* name, const std::string& label, const char* a,
                                   const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  if (std::strcmp(a, b) != 0) Print("Instance %d (%s) diff in %s: %s %s\n", position, name, label.c_str(), a, b);
}

// Compares one pair of values and descends into arrays and structs. A difference in kind is
// printed but does not end the comparison: a number 5 against a string also prints 5 against 0,
// while a number 0 against a string gives just the kind line.
void RollbackStateDiff::DiffValue(int32_t position, const char* name, const std::string& label, const RValue* a,
                                  const RValue* b) {
  const bool sameKind = a->kind == b->kind;
  if (!sameKind) {
    Print("Instance %d (%s) diff in kind of rvalues of %s: %d %d\n", position, name, label.c_str(),
          static_cast<int32_t>(a->kind), static_cast<int32_t>(b->kind));
  }
  // The set holds the addresses of values, not of the objects they point to. For a struct whose
  // member `me` refers to the struct itself, the first visit enters the cell of `me`, and the
  // second finds it there and returns.
  const bool seenA = !m_Visited.insert(a).second;
  const bool seenB = !m_Visited.insert(b).second;
  if (seenA && seenB) return;
  // One side came back to a known value while the other reached a new one, so the two graphs have
  // different shapes and going deeper would pair unrelated values.
  if (seenA != seenB) {
    Print("Instance %d (%s) diff in graph structure: orig instance seen: %u rollback instance seens: %u\n", position,
          name, seenA ? 1u : 0u, seenB ? 1u : 0u);
    return;
  }
  const uint32_t kind = RValue_Kind(a);
  // A second value of another kind is never read as the first one's kind.
  const bool bSame = RValue_Kind(b) == kind;
  switch (kind) {
    case KIND_NUMBER:
      // Numbers are compared at float precision: 16777216 and 16777217 both become 16777216 and
      // give no line.
      DiffFloat(position, name, label, static_cast<float>(a->real), bSame ? static_cast<float>(b->real) : 0.0f);
      return;
    case KIND_BOOL:
      DiffInt(position, name, label, static_cast<int32_t>(a->real), bSame ? static_cast<int32_t>(b->real) : 0);
      return;
    case KIND_INT32:
      DiffInt(position, name, label, a->i32, bSame ? b->i32 : 0);
      return;
    case KIND_STRING:
      DiffString(position, name, label, a->str != nullptr ? a->str->text : nullptr,
                 bSame && b->str != nullptr ? b->str->text : nullptr);
      return;
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF:
      DiffRaw64(position, name, label, static_cast<uint64_t>(a->i64), bSame ? static_cast<uint64_t>(b->i64) : 0);
      return;
    case KIND_ARRAY:
      // Containers are entered just when both sides are arrays, since b->arr has no meaning for
      // another kind. The kind line above has then already told the difference.
      if (bSame) DiffArray(position, name, label, a, b);
      return;
    case KIND_STRUCT:
      if (bSame) DiffObject(position, name, label, a, b);
      return;
    case KIND_UNDEFINED:
    case KIND_NULL:
      return;
    default:
      Error_Report("Type unknown\n");
      return;
  }
}

// Two null arrays are equal. With one null, the line shows an identity for the present side and 0
// for the other.
void RollbackStateDiff::DiffArray(int32_t position, const char* name, const std::string& label, const RValue* a,
                                  const RValue* b) {
  RefDynamicArrayOfRValue* first = a->arr;
  RefDynamicArrayOfRValue* second = b->arr;
  if (first == nullptr && second == nullptr) return;
  if (first == nullptr || second == nullptr) {
    Print("Instance %d (%s) diff in %s arrays: %d %d\n", position, name, label.c_str(),
          static_cast<int32_t>(Identity(first)), static_cast<int32_t>(Identity(second)));
    return;
  }
  // Elements are paired by index, so arrays of different lengths are reported by length alone and
  // not walked.
  if (first->Length() != second->Length()) {
    Print("Instance %d (%s) diff in %s array lengths: %d %d\n", position, name, label.c_str(), first->Length(),
          second->Length());
    return;
  }
  for (int32_t i = 0; i < first->Length(); ++i) {
    // The index joins the label, so a nested difference reads like "varMap.items[2].varMap.hp".
    DiffValue(position, name, label + "[" + std::to_string(i) + "]", first->ElementAt(i), second->ElementAt(i));
  }
}

// The null checks and the kind check come first, because the switch casts both objects to the type
// that the first one's kind names.
void RollbackStateDiff::DiffObject(int32_t position, const char* name, const std::string& label, const RValue* a,
                                   const RValue* b) {
  KVObjectBase* first = a->obj;
  KVObjectBase* second = b->obj;
  if (first == nullptr && second == nullptr) return;
  if (first == nullptr || second == nullptr) {
    Print("Instance %d (%s) diff in %s ojbs: %d %d\n", position, name, label.c_str(),
          static_cast<int32_t>(Identity(first)), static_cast<int32_t>(Identity(second)));
    return;
  }
  if (first->objectKind != second->objectKind) {
    Print("Instance %d (%s) diff in %s kind: %u %u\n", position, name, label.c_str(),
          static_cast<uint32_t>(first->objectKind), static_cast<uint32_t>(second->objectKind));
    return;
  }
  // Compares what a kind stores outside its members; the members themselves are compared below for
  // all kinds.
  switch (first->objectKind) {
    case OBJECT_KIND_METHOD:
      DiffValue(position, name, label, &static_cast<CScriptRef*>(first)->boundSelf,
                &static_cast<CScriptRef*>(second)->boundSelf);
      break;
    case OBJECT_KIND_ANIM_CURVE:
      DiffAnimCurve(position, name, label, static_cast<CAnimCurve*>(first), static_cast<CAnimCurve*>(second));
      break;
    case OBJECT_KIND_ANIM_CURVE_CHANNEL:
      DiffCurveChannel(position, name, label, static_cast<CAnimCurveChannel*>(first),
                       static_cast<CAnimCurveChannel*>(second));
      break;
    case OBJECT_KIND_CURVE_POINT:
      DiffCurvePoint(position, name, label, static_cast<CCurvePoint*>(first), static_cast<CCurvePoint*>(second));
      break;
    default:
      break;
  }
  // The maps are walked when both exist. If just one was created, its presence is printed and its
  // members are not listed; if neither was, there is nothing to say.
  const bool hasA = first->members.IsCreated();
  const bool hasB = second->members.IsCreated();
  if (hasA && hasB) {
    DiffMembers(position, name, label + ".varMap", first, second);
  } else if (hasA != hasB) {
    Print("Instance %d (%s) diff in %s obj varmaps: 0x%x 0x%x\n", position, name, label.c_str(),
          hasA ? Identity(&first->members) : 0u, hasB ? Identity(&second->members) : 0u);
  }
}

// Pairs the cells by their place in the ForEach order rather than by key. If a yields keys 3, 5, 9
// and b yields 3, 9, then 3 is compared, 5 against 9 prints as differing ids, and the closing line
// names index 2 with an identity for a and 0 for b. One extra member therefore shifts the pairs
// after it.
void RollbackStateDiff::DiffMembers(int32_t position, const char* name, const std::string& label,
                                    const KVObjectBase* a, const KVObjectBase* b) {
  std::vector<const MemberMap::Cell*> first, second;
  a->members.ForEach([&](const MemberMap::Cell* cell) { first.push_back(cell); });
  b->members.ForEach([&](const MemberMap::Cell* cell) { second.push_back(cell); });
  const size_t common = first.size() < second.size() ? first.size() : second.size();
  for (size_t i = 0; i < common; ++i) {
    // The label is built from the first side's key, also when the second side has another. The
    // const_cast is there because the name lookup takes a non-const object.
    const std::string member = SlotLabel(label, const_cast<KVObjectBase*>(a), first[i]->key);
    if (first[i]->key == second[i]->key) {
      DiffValue(position, name, member, first[i]->value, second[i]->value);
    } else {
      Print("Instance %d (%s) diff in variable ids %s: %d %d\n", position, name, member.c_str(), first[i]->key,
            second[i]->key);
    }
  }
  // `common` is the first index that just one side has, so the shorter side has no cell there and
  // prints 0.
  if (first.size() != second.size()) {
    Print("Diff in number of hashmap elements [%d]: orig iter state: %u rollback iter state: %u\n",
          static_cast<int32_t>(common), common < first.size() ? Identity(first[common]) : 0u,
          common < second.size() ? Identity(second[common]) : 0u);
  }
}

// The name, the count and the data file flag are reported under the curve's own label, so the
// printed values have to tell which one differs.
void RollbackStateDiff::DiffAnimCurve(int32_t position, const char* name, const std::string& label,
                                      const CAnimCurve* a, const CAnimCurve* b) {
  DiffString(position, name, label, a->name, b->name);
  DiffInt(position, name, label, a->channelCount, b->channelCount);
  DiffInt(position, name, label, a->fromDataFile ? 1 : 0, b->fromDataFile ? 1 : 0);
  // The loop indexes both channel arrays with the first side's count, so it must not run when the
  // counts differ.
  if (a->channelCount != b->channelCount) return;
  for (int32_t i = 0; i < a->channelCount; ++i) {
    DiffCurveChannel(position, name, label + ".channels[" + std::to_string(i) + "]", a->channels[i], b->channels[i]);
  }
}

// Used for a channel inside a curve, with ".channels[i]" in its label, and for one held directly
// by a value. Points are walked just when both sides have the same number.
void RollbackStateDiff::DiffCurveChannel(int32_t position, const char* name, const std::string& label,
                                         const CAnimCurveChannel* a, const CAnimCurveChannel* b) {
  DiffString(position, name, label, a->name, b->name);
  DiffInt(position, name, label, a->type, b->type);
  DiffInt(position, name, label, a->iterations, b->iterations);
  DiffInt(position, name, label, a->pointCount, b->pointCount);
  if (a->pointCount != b->pointCount) return;
  for (int32_t i = 0; i < a->pointCount; ++i) {
    DiffCurvePoint(position, name, label + ".points[" + std::to_string(i) + "]", a->points[i], b->points[i]);
  }
}

// The six floats share one label, so a point that differs in two of them prints two lines with the
// same path.
void RollbackStateDiff::DiffCurvePoint(int32_t position, const char* name, const std::string& label,
                                       const CCurvePoint* a, const CCurvePoint* b) {
  DiffFloat(position, name, label, a->posx, b->posx);
  DiffFloat(position, name, label, a->value, b->value);
  DiffFloat(position, name, label, a->inDx, b->inDx);
  DiffFloat(position, name, label, a->inDy, b->inDy);
  DiffFloat(position, name, label, a->outDx, b->outDx);
  DiffFloat(position, name, label, a->outDy, b->outDy);
}

namespace {

// Takes references, so the caller must first make sure that both instances have a path state. The
// labels are the report's own names and differ in places from the field names, as with
// path_endaction under "i_pathend".
void DiffPaths(RollbackStateDiff& diff, int32_t i, const char* name, const InstancePathState& a,
               const InstancePathState& b) {
  diff.DiffInt(i, name, "pPath->i_pathindex", a.path_index, b.path_index);
  diff.DiffFloat(i, name, "pPath->i_pathposition", a.path_position, b.path_position);
  diff.DiffFloat(i, name, "pPath->i_pathpositionprevious", a.path_positionprevious, b.path_positionprevious);
  diff.DiffFloat(i, name, "pPath->i_pathspeed", a.path_speed, b.path_speed);
  diff.DiffFloat(i, name, "pPath->i_pathscale", a.path_scale, b.path_scale);
  diff.DiffFloat(i, name, "pPath->i_pathorientation", a.path_orientation, b.path_orientation);
  diff.DiffInt(i, name, "pPath->i_pathend", a.path_endaction, b.path_endaction);
  diff.DiffFloat(i, name, "pPath->i_pathxstart", a.pathXStart, b.pathXStart);
  diff.DiffFloat(i, name, "pPath->i_pathystart", a.pathYStart, b.pathYStart);
  diff.DiffInt(i, name, "pPath->i_timelineindex", a.timeline_index, b.timeline_index);
  diff.DiffFloat(i, name, "pPath->i_timelineprevposition", a.timelinePreviousPosition, b.timelinePreviousPosition);
  diff.DiffFloat(i, name, "pPath->i_timelineposition", a.timeline_position, b.timeline_position);
  diff.DiffFloat(i, name, "pPath->i_timelinespeed", a.timeline_speed, b.timeline_speed);
}

// Pairs a report label with a pointer to a float member, so that one loop can read the same field
// from both instances.
struct FloatField {
  const char* label;
  float CInstance::*field;
};

// Follows the order in which the serializer writes its first group of floats, so the report lists
// these fields as they lie in the record.
constexpr FloatField kImageFields[] = {
    {"i_sequencePos", &CInstance::sequenceHead},   {"i_lastSequencePos", &CInstance::sequenceValue2},
    {"i_sequenceDir", &CInstance::animationSpeedFactor}, {"i_imageindex", &CInstance::image_index},
    {"i_imagespeed", &CInstance::image_speed},     {"i_imagescalex", &CInstance::image_xscale},
    {"i_imagescaley", &CInstance::image_yscale},   {"i_imageangle", &CInstance::image_angle},
    {"i_imagealpha", &CInstance::image_alpha},
};
// The second group, again in the serializer's order. The label can differ from the field:
// sortDepth is reported as "i_currentdepth".
constexpr FloatField kPlaceFields[] = {
    {"i_depth", &CInstance::depth},         {"i_currentdepth", &CInstance::sortDepth},
    {"i_x", &CInstance::x},                 {"i_y", &CInstance::y},
    {"i_xstart", &CInstance::xstart},       {"i_ystart", &CInstance::ystart},
    {"i_xprevious", &CInstance::xprevious}, {"i_yprevious", &CInstance::yprevious},
    {"i_direction", &CInstance::direction}, {"i_speed", &CInstance::speed},
    {"i_friction", &CInstance::friction},   {"i_gravitydir", &CInstance::gravity_direction},
    {"i_gravity", &CInstance::gravity},     {"i_hspeed", &CInstance::hspeed},
    {"i_vspeed", &CInstance::vspeed},       {"i_bbox.left", &CInstance::bboxLeft},
    {"i_bbox.right", &CInstance::bboxRight}, {"i_bbox.top", &CInstance::bboxTop},
    {"i_bbox.bottom", &CInstance::bboxBottom},
};

// Compares one pair of instances in record order, from the flags to the members. The name in the
// lines comes from the first side's object, also when the second side has another object_index.
void DiffInstance(RollbackStateDiff& diff, int32_t i, const CInstance* a, const CInstance* b) {
  const char* name = Object_GetName(a->object_index);
  diff.DiffUInt(i, name, "m_Instflags", a->instanceFlags, b->instanceFlags);
  diff.DiffInt(i, name, "i_objectindex", a->object_index, b->object_index);
  diff.DiffInt(i, name, "i_spriteindex", a->sprite_index, b->sprite_index);
  for (const FloatField& f : kImageFields) diff.DiffFloat(i, name, f.label, a->*f.field, b->*f.field);
  diff.DiffUInt(i, name, "i_imageblend", a->image_blend, b->image_blend);
  diff.DiffInt(i, name, "i_maskindex", a->mask_index, b->mask_index);
  for (const FloatField& f : kPlaceFields) diff.DiffFloat(i, name, f.label, a->*f.field, b->*f.field);
  // The persistent bit is part of instanceFlags too, so a difference in it gives two lines, one
  // for the whole flag word and this one.
  diff.DiffInt(i, name, "persistent", (a->instanceFlags & INSTANCE_PERSISTENT) != 0 ? 1 : 0,
               (b->instanceFlags & INSTANCE_PERSISTENT) != 0 ? 1 : 0);
  // The alarms share the label "timer[]"; the index is not printed.
  for (int32_t n = 0; n < INSTANCE_ALARM_COUNT; ++n) diff.DiffInt(i, name, "timer[]", a->alarm[n], b->alarm[n]);
  // The fields are compared when both sides have a path state. The second branch covers just one
  // side having it, and two missing states print nothing.
  if (a->pathState != nullptr && b->pathState != nullptr) {
    DiffPaths(diff, i, name, *a->pathState, *b->pathState);
  } else if ((a->pathState != nullptr) != (b->pathState != nullptr)) {
    diff.Print("Diff in paths %d: orig path exists: %d rollback path exists: %d\n", i, a->pathState != nullptr ? 1 : 0,
               b->pathState != nullptr ? 1 : 0);
  }
  diff.DiffInt(i, name, "m_nMouseOver", a->stateWord, b->stateWord);
  diff.DiffFloat(i, name, "i_lastImageNumber", a->cachedFrameCount, b->cachedFrameCount);
  const bool hasA = a->members.IsCreated();
  const bool hasB = b->members.IsCreated();
  if (hasA && hasB) {
    // "varMap" is the root of the label for script variables, so anything below it in the report
    // belongs to the instance's members.
    diff.DiffMembers(i, name, "varMap", a, b);
  } else if (hasA != hasB) {
    diff.Print("Diff in varMaps [%d]: orig varMap exists: %u rollback varMap exists: %u\n", i,
               hasA ? Identity(&a->members) : 0u, hasB ? Identity(&b->members) : 0u);
  }
}

}  // namespace

// Runs one full comparison and returns the collected text. The header, the byte position and the
// closing line are printed even for equal images.
std::string RollbackStateDiff::Report(const uint8_t* first, int32_t firstLength, const uint8_t* second,
                                      int32_t secondLength) {
  // Both must start empty. The detached instances of an earlier report are deleted, and new values
  // at reused addresses would otherwise count as already visited.
  m_Text.clear();
  m_Visited.clear();
  Print("============= Diff =============\n");
  const int32_t shorter = firstLength < secondLength ? firstLength : secondLength;
  // Counts the equal leading bytes. If one image is a prefix of the other, the result is the
  // shorter length: 100 and 120 bytes with the same first 100 give 100. Two equal images give
  // their full length.
  int32_t same = 0;
  while (same < shorter && first[same] == second[same]) ++same;
  Print("Diff at byte position %d\n", same);
  {
    // The inner block limits the life of the detached instances, which are deleted at its end. The
    // printed text was copied into m_Text by then, so nothing in the report points into them.
    ImageSide base(first, firstLength);
    ImageSide rollback(second, secondLength);
    if (base.frame != rollback.frame) {
      Print("Diff in current frame: base: %llu rollback: %llu\n", static_cast<unsigned long long>(base.frame),
            static_cast<unsigned long long>(rollback.frame));
    }
    if (firstLength != secondLength) Print("Diff in state len: base: %d rollback: %d\n", firstLength, secondLength);
    // A failed read is reported but does not stop the run; the counts below are then taken from
    // whatever was read.
    if (!base.read) Print("Couldn't deserialize orig instances\n");
    if (!rollback.read) Print("Couldn't deserialize rollback instances\n");
    const int32_t countA = static_cast<int32_t>(base.instances.size());
    const int32_t countB = static_cast<int32_t>(rollback.instances.size());
    // Instances are paired by position, not by id. With unequal counts one extra instance would
    // shift the pairs after it, so the number is reported and no pair is compared.
    if (countA != countB) {
      Print("Diff in number of instances: %d != %d\n", countA, countB);
    } else {
      for (int32_t i = 0; i < countA; ++i) {
        DiffInstance(*this, i, base.instances[static_cast<size_t>(i)], rollback.instances[static_cast<size_t>(i)]);
      }
    }
  }
  Print("=========== End Diff ===========\n");
  return m_Text;
}
