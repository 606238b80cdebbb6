// The script class of evaluation nodes ("SequenceEvalNode", 31 properties): what a playing
// track evaluated to on the last update. Scripts may override values until the node's next
// parameter pass; the transform inputs rebuild the matrix, the matrix and colour writes set the
// parameter bits the drawing reads.
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequencePropertySupport.h"
#include "runtime/Files/TimeLine/SequenceScriptClasses.h"
#include "runtime/Files/TimeLine/TrackEval.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

// Binds the fields of an evaluation node to script names, mostly through accessor templates that
// take the field, and the flag or bit that goes with it, as arguments, so a table row fixes both
// where a value is stored and how it is marked. Origin and image writes are recorded in
// valueFlags, matrix, whole colour and text writes in parameterMask. The transform fields feed the
// matrix but nothing flows back: a matrix written directly leaves posx and the others as they
// were, and the next transform write replaces it. Fields tied to a track type are checked against
// the node's track on each access.
TrackEvalNode* Self(KVObjectBase* self) { return static_cast<TrackEvalNode*>(self); }

// A node without a track matches no type, so its typed fields read as their fallback and its text
// setters do nothing.
bool IsTrackOf(const TrackEvalNode* node, int32_t type) { return node->track != nullptr && node->track->type == type; }

// posx, posy, rotation, scalex, scaley, xorigin (value flag 1), yorigin (value flag 2).
template <float TrackEvalNode::*Field, uint8_t Flag>
RValue* SetTransform(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  TrackEvalNode* n = Self(self);
  n->*Field = float(RValue_AsReal(args[0]));
  // Flag is 0 for the five fields that have no value flag, and the line then changes nothing.
  n->valueFlags |= Flag;
  // Starting from identity makes the result depend on the node's seven fields alone. Without the
  // reset, the new transform could build on the previous matrix or on entries a script had
  // written.
  Matrix_Identity(n->matrix);
  Sequence_ComposeTransform(n->matrix, n->posx, n->posy, n->scalex, n->scaley, n->rotation, n->xorigin, n->yorigin);
  return result;
}

// imageindex (value flag 8) and imagespeed (value flag 4).
template <float TrackEvalNode::*Field, uint8_t Flag>
RValue* SetFlagged(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  Self(self)->*Field = float(RValue_AsReal(args[0]));
  Self(self)->valueFlags |= Flag;
  return result;
}

RValue* GetMatrix(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  const float* m = Self(self)->matrix;
  if (index == PROPERTY_WHOLE_VALUE) {
    // The entries are widened to double because the array helper takes doubles.
    double values[16];
    for (int32_t i = 0; i < 16; ++i) values[i] = m[i];
    SequenceProperty_NumberArray(result, values, 16);
  } else if (uint32_t(index) > 15) {
    Error_Report("trying to access index %d from an array with 16 elements", index);
  } else {
    RValue_FromReal(result, m[index]);
  }
  return result;
}

// The array a whole write of `count` numbers takes: null when it is not one.
RefDynamicArrayOfRValue* ArrayOf(RValue* value, int32_t count) {
  // The length must match exactly, so 15 or 17 entries are refused for a matrix. Checking the
  // storage as well lets the callers go straight to ElementAt.
  RefDynamicArrayOfRValue* array = RValue_Kind(value) == KIND_ARRAY ? value->arr : nullptr;
  return array != nullptr && array->elements != nullptr && array->Length() == count ? array : nullptr;
}

RValue* SetMatrix(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  TrackEvalNode* n = Self(self);
  const int64_t index = SequenceProperty_SetterIndex(args);
  // The whole-value marker is tested on the 64-bit index, before it is narrowed for the range
  // check.
  if (index != PROPERTY_WHOLE_VALUE) {
    const int32_t i = int32_t(index);
    if (uint32_t(i) > 15) {
      Error_Report("Trying to access index %d from an array with 16 elements", i);
      return result;
    }
    n->matrix[i] = float(RValue_AsReal(args[0]));
  } else {
    RefDynamicArrayOfRValue* array = ArrayOf(args[0], 16);
    // The array is checked before the first entry is stored, so a refused array leaves the matrix
    // and the mask untouched.
    if (array == nullptr) {
      Error_Report("Invalid array passed to matrix property");
      return result;
    }
    for (int32_t i = 0; i < 16; ++i) n->matrix[i] = float(RValue_AsReal(array->ElementAt(i)));
  }
  // Writing a single entry marks rotation, position and scale together, the same as writing all
  // sixteen.
  n->parameterMask |= PARAM_ROTATION | PARAM_POSITION | PARAM_SCALE;
  return result;
}

// Colours are stored red, green, blue, alpha; scripts see alpha, red, green, blue.
constexpr int32_t kStored[4] = {3, 0, 1, 2};

// The template argument is a pointer to a four-float member, so one body serves both the multiply
// and the add colour.
template <float (TrackEvalNode::*Block)[4]>
RValue* GetColour(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  const float* c = Self(self)->*Block;
  if (index == PROPERTY_WHOLE_VALUE) {
    // This is the kStored order written out. A stored {0.5, 0.25, 0, 1} reads as [1, 0.5, 0.25,
    // 0], and the two must be changed together.
    const double values[4] = {c[3], c[0], c[1], c[2]};
    SequenceProperty_NumberArray(result, values, 4);
  } else if (uint32_t(index) > 3) {
    Error_Report("trying to access index %d from an array with 4 elements", index);
  } else {
    // Script index 0 gives c[3], the alpha, and index 1 gives c[0], the red.
    RValue_FromReal(result, c[kStored[index]]);
  }
  return result;
}

template <float (TrackEvalNode::*Block)[4], uint32_t Bit>
RValue* SetColour(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  TrackEvalNode* n = Self(self);
  float* c = n->*Block;
  const int64_t index = SequenceProperty_SetterIndex(args);
  if (index != PROPERTY_WHOLE_VALUE) {
    const int32_t i = int32_t(index);
    if (uint32_t(i) > 3) Error_Report("Trying to access index %d from an array with 4 elements", i);
    else c[kStored[i]] = float(RValue_AsReal(args[0]));
    return result;
  }
  // Any array is handled in this branch, so one of the wrong length is reported instead of being
  // converted to a packed number.
  if (RValue_Kind(args[0]) == KIND_ARRAY) {
    RefDynamicArrayOfRValue* array = ArrayOf(args[0], 4);
    if (array == nullptr) {
      Error_Report(Bit == PARAM_BLEND_MULTIPLY ? "Invalid array passed to colorMultiply property"
                                                : "Invalid array passed to colorAdd property");
      return result;
    }
    for (int32_t i = 0; i < 4; ++i) c[kStored[i]] = float(RValue_AsReal(array->ElementAt(i)));
  } else {
    // Each byte is scaled to the range 0 to 1. For example 0x40FF0080 gives alpha 64/255, about
    // 0.251, red 1, green 0 and blue 128/255, about 0.502.
    const uint32_t packed = uint32_t(RValue_ToInt32(args[0]));  // 0xAARRGGBB
    c[3] = float(double((packed >> 24) & 0xFF) / 255.0);
    c[0] = float(double((packed >> 16) & 0xFF) / 255.0);
    c[1] = float(double((packed >> 8) & 0xFF) / 255.0);
    c[2] = float(double(packed & 0xFF) / 255.0);
  }
  n->parameterMask |= Bit;
  return result;
}

// A field that only nodes of one track type carry; the others read `fallback`.
template <auto Field, int32_t Type, int32_t Fallback>
RValue* GetTyped(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) {
    // The node's field is read only when the track type fits. `spriteIndex` on a text track's node
    // thus gives -1 whatever is stored there, and `instanceID` gives -4 outside instance tracks.
    RValue_FromReal(result, IsTrackOf(Self(self), Type) ? double(Self(self)->*Field) : double(Fallback));
  }
  return result;
}

// Text layout values: stored, with their parameter bit, on nodes of text tracks only.
template <float TrackEvalNode::*Field, uint32_t Bit>
RValue* SetText(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  // On other tracks the write is dropped without a message, which matches the getter: it would go
  // on answering -1 there.
  if (!IsTrackOf(Self(self), TRACK_TEXT)) return result;
  Self(self)->*Field = float(RValue_AsReal(args[0]));
  Self(self)->parameterMask |= Bit;
  return result;
}

RValue* GetSequence(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) {
    // Nodes of other track types pass null to the helper, even if their sequence field is set.
    SequenceProperty_ObjectOrMinusOne(result, IsTrackOf(Self(self), TRACK_SEQUENCE) ? Self(self)->sequence : nullptr);
  }
  return result;
}

RValue* GetTrack(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) SequenceProperty_ObjectOrMinusOne(result, Self(self)->track);
  return result;
}

RValue* GetParent(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) SequenceProperty_ObjectOrMinusOne(result, Self(self)->parent);
  return result;
}

RValue* GetActiveTracks(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  // The nodes form a list linked through `next`. The index goes to the helper unchecked, because
  // it serves both the whole list and single entries.
  SequenceProperty_ReadLinked(result, Self(self)->activeTracks, &TrackEvalNode::next, index);
  return result;
}

// These bits live in the same parameterMask as the PARAM_ values, so they must not overlap them.
// frameSizeX and frameSizeY share the first one: writing either marks the pair.
constexpr uint32_t kFrameSizeBit = 1u << 20;
constexpr uint32_t kCharacterSpacingBit = 1u << 21;
constexpr uint32_t kLineSpacingBit = 1u << 22;
constexpr uint32_t kParagraphSpacingBit = 1u << 23;

// Flag defaults to 0, so only the two origin rows have to name one.
template <float TrackEvalNode::*Field, uint8_t Flag = 0>
constexpr NativeAccessorEntry Transform(const char* name) {
  return {name, SequenceProperty_GetNumber<Field>, SetTransform<Field, Flag>};
}

// Getter and setter get the same field from one argument, and both test for a text track, so a row
// cannot read one value and write another.
template <float TrackEvalNode::*Field, uint32_t Bit>
constexpr NativeAccessorEntry Text(const char* name) {
  return {name, GetTyped<Field, TRACK_TEXT, -1>, SetText<Field, Bit>};
}

// The color and colour spellings name the same field and bit, so a write through one is read back
// through the other. Rows with a null second function have no setter.
constexpr NativeAccessorEntry kNodeAccessors[] = {
    Transform<&TrackEvalNode::posx>("posx"),
    Transform<&TrackEvalNode::posy>("posy"),
    Transform<&TrackEvalNode::rotation>("rotation"),
    Transform<&TrackEvalNode::scalex>("scalex"),
    Transform<&TrackEvalNode::scaley>("scaley"),
    Transform<&TrackEvalNode::xorigin, 1>("xorigin"),
    Transform<&TrackEvalNode::yorigin, 2>("yorigin"),
    {"gain", SequenceProperty_GetNumber<&TrackEvalNode::gain>, SequenceProperty_SetNumber<&TrackEvalNode::gain>},
    {"pitch", SequenceProperty_GetNumber<&TrackEvalNode::pitch>, SequenceProperty_SetNumber<&TrackEvalNode::pitch>},
    {"falloff", SequenceProperty_GetNumber<&TrackEvalNode::falloff>,
     SequenceProperty_SetNumber<&TrackEvalNode::falloff>},
    {"imageindex", SequenceProperty_GetNumber<&TrackEvalNode::imageindex>, SetFlagged<&TrackEvalNode::imageindex, 8>},
    {"imagespeed", SequenceProperty_GetNumber<&TrackEvalNode::imagespeed>, SetFlagged<&TrackEvalNode::imagespeed, 4>},
    {"matrix", GetMatrix, SetMatrix},
    {"colormultiply", GetColour<&TrackEvalNode::colourMultiply>,
     SetColour<&TrackEvalNode::colourMultiply, PARAM_BLEND_MULTIPLY>},
    {"colourmultiply", GetColour<&TrackEvalNode::colourMultiply>,
     SetColour<&TrackEvalNode::colourMultiply, PARAM_BLEND_MULTIPLY>},
    {"coloradd", GetColour<&TrackEvalNode::colourAdd>, SetColour<&TrackEvalNode::colourAdd, PARAM_BLEND_ADD>},
    {"colouradd", GetColour<&TrackEvalNode::colourAdd>, SetColour<&TrackEvalNode::colourAdd, PARAM_BLEND_ADD>},
    {"spriteIndex", GetTyped<&TrackEvalNode::spriteIndex, TRACK_GRAPHIC, -1>, nullptr},
    {"emitterIndex", GetTyped<&TrackEvalNode::emitterIndex, TRACK_AUDIO, -1>, nullptr},
    {"soundIndex", GetTyped<&TrackEvalNode::soundIndex, TRACK_AUDIO, -1>, nullptr},
    {"instanceID", GetTyped<&TrackEvalNode::instanceID, TRACK_INSTANCE, -4>, nullptr},
    {"sequenceID", GetTyped<&TrackEvalNode::sequenceID, TRACK_SEQUENCE, -1>, nullptr},
    {"sequence", GetSequence, nullptr},
    Text<&TrackEvalNode::frameSizeX, kFrameSizeBit>("frameSizeX"),
    Text<&TrackEvalNode::frameSizeY, kFrameSizeBit>("frameSizeY"),
    Text<&TrackEvalNode::characterSpacing, kCharacterSpacingBit>("characterSpacing"),
    Text<&TrackEvalNode::lineSpacing, kLineSpacingBit>("lineSpacing"),
    Text<&TrackEvalNode::paragraphSpacing, kParagraphSpacingBit>("paragraphSpacing"),
    {"track", GetTrack, nullptr},
    {"parent", GetParent, nullptr},
    {"activeTracks", GetActiveTracks, nullptr},
};
// The init function below passes 31 as a literal. This check stops the build when a row is added
// or removed, as a reminder to change that number too.
static_assert(sizeof(kNodeAccessors) / sizeof(kNodeAccessors[0]) == 31);

NativeClassHolder g_NodePrototype;

}  // namespace

void SequenceEvalNode_InitProperties(TrackEvalNode* node) {
  node->InitNativeClass(&g_NodePrototype.prototype, "SequenceEvalNode", "SequenceEvalNodePrototype", kNodeAccessors,
                        31);
}
