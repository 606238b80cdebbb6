// Sprites loaded from http:// and https:// URLs: the entry is made at once and stays empty until
// the download ends; the completion, in the asynchronous-event pass on the main thread, decodes the
// reply through the bounded decoders and delivers event 60 with {filename, id, http_status, status}.
// "status" is 0 only when the sprite was filled: a non-200 answer or a reply no decoder takes
// gives -1, and "http_status" still says why.
#include <cstring>

#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/HttpRequest.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/SpriteTable.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kImageLoadedEvent = 60;

struct SpriteLoadRequest {
  int32_t spriteIndex;
  int32_t imageCount;
  int32_t xOrigin;
  int32_t yOrigin;
  uint8_t flags;  // bit 0 precise, 1 remove background, 2 smooth, 3 preload
};

bool Filled(HTTP_REQ_CONTEXT* entry, const SpriteLoadRequest& r) {
  CSprite* sprite = Sprite_Get(r.spriteIndex);
  if (entry->httpStatus != 200 || entry->data == nullptr || entry->bytesReceived <= 0 || sprite == nullptr) {
    return false;
  }
  const bool removeBackground = (r.flags & 2) != 0;
  const bool loaded =
      Sprite_IsVectorPath(entry->url)
          ? sprite->LoadVectorBytes(entry->data, uint32_t(entry->bytesReceived), r.xOrigin, r.yOrigin)
          : sprite->LoadFromEncoded(entry->data, uint32_t(entry->bytesReceived), r.imageCount, (r.flags & 1) != 0,
                                    removeBackground, (r.flags & 4) != 0, r.xOrigin, r.yOrigin, !removeBackground);
  if (!loaded) {
    if (g_DebugConsole) g_DebugConsole->Output("Failed to decode data in Sprite_Add %s\n", entry->url ? entry->url : "");
    return false;
  }
  SpriteTable_Name(r.spriteIndex);
  Sprite_RefreshInstanceBBoxes(r.spriteIndex);
  return true;
}

int32_t Sprite_OnHttpImage(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapOut) {
  const auto* request = static_cast<const SpriteLoadRequest*>(userData);
  const bool filled = request != nullptr && Filled(entry, *request);
  *mapOut = DS_CreateMapFromPairs(4, "filename", 0.0, entry->url ? entry->url : "", "id",
                                  double(request != nullptr ? request->spriteIndex : -1), nullptr, "http_status",
                                  double(entry->httpStatus), nullptr, "status", filled ? 0.0 : -1.0, nullptr);
  KV_FREE(userData);
  return kImageLoadedEvent;
}

}  // namespace

bool Sprite_IsUrl(const char* path) {
  return std::strncmp(path, "http://", 7) == 0 || std::strncmp(path, "https://", 8) == 0;
}

void Sprite_StartHttpLoad(const char* url, int32_t spriteIndex, int32_t imageCount, bool precise,
                          bool removeBackground, bool smoothEdges, bool preloadTextures, int32_t xOrigin,
                          int32_t yOrigin) {
  auto* request = static_cast<SpriteLoadRequest*>(KV_ALLOC(sizeof(SpriteLoadRequest)));
  *request = {spriteIndex, imageCount, xOrigin, yOrigin,
              uint8_t((precise ? 1 : 0) | (removeBackground ? 2 : 0) | (smoothEdges ? 4 : 0) |
                      (preloadTextures ? 8 : 0))};
  g_HttpErrorsEnabled = true;
  LoadSave_HttpGet(url, Sprite_OnHttpImage, nullptr, request);
}
