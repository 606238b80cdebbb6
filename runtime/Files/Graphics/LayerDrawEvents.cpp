// The draw events outside the layer pass (Pre-Draw, Draw Begin and End, Post-Draw, the GUI
// events) and the layers' begin and end scripts. While no layer has a script and exactly one
// instance answers an event, that instance runs without walking the layers.
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics/LayerDraw.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Lists.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerElementWalk.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Shader/EffectsManager.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Shell/ShellServices.h"

namespace {

bool Drawable(const CInstance* instance) { return (instance->instanceFlags & kDrawableMask) == kDrawableValue; }

// One pass of an event: performs it on instances, clearing once before the first when asked.
struct EventPass {
  int32_t type, number;
  bool clearFirst, setDepth;
  bool cleared = false;

  void Perform(CInstance* instance) {
    if (clearFirst && !cleared) {
      Draw_Clear(Window_GetColour());
      cleared = true;
    }
    Event_PerformOnInstance(instance, instance, type, number);
  }
  bool Answers(const CInstance* instance) const {
    return Drawable(instance) && instance->object != nullptr && Object_HasEvent(instance->object, type, number);
  }
  void LayerDepth(const CLayer* layer) const {
    if (!setDepth) return;
    if (g_LayerState.forceDrawDepth) {
      g_CurrentDepth = g_LayerState.forcedDepth;
    } else {
      Depth_SetCurrent(float(layer->depth));
    }
  }
  void Open(const CLayer* layer) const {
    if (layer->effectActive) Layer_CallEffectMethod(layer, "layer_begin", type, number);
    if (layer->shader != -1) Shader_Set(layer->shader);
    Layer_RunScript(layer->id, layer->beginScript, type, number);
  }
  void Close(const CLayer* layer) const {
    Layer_RunScript(layer->id, layer->endScript, type, number);
    if (layer->shader != -1) Shader_Set(-1);
    if (layer->effectActive) Layer_CallEffectMethod(layer, "layer_end", type, number);
  }
};

// The instance that alone answers the event, when it is the only instance of the only object
// listed for it. `general` is set when the walk must go through every layer instead.
CInstance* SingleCandidate(int32_t type, int32_t number, bool* general) {
  const int32_t n = ObjectLists_Count(type, number);
  const int32_t* objects = ObjectLists_Objects(type, number);
  for (int32_t i = 0; i < n; ++i) {
    CObjectDef* object = Object_Get(objects[i]);
    if (object == nullptr) continue;
    auto* first = object->ownInstances.First();
    if (first == nullptr || first->item == nullptr || first->item->IsGone()) continue;
    if (n == 1 && object->ownInstances.Count() == 1) return first->item;
    *general = true;
    return nullptr;
  }
  return nullptr;
}

void RunSingle(EventPass& pass, CRoom* room, CInstance* instance) {
  CLayer* layer = Layer_Find(room, instance->layerId);
  if (layer == nullptr || !layer->visible) return;
  pass.Open(layer);
  if (pass.Answers(instance)) {
    pass.LayerDepth(layer);
    pass.Perform(instance);
  }
  pass.Close(layer);
}

// The layers whose elements a pass walks: those holding an instance of an object listed for the
// event (a map floor's thousands of tiles sit on layers no draw event but Draw reaches). Taken
// from the listed objects' instances; every layer is walked while an object or layer change is
// pending (an instance's object or layer then differs from the list it sits in), and a layer whose
// elements changed since, or any after an instance was made or unlinked, is walked too.
class LayersToWalk {
 public:
  LayersToWalk(const EventPass& pass, const CRoom* room) : pass_(pass), room_(room) { Take(); }

  bool Walks(const CLayer* layer) {
    if (room_->activeVersion != activeVersion_ || ChangePending()) Take();
    if (all_) return true;
    for (int32_t i = 0; i < count_; ++i) {
      if (seen_[i].id == layer->id) return seen_[i].holds || seen_[i].version != layer->elements.version;
    }
    return true;  // a layer made since
  }

 private:
  struct Seen {
    int32_t id = -1;
    uint64_t version = 0;
    bool holds = false;
  };
  static bool ChangePending() {
    return Instance_ObjectChangeList().Count() > 0 || Instance_LayerResyncList().Count() > 0;
  }
  void Take() {
    activeVersion_ = room_->activeVersion;
    all_ = ChangePending();
    count_ = 0;
    for (const CLayer* layer = room_->layers.last; layer != nullptr && !all_; layer = layer->previous) {
      if (count_ == kMostLayers) all_ = true;
      else seen_[count_++] = {layer->id, layer->elements.version, false};
    }
    const int32_t n = ObjectLists_Count(pass_.type, pass_.number);
    const int32_t* objects = ObjectLists_Objects(pass_.type, pass_.number);
    for (int32_t i = 0; i < n && !all_; ++i) {
      const CObjectDef* object = Object_Get(objects[i]);
      if (object == nullptr) continue;
      for (auto* node = object->ownInstances.First(); node != nullptr && !all_; node = node->newer) {
        if (node->item != nullptr) Hold(node->item->layerId);
      }
    }
  }
  void Hold(int32_t layerId) {
    for (int32_t i = 0; i < count_; ++i) {
      if (seen_[i].id != layerId) continue;
      seen_[i].holds = true;
      return;
    }
    all_ = true;  // on no layer of the room: walk them all, as before
  }

  static constexpr int32_t kMostLayers = 64;  // a room with more walks them all
  const EventPass& pass_;
  const CRoom* room_;
  uint64_t activeVersion_ = 0;
  bool all_ = false;
  int32_t count_ = 0;
  Seen seen_[kMostLayers];
};

void RunAllLayers(EventPass& pass, CRoom* room) {
  LayersToWalk walked(pass, room);
  for (CLayer* layer = room->layers.last; layer != nullptr; layer = layer->previous) {
    if (!layer->visible) continue;
    pass.Open(layer);
    pass.LayerDepth(layer);
    if (walked.Walks(layer)) {
      Layer_WalkElements(layer->elements, [&](CLayerElement* e) {
        if (e->kind != LAYER_ELEMENT_INSTANCE) return false;
        CInstance* instance = static_cast<CLayerInstanceElement*>(e)->instance;
        if (instance == nullptr) return true;
        if ((instance->instanceFlags & INSTANCE_DEACTIVATED) != 0) return false;
        if (pass.Answers(instance)) pass.Perform(instance);
        return true;
      });
    }
    pass.Close(layer);
  }
}

bool RunEvent(const float rect[4], EventPass& pass) {
  for (int i = 0; i < 4; ++i) g_RoomDraw.viewClip[i] = rect[i];
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return false;
  if (room->layers.count == 0) {
    for (CInstance* at = room->activeFirst; at != nullptr;) {
      CInstance* next = at->roomNext;
      if (pass.Answers(at)) pass.Perform(at);
      at = next;
    }
    return pass.cleared;
  }
  if (g_LayerState.layerScriptInstance == nullptr) {
    if (ObjectLists_Count(pass.type, pass.number) < 1) return false;
    bool general = false;
    CInstance* candidate = SingleCandidate(pass.type, pass.number, &general);
    if (!general) {
      if (candidate != nullptr) RunSingle(pass, room, candidate);
      return pass.cleared;
    }
  }
  RunAllLayers(pass, room);
  return pass.cleared;
}

}  // namespace

void Layer_RunScript(int32_t layerId, const RValue& script, int32_t type, int32_t number) {
  const uint32_t kind = RValue_Kind(&script);
  if (kind == KIND_UNSET || kind == KIND_UNDEFINED) return;
  if (kind != KIND_STRUCT && RValue_ToInt32(&script) < 0) return;
  EventStateScope scope(layerId, type, number);  // the layer as the event object
  RValue result;
  RValue_InitUndefined(&result);
  if (kind == KIND_STRUCT) {
    Method_CallIfCallable(nullptr, &result, &script, 0, nullptr);
  } else {
    CInstance* self = Layer_MakeScriptInstance();
    self->instanceFlags |= INSTANCE_ON_LAYER;
    self->layerId = layerId;
    Script_Perform(RValue_ToInt32(&script), self, self, 0, &result, nullptr);
    self->instanceFlags &= ~INSTANCE_ON_LAYER;
    self->layerId = -1;
  }
  RValue_FreeIfRef(&result);
}

void Layer_CallEffectMethod(const CLayer* layer, const char* method, int32_t type, int32_t number) {
  KVObjectBase* host = EffectsManager::GetHostFromValue(&layer->effect);
  if (host == nullptr) return;
  EventStateScope scope(layer->id, type, number);
  RValue id;
  RValue_FromInt(&id, layer->id);
  FilterHost_CallMethod(host, method, 1, &id);
}

void Draw_PerformEvent(const float rect[4], int32_t type, int32_t number) {
  EventPass pass{type, number, false, true};
  RunEvent(rect, pass);
}

bool Draw_PerformEventWithClear(const float rect[4], int32_t type, int32_t number, bool clearFirst) {
  EventPass pass{type, number, clearFirst, false};
  return RunEvent(rect, pass);
}
