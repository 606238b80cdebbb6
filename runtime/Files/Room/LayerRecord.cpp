// The layer record itself: defaults, Clear, its script and effect values, its effect info, and
// the tilemap element's resize.
#include <algorithm>
#include <cstring>

#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/CameraScriptReference.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerEffectInfo.h"
#include "runtime/Files/Room/LayerProxy.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// A struct counts only when it is a method; any other value counts when its number is 0 or more,
// so the default -1 means no script.
bool IsScript(const RValue& value) {
  if (RValue_Kind(&value) == KIND_STRUCT) return value.obj != nullptr && value.obj->objectKind == OBJECT_KIND_METHOD;
  return RValue_ToInt32(&value) >= 0;
}

}  // namespace

CLayer::CLayer() {
  RValue_FromReal(&beginScript, -1);
  RValue_FromReal(&endScript, -1);
  RValue_InitUndefined(&effect);
}

// Only resets the element list's header, so the elements must have been removed before, as
// Layer_FreeAllLayers does. Pooled layers pass false, because Layer_FreeLayer returns the block to
// its pool itself.
void CLayer::Clear(bool deleteRecord) {
  if (!Wad_Contains(name)) KV_FREE(const_cast<char*>(name));
  name = nullptr;
  LayerEffectInfo_Free(effectInfo);
  effectInfo = nullptr;
  LayerProxy_Detach(proxy);
  proxy = nullptr;
  elements = LayerElementList{};
  if (deleteRecord) delete this;
}

// The slot must be one of this layer's own three values, since those are the ones the proxy marks.
// Once made, the proxy stays until Clear, even if numbers replace the structs.
void CLayer::StoreValue(RValue* slot, const RValue* value) {
  if (RValue_Kind(value) == KIND_STRUCT && proxy == nullptr) proxy = LayerProxy_Create(this);
  // The proxy receives the reference, so the write barrier records it.
  GCContextScope scope(proxy);
  RValue_Assign(slot, value);
}

void CLayer::SetBeginScript(const RValue* value) {
  if (Script_CheckReference(value, "layer_script_begin")) StoreValue(&beginScript, value);
}

void CLayer::SetEndScript(const RValue* value) {
  if (Script_CheckReference(value, "layer_script_end")) StoreValue(&endScript, value);
}

bool CLayer::HasBeginScript() const { return IsScript(beginScript); }
bool CLayer::HasEndScript() const { return IsScript(endScript); }

// Cells keep their column and row, and new ones are zero. Going from 4x3 to 6x2 copies two rows of
// 4 words: row 1 moves from word 4 to word 6, and columns 4 and 5 stay zero.
void CLayerTilemapElement::Resize(int32_t newWidth, int32_t newHeight) {
  if (newWidth == width && newHeight == height) return;
  newWidth = std::max(newWidth, 1);
  newHeight = std::max(newHeight, 1);
  auto* grid = static_cast<uint32_t*>(KV_ALLOC_CLEAR(sizeof(uint32_t) * size_t(newWidth) * size_t(newHeight)));
  const int32_t rows = std::min(height, newHeight);
  const int32_t columns = std::min(width, newWidth);
  for (int32_t row = 0; cells != nullptr && row < rows; ++row) {
    std::memcpy(grid + size_t(row) * size_t(newWidth), cells + size_t(row) * size_t(width),
                sizeof(uint32_t) * size_t(std::max(columns, 0)));
  }
  // A grid inside the data file image is not a heap block, so it is only let go of.
  if (!Wad_Contains(cells)) KV_FREE(cells);
  cells = grid;
  width = newWidth;
  height = newHeight;
}
