// Instance variables of the sprite and image, the collision mask, the path and the timeline. The
// path state is made by the first write of a path or timeline variable; until then the getters
// answer the "no path" values (path_index -1, timeline values -1, the rest 0).
#include <cmath>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Variable/VariableHandlers.h"
#include "runtime/Files/Variable/VariableRules.h"

namespace {

// Changes just the given bits; the other flags in instanceFlags keep their state.
void SetFlag(CInstance* self, uint32_t flag, bool on) {
  if (on) self->instanceFlags |= flag;
  else self->instanceFlags &= ~flag;
}

// A sprite dimension scaled by the instance's scale on that axis (negative when mirrored); 0
// without a loaded sprite.
template <typename Dimension>
bool AnswerScaled(CInstance* self, RValue* out, Dimension dimension, bool horizontal) {
  // The index is tested before the sprite is fetched, and the fetched pointer is tested again, so
  // either failure ends in the answer 0.
  const CSprite* sprite = Sprite_Exists(self->sprite_index) ? Sprite_Get(self->sprite_index) : nullptr;
  if (sprite == nullptr) return Variable_Answer(out, 0);
  const float scale = horizontal ? self->image_xscale : self->image_yscale;
  // The dimension becomes a float before the multiplication. A width of 32 with image_xscale -2
  // gives -64, and with 0.5 it gives 16.
  return Variable_Answer(out, static_cast<float>(dimension(*sprite)) * scale);
}

// A path-state field, or its "no path" value.
#define KV_PATH_READ(name, field, none)                                     \
  bool VarGet_##name(CInstance* self, int32_t, RValue* out) {               \
    return Variable_Answer(out, self->pathState ? self->pathState->field : (none)); \
  }

}  // namespace

// --- Sprite and image ---------------------------------------------------------------------------

bool VarGet_sprite_index(CInstance* self, int32_t, RValue* out) {
  return Variable_Answer(out, self->sprite_index);
}
bool VarSet_sprite_index(CInstance* self, int32_t, const RValue* value) {
  // Goes through the instance's method and not straight to the field, unlike the image_index and
  // image_speed writes below.
  self->SetSpriteIndex(RValue_ToInt32(value));
  return true;
}

bool VarGet_image_index(CInstance* self, int32_t, RValue* out) {
  // Reads go through GetImageIndex while writes store the raw field, so the getter, not the field,
  // decides what scripts see.
  return Variable_Answer(out, self->GetImageIndex());
}
bool VarSet_image_index(CInstance* self, int32_t, const RValue* value) {
  self->image_index = Variable_FloatValue(value);
  return true;
}

// The frame shown while the animation stands still, -1 while it runs (NaN speed counts as running).
bool VarGet_image_single(CInstance* self, int32_t, RValue* out) {
  // Written as a negated equality so that NaN, which equals nothing, falls on the running side;
  // "image_speed != 0" reads the same, but a test such as "> 0 or < 0" would treat NaN as standing
  // still.
  if (!(self->image_speed == 0.0f)) return Variable_Answer(out, -1);
  return Variable_Answer(out, self->GetImageIndex());
}
// One write controls both frame and speed. Writing 3 sets image_index to 3 and image_speed to 0,
// so the getter then answers the frame. Writing -1 sets image_speed to 1 and leaves image_index
// alone, so the getter answers -1. An earlier speed is not remembered: 0.25 comes back as 1.
bool VarSet_image_single(CInstance* self, int32_t, const RValue* value) {
  const double number = Variable_Number(value);
  if (number < 0) {
    self->image_speed = 1.0f;
  } else {
    self->image_index = static_cast<float>(number);
    self->image_speed = 0.0f;
  }
  return true;
}

bool VarGet_image_number(CInstance* self, int32_t, RValue* out) {
  // Asked of the instance on each read, with nothing cached here.
  return Variable_Answer(out, self->GetImageNumber());
}

bool VarGet_image_speed(CInstance* self, int32_t, RValue* out) {
  return Variable_Answer(out, self->image_speed);
}
bool VarSet_image_speed(CInstance* self, int32_t, const RValue* value) {
  self->image_speed = Variable_FloatValue(value);
  return true;
}

bool VarGet_image_xscale(CInstance* self, int32_t, RValue* out) {
  return Variable_Answer(out, self->image_xscale);
}
bool VarSet_image_xscale(CInstance* self, int32_t, const RValue* value) {
  // Scale and angle are changed through the instance's setters, so keep new writes on that route
  // instead of assigning the fields.
  self->SetImageXScale(Variable_FloatValue(value));
  return true;
}
bool VarGet_image_yscale(CInstance* self, int32_t, RValue* out) {
  return Variable_Answer(out, self->image_yscale);
}
bool VarSet_image_yscale(CInstance* self, int32_t, const RValue* value) {
  self->SetImageYScale(Variable_FloatValue(value));
  return true;
}
bool VarGet_image_angle(CInstance* self, int32_t, RValue* out) {
  return Variable_Answer(out, self->image_angle);
}
bool VarSet_image_angle(CInstance* self, int32_t, const RValue* value) {
  self->SetImageAngle(Variable_FloatValue(value));
  return true;
}
bool VarGet_image_alpha(CInstance* self, int32_t, RValue* out) {
  return Variable_Answer(out, self->image_alpha);
}
bool VarSet_image_alpha(CInstance* self, int32_t, const RValue* value) {
  self->image_alpha = Variable_FloatValue(value);
  // Has to follow the store, so that the update works with the new alpha. The blend setter below
  // keeps the same order.
  self->UpdateSimpleDrawFlag();
  return true;
}
bool VarGet_image_blend(CInstance* self, int32_t, RValue* out) {
  return Variable_Answer(out, self->image_blend);
}
bool VarSet_image_blend(CInstance* self, int32_t, const RValue* value) {
  // Opened before the value is read and alive until the setter returns, so the argument reader
  // runs inside a call named image_blend with one argument.
  BuiltinCallScope call("image_blend", 1);
  // The reader takes an argument list and a position; the single value serves as a list of one,
  // read at position 0. The cast is there because the reader's parameter is not const.
  self->image_blend = KVGU32(const_cast<RValue*>(value), 0);
  self->UpdateSimpleDrawFlag();
  return true;
}

bool VarGet_sprite_width(CInstance* self, int32_t, RValue* out) {
  // The last argument picks the axis: true scales by image_xscale, false by image_yscale. It has
  // to match the dimension that the lambda returns.
  return AnswerScaled(self, out, [](const CSprite& s) { return s.width; }, true);
}
bool VarGet_sprite_height(CInstance* self, int32_t, RValue* out) {
  return AnswerScaled(self, out, [](const CSprite& s) { return s.height; }, false);
}
bool VarGet_sprite_xoffset(CInstance* self, int32_t, RValue* out) {
  // The origin is scaled like the size: an originX of 16 at image_xscale 0.5 answers 8, and
  // mirroring makes it negative.
  return AnswerScaled(self, out, [](const CSprite& s) { return s.originX; }, true);
}
bool VarGet_sprite_yoffset(CInstance* self, int32_t, RValue* out) {
  return AnswerScaled(self, out, [](const CSprite& s) { return s.originY; }, false);
}

bool VarGet_mask_index(CInstance* self, int32_t, RValue* out) {
  return Variable_Answer(out, self->mask_index);
}
bool VarSet_mask_index(CInstance* self, int32_t, const RValue* value) {
  // The mask index is rounded, whereas sprite_index is converted with RValue_ToInt32, so the two
  // need not treat a fraction alike.
  self->SetMaskIndex(Variable_RoundFloatValue(value));
  return true;
}

// --- Path -------------------------------------------------------------------------------------------

KV_PATH_READ(path_index, path_index, -1)
KV_PATH_READ(path_position, path_position, 0)
KV_PATH_READ(path_positionprevious, path_positionprevious, 0)
KV_PATH_READ(path_speed, path_speed, 0)
KV_PATH_READ(path_scale, path_scale, 0)
KV_PATH_READ(path_orientation, path_orientation, 0)
KV_PATH_READ(path_endaction, path_endaction, 0)
KV_PATH_READ(timeline_index, timeline_index, -1)
KV_PATH_READ(timeline_position, timeline_position, -1)
KV_PATH_READ(timeline_speed, timeline_speed, -1)

bool VarSet_path_position(CInstance* self, int32_t, const RValue* value) {
  // This and the setters after it call the instance and never touch pathState themselves, because
  // it may still be null at the first write.
  self->SetPathPosition(Variable_FloatValue(value));
  return true;
}
bool VarSet_path_positionprevious(CInstance* self, int32_t, const RValue* value) {
  self->SetPathPositionPrevious(Variable_FloatValue(value));
  return true;
}
bool VarSet_path_speed(CInstance* self, int32_t, const RValue* value) {
  self->SetPathSpeed(Variable_FloatValue(value));
  return true;
}
bool VarSet_path_scale(CInstance* self, int32_t, const RValue* value) {
  self->SetPathScale(Variable_FloatValue(value));
  return true;
}
bool VarSet_path_orientation(CInstance* self, int32_t, const RValue* value) {
  self->SetPathOrientation(Variable_FloatValue(value));
  return true;
}
bool VarSet_path_endaction(CInstance* self, int32_t, const RValue* value) {
  // The end action is rounded to a whole number, unlike the position, speed, scale and
  // orientation, which keep their fractions.
  self->SetPathEndAction(Variable_RoundFloatValue(value));
  return true;
}

// --- Timeline -------------------------------------------------------------------------------------

bool VarSet_timeline_index(CInstance* self, int32_t, const RValue* value) {
  // The index is rounded because it selects a timeline; position and speed below stay fractional.
  self->SetTimelineIndex(Variable_RoundFloatValue(value));
  return true;
}
bool VarSet_timeline_position(CInstance* self, int32_t, const RValue* value) {
  self->SetTimelinePosition(Variable_FloatValue(value));
  return true;
}
bool VarSet_timeline_speed(CInstance* self, int32_t, const RValue* value) {
  self->SetTimelineSpeed(Variable_FloatValue(value));
  return true;
}

bool VarGet_timeline_running(CInstance* self, int32_t, RValue* out) {
  // Running and looping are bits of instanceFlags and not part of the path state, so they can be
  // read on an instance that has none.
  return Variable_AnswerFlag(out, (self->instanceFlags & INSTANCE_TIMELINE_RUNNING) != 0);
}
bool VarSet_timeline_running(CInstance* self, int32_t, const RValue* value) {
  // Sets the flag alone: on an instance without path state, timeline_index still answers -1
  // afterwards.
  SetFlag(self, INSTANCE_TIMELINE_RUNNING, Variable_SwitchValue(value));
  return true;
}
bool VarGet_timeline_loop(CInstance* self, int32_t, RValue* out) {
  return Variable_AnswerFlag(out, (self->instanceFlags & INSTANCE_TIMELINE_LOOP) != 0);
}
bool VarSet_timeline_loop(CInstance* self, int32_t, const RValue* value) {
  SetFlag(self, INSTANCE_TIMELINE_LOOP, Variable_SwitchValue(value));
  return true;
}
