// The update's dumps: the running bytecode, its call stack, instances, globals and locals.
#include <cstring>
#include <initializer_list>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/Debug/DebugCommands.h"
#include "runtime/Files/Debug/DebugState.h"
#include "runtime/Files/Debug/DebugWire.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/DebugMessages.h"

using namespace dbg;

int32_t g_DebugVariableLimit = 0;

namespace {

constexpr int32_t kMaxFramesPerInvocation = 100;

void WriteSelf(IBuffer* b, KVObjectBase* object) {
  if (object != nullptr && object->objectKind == OBJECT_KIND_INSTANCE) {
    W32(b, uint32_t(static_cast<CInstance*>(object)->id));
    return;
  }
  W32(b, 0xFFFFFFFFu);
  RValue v;
  if (object != nullptr) {
    RValue_FromObject(&v, object);
  } else {
    RValue_InitUnset(&v);
  }
  WriteRValue(b, &v);
}

void WriteArgs(IBuffer* b, int32_t count, const RValue* args) {
  if (count < 0 || args == nullptr) count = 0;
  W32(b, uint32_t(count));
  for (int32_t i = 0; i < count; ++i) WriteRValue(b, &args[i]);
}

// The invocation's saved frames, newest first; stops at the base frame.
uint32_t WriteFrames(IBuffer* b, const VMExec* e) {
  uint32_t n = 0;
  const VMFrame* frame = e->frame;
  const uint8_t* top = e->stack + e->stackSize;
  const int32_t limit = e->depth < kMaxFramesPerInvocation ? e->depth : kMaxFramesPerInvocation;
  for (int32_t i = 0; i < limit && frame != nullptr && frame->buffer != nullptr; ++i) {
    W64(b, reinterpret_cast<uintptr_t>(frame->buffer->codeWords));
    W32(b, uint32_t(frame->pc));
    WriteSelf(b, frame->self);
    WriteSelf(b, frame->other);
    const uint8_t* caller = reinterpret_cast<const uint8_t*>(frame->caller);
    if (caller < e->stack || caller >= top) break;
    WriteArgs(b, frame->argCount, VM_CallerArguments(frame));
    WriteObjectMembers(b, VM_MakeLocalsObject(&const_cast<VMFrame*>(frame)->locals), true);
    ++n;
    frame = frame->caller;
  }
  return n;
}

float SpriteScaled(const CInstance* i, int32_t CSprite::*field, float scale) {
  const CSprite* sprite = Sprite_Get(i->sprite_index);
  return sprite != nullptr ? float(sprite->*field) * scale : 0.0f;
}

uint32_t Flag(const CInstance* i, uint32_t flag) { return (i->instanceFlags & flag) != 0 ? 1 : 0; }

}  // namespace

void WriteInstance(IBuffer* b, CInstance* i) {
  W32(b, uint32_t(i->id));
  W32(b, uint32_t(i->object_index));
  for (float v : {i->x, i->y, i->direction, i->friction, i->gravity, i->gravity_direction, i->hspeed, i->vspeed,
                  i->speed, i->xprevious, i->yprevious}) {
    WF32(b, v);
  }
  W32(b, uint32_t(i->sprite_index));
  WF32(b, i->image_alpha);
  WF32(b, i->image_angle);
  W32(b, i->image_blend);
  WF32(b, i->GetImageIndex());
  W32(b, uint32_t(i->GetImageNumber()));
  WF32(b, i->image_speed);
  WF32(b, i->image_xscale);
  WF32(b, i->image_yscale);
  for (int32_t a = 0; a < INSTANCE_ALARM_COUNT; ++a) W32(b, uint32_t(i->GetAlarm(a)));
  const InstancePathState* p = i->pathState;
  W32(b, p != nullptr ? uint32_t(p->path_index) : 0xFFFFFFFFu);
  WF32(b, p != nullptr ? p->path_position : 0);
  WF32(b, p != nullptr ? p->path_positionprevious : 0);
  W32(b, p != nullptr ? uint32_t(p->path_endaction) : 0);
  WF32(b, p != nullptr ? p->path_scale : 0);
  WF32(b, p != nullptr ? p->path_speed : 0);
  WF32(b, p != nullptr ? p->path_orientation : 0);
  WF32(b, i->xstart);
  WF32(b, i->ystart);
  W32(b, Flag(i, INSTANCE_PERSISTENT));
  WF32(b, float(i->depth));
  W32(b, Flag(i, INSTANCE_VISIBLE));
  WI32(b, i->mask_index);
  W32(b, Flag(i, INSTANCE_SOLID));
  if ((i->instanceFlags & INSTANCE_BBOX_STALE) != 0) i->Compute_BoundingBox(true);
  WF32(b, i->bboxTop);
  WF32(b, i->bboxBottom);
  WF32(b, i->bboxLeft);
  WF32(b, i->bboxRight);
  WF32(b, SpriteScaled(i, &CSprite::width, i->image_xscale));
  WF32(b, SpriteScaled(i, &CSprite::height, i->image_yscale));
  WF32(b, SpriteScaled(i, &CSprite::originX, i->image_xscale));
  WF32(b, SpriteScaled(i, &CSprite::originY, i->image_yscale));
  // The physics fields (57 to 74) are not read here yet: they go as zero bytes.
  for (int32_t f = 57; f <= 74; ++f) W32(b, 0);
  W32(b, p != nullptr ? uint32_t(p->timeline_index) : 0xFFFFFFFFu);
  W32(b, Flag(i, INSTANCE_TIMELINE_RUNNING));
  WF32(b, p != nullptr ? p->timeline_speed : -1.0f);
  WF32(b, p != nullptr ? p->timeline_position : -1.0f);
  W32(b, Flag(i, INSTANCE_TIMELINE_LOOP));
  if (LayoutGeneration2) WF32(b, float(i->layerId));
  RValue sequence;
  if (i->sequenceInstance != nullptr) {
    RValue_FromObject(&sequence, i->sequenceInstance);
  } else {
    RValue_InitUndefined(&sequence);
  }
  WriteRValue(b, &sequence);
  WriteInstanceVariables(b, i, true);
}

namespace {

// The running function's code words, the address the debugger names it by (0 without code).
uintptr_t CodeAddressOf(const VMExec* e) {
  return e->buffer != nullptr ? reinterpret_cast<uintptr_t>(e->buffer->codeWords) : 0;
}

}  // namespace

void WriteCallStack(IBuffer* b, VMExec* exec, bool wanted) {
  if (!wanted) {
    W32(b, 0xFFFFFFFFu);
    return;
  }
  WriteArgs(b, g_ScriptArguments.count, g_ScriptArguments.values);
  CountPatch count(b);
  uint32_t n = 0;
  for (const VMExec* e = exec; e != nullptr; e = e->outer) {
    if (e != exec) {
      W64(b, CodeAddressOf(e));
      W32(b, uint32_t(e->pc));
      WriteSelf(b, e->self);
      WriteSelf(b, e->other);
      WriteArgs(b, e->argCount, e->args);
      WriteObjectMembers(b, VM_Locals(const_cast<VMExec*>(e)), true);
      ++n;
    }
    n += WriteFrames(b, e);
  }
  count.Finish(n);
}

void WriteInstanceList(IBuffer* b, bool include) {
  CountPatch count(b);
  if (!include || Run_CurrentRoom == nullptr) return;
  uint32_t n = 0;
  for (CInstance* i = Run_CurrentRoom->activeFirst; i != nullptr; i = i->roomNext) {
    W32(b, uint32_t(i->id));
    W32(b, uint32_t(i->object_index));
    ++n;
  }
  count.Finish(n);
}

void WriteGlobalVariables(IBuffer* b, bool include) {
  CountPatch count(b);
  KVObjectBase* g = g_GlobalObject;
  if (!include || g == nullptr || !g->members.IsCreated()) return;
  uint32_t n = 0;
  const auto* cells = g->members.Cells();
  for (int32_t c = 0; c < g->members.Capacity(); ++c) {
    if (int32_t(cells[c].hash) <= 0 || cells[c].value == nullptr) continue;
    const RValue* v = cells[c].value;
    if (v->kind == KIND_UNSET || cells[c].key < 100000) continue;
    if ((v->kind & RVALUE_KIND_MASK) == KIND_STRUCT &&
        (v->obj == nullptr || v->obj->objectKind == OBJECT_KIND_METHOD || v->obj->objectKind == OBJECT_KIND_CONTAINER)) {
      continue;
    }
    WI32(b, cells[c].key - 100000);
    WriteRValue(b, v);
    ++n;
  }
  count.Finish(n);
}

void WriteInstanceVariables(IBuffer* b, CInstance* instance, bool include) {
  CountPatch count(b);
  if (instance == nullptr || !include || !instance->members.IsCreated()) return;
  uint32_t n = 0;
  const auto* cells = instance->members.Cells();
  for (int32_t c = 0; c < instance->members.Capacity(); ++c) {
    if (int32_t(cells[c].hash) <= 0 || cells[c].value == nullptr || cells[c].value->kind == KIND_UNSET) continue;
    const int32_t id = cells[c].key;
    if (id < g_DebugVariableLimit) {
      WI32(b, id);
    } else {
      WI32(b, -1);
      WriteDebugString(b, Variable_GetName(instance, id));
    }
    WriteRValue(b, cells[c].value);
    ++n;
  }
  count.Finish(n);
}

void WriteObjectMembers(IBuffer* b, KVObjectBase* object, bool include) {
  CountPatch count(b);
  if (object == nullptr || !include || !object->members.IsCreated()) return;
  uint32_t n = 0;
  const auto* cells = object->members.Cells();
  for (int32_t c = 0; c < object->members.Capacity(); ++c) {
    if (int32_t(cells[c].hash) <= 0 || cells[c].value == nullptr) continue;
    WI32(b, cells[c].key);
    WriteRValue(b, cells[c].value);
    ++n;
  }
  count.Finish(n);
}

void Debug_WriteOutputText(IBuffer* b) {
  DebugConsoleText& t = g_DebugConsoleText;
  if (t.text == nullptr) {
    WriteDebugString(b, "");
    return;
  }
  WriteDebugString(b, t.text);
  Debug_ClearConsoleText();
}

void Debug_WriteTexturesAndSurfaces(IBuffer* b, bool include) {
  // The texture and surface tables are not listed yet: both counts are 0.
  (void)include;
  W32(b, 0);
  W32(b, 0);
}

void Debug_WriteErrorText(IBuffer* b) {
  WriteDebugString(b, g_DebugPendingErrorText != nullptr ? g_DebugPendingErrorText : "");
  g_DebugPendingErrorText = nullptr;
}

void WriteStatusDump(IBuffer* b, int32_t flags) {
  if (VMExec* e = g_CurrentVMExec) {
    W64(b, CodeAddressOf(e));
    W32(b, uint32_t(e->pc));
    WriteSelf(b, e->self);
    WriteSelf(b, e->other);
    WriteObjectMembers(b, VM_Locals(e), (flags & 0x10) != 0);
    if ((flags & 0x20) != 0 && e->self != nullptr && e->self->objectKind == OBJECT_KIND_INSTANCE) {
      W32(b, 1);
      WriteInstance(b, static_cast<CInstance*>(e->self));
    } else {
      W32(b, 0);
    }
    WriteCallStack(b, e, (flags & 0x40) != 0);
  } else {
    W64(b, 0xFFFFFFFFFFFFFFFFull);
  }
  WriteGlobalVariables(b, (flags & 0x08) != 0);
  Debug_WriteOutputText(b);
  WriteDSCounts(b);
  WriteInstanceList(b, (flags & 0x01) != 0);
  // The render state block is not read yet: it goes in its empty form.
  W32(b, 0);
  Debug_WriteTexturesAndSurfaces(b, (flags & 0x04) != 0);
  Debug_WriteErrorText(b);
}

void WriteStatusDumpShort(IBuffer* b, int32_t flags) {
  WriteGlobalVariables(b, (flags & 0x08) != 0);
  WriteDSCounts(b);
  WriteInstanceList(b, (flags & 0x01) != 0);
}
