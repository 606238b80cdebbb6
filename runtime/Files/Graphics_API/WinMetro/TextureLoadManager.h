// The texture load manager: turns the need for a texture page kept outside the data file into
// load requests, per page or per whole group, run to completion at once or one step per frame,
// with file reads and image decodes on the job system's workers.
//
// Invariants:
// - Only the main thread creates, steps, unlinks and frees requests; a worker only stores its
//   result into a request it finds by id, under "TextureLoadMutex". A request leaves its list
//   (in Update) only once finished, so a late completion finds a live record or none at all.
// - Every walk over either list, every lookup by id and every list change holds the lock. The
//   fields a worker fills (state, blob, size, pixels, width, height) are atomics, because the
//   main thread reads them between locked sections.
#pragma once
#include <atomic>
#include <cstdint>

#include "runtime/Platform/Mutex.h"

struct TextureEntry;

// Page request states.
enum TexturePageState : int32_t {
  kPageNew = 0,
  kPageStart = 1,
  kPageReading = 2,
  kPageBlobLoaded = 3,  // read, to be decoded on a worker (asynchronous fetch)
  kPageDecoding = 4,
  kPageMakePage = 5,
  kPageDecoded = 6,
  kPagePrefetch = 7,
  kPageDone = 8,
  kPageCancelled = 9,
  kPageFinished = 10,
  kPageInvalid = 11,  // no texture entry
  kPageReadFailed = 12,
  kPageDecodeFailed = 13,
};

// Group request states.
enum TextureGroupRequestState : int32_t {
  kGroupNew = 0,
  kGroupWaiting = 1,
  kGroupLoaded = 2,
  kGroupCancelled = 3,
  kGroupFinished = 4,
  kGroupInvalid = 5,
  kGroupFailed = 6,
};

struct TexturePageRequest {
  int32_t id;
  int32_t texture;
  bool fetch;  // also make the device texture
  bool asynchronous;
  bool cancel;
  bool succeeded;
  char* fileName;  // owned
  std::atomic<uint8_t*> blob;
  std::atomic<int32_t> blobSize;
  std::atomic<uint8_t*> pixels;
  std::atomic<int32_t> width, height;
  int32_t decodeKind;  // 1 PNG, 2 compact image, -1 none
  std::atomic<int32_t> state;
  TexturePageRequest* next;
  TexturePageRequest* previous;
};

struct TextureGroupRequest {
  int32_t id;
  int32_t group;
  bool fetch;
  bool asynchronous;
  bool cancel;
  bool succeeded;
  int32_t state;
  TextureGroupRequest* next;
  TextureGroupRequest* previous;
};

// What the manager asks of the sprites and the debug overlay, set by them when they start;
// null entries answer "no such sprite" and do nothing.
struct TextureLoadNeighbours {
  bool (*spriteExists)(int32_t sprite) = nullptr;
  // The texture of the sprite's first frame (its first page entry's texture), -1 when none.
  int32_t (*spriteFirstTexture)(int32_t sprite) = nullptr;
  void (*setOverlayPanels)(uint32_t panels) = nullptr;  // the debug overlay's panel flags
};
extern TextureLoadNeighbours g_TextureLoadNeighbours;

class TextureLoadManager {
 public:
  // Creates the lock once.
  void Init();
  // Once per frame on the main thread: steps every page request, then every group request, once
  // each, and frees the finished ones.
  void Update();
  // True only when a synchronous load left the group loaded (and fetched when asked).
  bool LoadGroup(int32_t group, bool fetch, bool asynchronous);
  bool UnloadGroup(int32_t group);
  void CancelGroup(int32_t group, bool alsoPages);
  void CancelTexture(int32_t texture, bool alsoGroup);
  // Worker completions: the whole file (or null) and the decoded pixels (or null).
  void OnFileRead(uint8_t* blob, int32_t size, int32_t id);
  void OnDecoded(uint8_t* pixels, int32_t width, int32_t height, int32_t id);

  // A fetch request exists for the group / the texture.
  bool HasGroupRequest(int32_t group, bool fetchOnly);
  bool HasPageRequest(int32_t texture, bool fetchOnly);
  // Makes a request and steps it: joined to its list when asynchronous, else run to completion
  // and freed. Answers whether the request succeeded (false while an asynchronous one runs).
  bool RequestGroup(int32_t group, bool fetch, bool asynchronous);
  bool RequestPage(int32_t texture, bool fetch, bool asynchronous);
  // Frees every request (shut-down; nothing may run on the workers any more).
  void FreeAll();

  int32_t PageRequestCount() const { return pageCount_; }
  int32_t GroupRequestCount() const { return groupCount_; }

  bool automaticLoading = true;  // clear: non-internal textures load only when asked for
  bool debug = false;
  bool asynchronous = true;  // requests advance one step per frame
  int32_t loadingSprite = -1;
  int32_t debugLevel = 0;  // texture_debug_messages
  Mutex lock;              // "TextureLoadMutex"

 private:
  // One step; true when finished (state 10 / 4).
  bool StepPage(TexturePageRequest* r);
  bool StepGroup(TextureGroupRequest* r);
  void StartRead(TexturePageRequest* r, TextureEntry* entry);
  void StartDecode(TexturePageRequest* r);
  void MakePage(TexturePageRequest* r, TextureEntry* entry);
  TexturePageRequest* NewPageRequest(int32_t texture, bool fetch, bool asynchronous);
  void LinkPage(TexturePageRequest* r);
  void UnlinkPage(TexturePageRequest* r);
  void FreePage(TexturePageRequest* r);
  TexturePageRequest* FindPage(int32_t id);

  TexturePageRequest* pageHead_ = nullptr;
  TexturePageRequest* pageTail_ = nullptr;
  int32_t pageCount_ = 0;
  TextureGroupRequest* groupHead_ = nullptr;
  TextureGroupRequest* groupTail_ = nullptr;
  int32_t groupCount_ = 0;
  int32_t nextPageId_ = 0;
  int32_t nextGroupId_ = 0;
  bool initialised_ = false;

  friend struct TextureLoadManagerTestAccess;
};

extern TextureLoadManager g_TextureLoadManager;

// The next request id after `id`: back to 0 where it would turn negative.
inline int32_t TextureLoad_NextId(int32_t id) { return id == INT32_MAX ? 0 : id + 1; }

// The group's status with the manager's requests taken into account: -1 invalid, 0 unloaded,
// 1 loading, 2 loaded, 3 fetched.
int32_t TextureGroup_GetStatus(int32_t group);
// Installs the manager's graphics hooks (diagnostics level, group names) and makes its lock.
void TextureLoadManager_Install();
