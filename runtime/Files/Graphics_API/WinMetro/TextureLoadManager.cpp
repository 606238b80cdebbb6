// The load manager's lists, the per-frame update, group loads and unloads, cancelling, and the
// completions that workers report by request id.
#include "runtime/Files/Graphics_API/WinMetro/TextureLoadManager.h"

#include <new>

#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// Runs texture page and group loads as two lists of requests, each request a state machine.
// Asynchronous requests are linked and stepped once, then stepped by Update until they report
// their end; synchronous ones stay off the lists and are stepped to the end inside the call.
// Workers hand results to OnFileRead and OnDecoded by request id, and the next Update carries on
// from the state set there. The lists are reached under the lock, which must be re-entrant, since
// methods holding it call others that take it.
TextureLoadManager g_TextureLoadManager;
TextureLoadNeighbours g_TextureLoadNeighbours;

namespace {

void Debug(const char* format, int32_t value) {
  if (g_DebugConsole) g_DebugConsole->Output(format, value);
}

// Appends, so Update steps the oldest request first. The request itself carries the links and can
// be in one list only; the caller holds the lock.
template <typename Request>
void Link(Request* r, Request** head, Request** tail, int32_t* count) {
  r->next = nullptr;
  r->previous = *tail;
  if (*tail) (*tail)->next = r;
  else *head = r;
  *tail = r;
  ++*count;
}

template <typename Request>
void Unlink(Request* r, Request** head, Request** tail, int32_t* count) {
  if (r->previous) r->previous->next = r->next;
  else *head = r->next;
  if (r->next) r->next->previous = r->previous;
  else *tail = r->previous;
  r->next = r->previous = nullptr;
  --*count;
}

int32_t DebugLevel() { return g_TextureLoadManager.debugLevel; }

const char* GroupNameOfPage(const TexturePage* page) {
  const TextureEntry* entry = Texture_Find(page->textureIndex);
  const TextureGroup* group = entry ? TextureGroup_Get(entry->group) : nullptr;
  return group ? group->name : nullptr;
}

}  // namespace

void TextureLoadManager::Init() {
  // The flag is read without the lock, so the first call has to come before any worker can report;
  // TextureLoadManager_Install makes one.
  if (initialised_) return;
  Mutex_Init(&lock, "TextureLoadMutex");
  initialised_ = true;
}

void TextureLoadManager::LinkPage(TexturePageRequest* r) {
  Link(r, &pageHead_, &pageTail_, &pageCount_);
}

void TextureLoadManager::UnlinkPage(TexturePageRequest* r) {
  Unlink(r, &pageHead_, &pageTail_, &pageCount_);
}

// Frees the buffers the request still owns. A linked request must be unlinked first, or the list
// would keep a dangling pointer.
void TextureLoadManager::FreePage(TexturePageRequest* r) {
  KV_FREE(r->fileName);
  KV_FREE(r->blob.load());
  KV_FREE(r->pixels.load());
  r->~TexturePageRequest();
  KV_FREE(r);
}

TexturePageRequest* TextureLoadManager::NewPageRequest(int32_t texture, bool fetch,
                                                       bool asynchronous) {
  void* block = KV_ALLOC_CLEAR(sizeof(TexturePageRequest));
  // Constructed in place because the request has atomic members; FreePage therefore runs the
  // destructor by hand before freeing the block.
  auto* r = new (block) TexturePageRequest{};
  r->id = nextPageId_;
  nextPageId_ = TextureLoad_NextId(nextPageId_);
  r->texture = texture;
  r->fetch = fetch;
  r->asynchronous = asynchronous;
  r->decodeKind = -1;
  r->state.store(kPageNew);
  return r;
}

TexturePageRequest* TextureLoadManager::FindPage(int32_t id) {
  for (TexturePageRequest* r = pageHead_; r; r = r->next) {
    if (r->id == id) return r;
  }
  return nullptr;
}

void TextureLoadManager::Update() {
  Init();
  TexturePage_MakeDecodedAhead();
  MutexLock hold(&lock);
  for (TexturePageRequest* r = pageHead_; r;) {
    // Read before the step, since the request may be freed below. Pages go before groups so that a
    // group sees this frame's page results.
    TexturePageRequest* next = r->next;
    if (StepPage(r)) {
      UnlinkPage(r);
      FreePage(r);
    }
    r = next;
  }
  for (TextureGroupRequest* r = groupHead_; r;) {
    TextureGroupRequest* next = r->next;
    if (StepGroup(r)) {
      Unlink(r, &groupHead_, &groupTail_, &groupCount_);
      KV_FREE(r);
    }
    r = next;
  }
}

bool TextureLoadManager::RequestGroup(int32_t group, bool fetch, bool asynchronous) {
  Init();
  // Held while StepGroup calls RequestPage, which locks again on the same thread.
  MutexLock hold(&lock);
  auto* r = static_cast<TextureGroupRequest*>(KV_ALLOC_CLEAR(sizeof(TextureGroupRequest)));
  r->id = nextGroupId_;
  nextGroupId_ = TextureLoad_NextId(nextGroupId_);
  r->group = group;
  r->fetch = fetch;
  r->asynchronous = asynchronous;
  r->state = kGroupNew;
  if (asynchronous) {
    Link(r, &groupHead_, &groupTail_, &groupCount_);
    StepGroup(r);  // a finished one is removed by the next Update
    // Here false means only that the result is not known yet.
    return false;
  }
  // Ends because a synchronous group never stays in waiting. A good load takes four steps: new to
  // waiting, to loaded, to finished, and the last one returns true.
  while (!StepGroup(r)) {
  }
  bool succeeded = r->succeeded;
  KV_FREE(r);
  return succeeded;
}

bool TextureLoadManager::RequestPage(int32_t texture, bool fetch, bool asynchronous) {
  Init();
  MutexLock hold(&lock);
  TexturePageRequest* r = NewPageRequest(texture, fetch, asynchronous);
  if (asynchronous) {
    // Linked before the first step so that a completion can find the request by its id.
    LinkPage(r);
    StepPage(r);
    return false;
  }
  while (!StepPage(r)) {
  }
  bool succeeded = r->succeeded;
  FreePage(r);
  return succeeded;
}

bool TextureLoadManager::HasGroupRequest(int32_t group, bool fetchOnly) {
  Init();
  MutexLock hold(&lock);
  for (TextureGroupRequest* r = groupHead_; r; r = r->next) {
    // Without fetchOnly any request for the group counts, including a cancelled or finished one
    // that Update has not removed yet.
    if (r->group == group && (r->fetch || !fetchOnly)) return true;
  }
  return false;
}

bool TextureLoadManager::HasPageRequest(int32_t texture, bool fetchOnly) {
  Init();
  MutexLock hold(&lock);
  for (TexturePageRequest* r = pageHead_; r; r = r->next) {
    if (r->texture == texture && (r->fetch || !fetchOnly)) return true;
  }
  return false;
}

bool TextureLoadManager::LoadGroup(int32_t group, bool fetch, bool asynchronous) {
  TextureGroup* g = TextureGroup_Get(group);
  if (!g) {
    Debug("TextureLoadManager::LoadGroup(): Texture group with index %d not found\n", group);
    return false;
  }
  // False also covers a group that needs no loading or already has a request pending. True comes
  // only from a synchronous load that this call completed.
  if (g->loaded && (!fetch || g->fetched)) return false;
  if (HasGroupRequest(group, false)) return false;
  if (!RequestGroup(group, fetch, asynchronous)) return false;
  g = TextureGroup_Get(group);
  return g && g->loaded && (!fetch || g->fetched);
}

bool TextureLoadManager::UnloadGroup(int32_t group) {
  TextureGroup* g = TextureGroup_Get(group);
  if (!g) {
    Debug("TextureLoadManager::UnloadGroup(): Texture group with index %d not found\n", group);
    return false;
  }
  if (g->loadType == TextureGroupInDataFile) {
    if (g_DebugConsole) {
      g_DebugConsole->Output(
          "TextureLoadManager::UnloadGroup(): Texture group %s is in WAD and can't be unloaded\n",
          g->name);
    }
    return false;
  }
  // Pending requests are marked before the textures are freed, so that they do not go on as if the
  // group were still wanted.
  CancelGroup(group, true);
  GR_FlushBatch();
  for (int32_t t = 0; t < g->textureCount; ++t) {
    if (Texture_Find(g->textures[t])) Texture_Free(g->textures[t]);
  }
  // The flags are stored, so without this the group would still report itself loaded.
  TextureGroup_RefreshStatus(group);
  return true;
}

void TextureLoadManager::CancelGroup(int32_t group, bool alsoPages) {
  Init();
  MutexLock hold(&lock);
  for (TextureGroupRequest* r = groupHead_; r; r = r->next) {
    // Only marks the request. From waiting, one Update makes it cancelled, the next finished, and
    // the third removes it.
    if (r->group == group) r->cancel = true;
  }
  if (!alsoPages) return;
  for (TexturePageRequest* r = pageHead_; r; r = r->next) {
    const TextureEntry* entry = Texture_Find(r->texture);
    if (entry && entry->group == group) r->cancel = true;
  }
}

void TextureLoadManager::CancelTexture(int32_t texture, bool alsoGroup) {
  Init();
  MutexLock hold(&lock);
  for (TexturePageRequest* r = pageHead_; r; r = r->next) {
    if (r->texture == texture) r->cancel = true;
  }
  const TextureEntry* entry = Texture_Find(texture);
  // Passes false so that page requests for the group's other textures carry on.
  if (alsoGroup && entry && entry->group >= 0) CancelGroup(entry->group, false);
}

void TextureLoadManager::OnFileRead(uint8_t* blob, int32_t size, int32_t id) {
  Init();
  MutexLock hold(&lock);
  TexturePageRequest* r = FindPage(id);
  // The block belongs to this method from the call on. A request that was freed, or has left the
  // reading state, does not take it, so a second completion for one read is dropped.
  if (!r || r->state.load() != kPageReading) {
    KV_FREE(blob);  // the request is gone: nobody else will free the block
    return;
  }
  if (!blob) {
    r->state.store(kPageReadFailed);  // the main thread marks the entry when it steps
    return;
  }
  r->blobSize.store(size);
  r->blob.store(blob);
  // The state is stored last: whoever sees the new state also finds the size and the block.
  r->state.store(r->fetch ? kPageBlobLoaded : kPageMakePage);
}

void TextureLoadManager::OnDecoded(uint8_t* pixels, int32_t width, int32_t height, int32_t id) {
  Init();
  MutexLock hold(&lock);
  TexturePageRequest* r = FindPage(id);
  if (!r || r->state.load() != kPageDecoding) {
    KV_FREE(pixels);
    return;
  }
  if (!pixels || width <= 0 || height <= 0) {
    // An image without a positive width and height counts as failed even when pixels came with it,
    // and the request never takes them over.
    KV_FREE(pixels);
    r->state.store(kPageDecodeFailed);
    return;
  }
  r->width.store(width);
  r->height.store(height);
  r->pixels.store(pixels);
  r->state.store(kPageDecoded);
}

void TextureLoadManager::FreeAll() {
  Init();
  MutexLock hold(&lock);
  // A worker finishing after this finds no request with its id, and its buffer is freed in the
  // completion method.
  while (pageHead_) {
    TexturePageRequest* r = pageHead_;
    UnlinkPage(r);
    FreePage(r);
  }
  while (groupHead_) {
    TextureGroupRequest* r = groupHead_;
    Unlink(r, &groupHead_, &groupTail_, &groupCount_);
    KV_FREE(r);
  }
}

int32_t TextureGroup_GetStatus(int32_t group) {
  // Any pending request counts, fetching or not, but it changes the answer only for a group that
  // is not loaded.
  return TextureGroup_GetStatus(group, g_TextureLoadManager.HasGroupRequest(group, false));
}

void TextureLoadManager_Install() {
  g_TextureLoadManager.Init();
  g_GraphicsHooks.textureDebugLevel = DebugLevel;
  g_GraphicsHooks.textureGroupName = GroupNameOfPage;
}
