// The page request state machine: find the texture's page file, read it (now, or on a worker),
// decode it on a worker when the device texture is wanted too, make the page and, last, its
// device texture. A synchronous request never waits on a worker, so it always runs through.
#include <cstring>

#include "runtime/Files/Graphics_API/TexturePageDecoders.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureLoadManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// StepPage moves a request on by at most one stage per call and leaves the work to three helpers:
// StartRead puts the file's bytes into the request's blob, StartDecode lends that blob to a
// worker, and MakePage turns it into the entry's page. FileRead and Decoded carry worker results
// back to the manager by request id. The texture entry is looked up again on each step, because it
// may have vanished or gained its own page since the last one. Failures are recorded as states,
// which a later step turns into the final result.
constexpr uint32_t kMagicPng = 0x474E5089;
constexpr uint32_t kMagicFioq = 0x716F6966;
constexpr uint32_t kMagic2zoq = 0x716F7A32;

// Gives 0 for a missing blob or one under 4 bytes, which matches none of the known values. The
// copy avoids an unaligned read; the bytes 89 50 4E 47 give 0x474E5089 on a little-endian machine.
uint32_t Magic(const uint8_t* blob, int32_t size) {
  if (!blob || size < 4) return 0;
  uint32_t magic;
  std::memcpy(&magic, blob, 4);
  return magic;
}

// The entry has its own page (not a lent one).
bool Resident(const TextureEntry* entry) { return entry->page && !entry->borrowed; }

// The user value is the request's id cast to a pointer, never an address to follow, so a late
// completion cannot touch a freed request.
void FileRead(uint8_t* block, int32_t size, void* user) {
  g_TextureLoadManager.OnFileRead(block, size, int32_t(reinterpret_cast<intptr_t>(user)));
}

void Decoded(uint8_t* pixels, int width, int height, int64_t user) {
  g_TextureLoadManager.OnDecoded(pixels, width, height, int32_t(user));
}

// The exchange empties the field as it takes the pointer, so a second call frees null instead of
// the same block twice.
void FreeBlob(TexturePageRequest* r) { KV_FREE(r->blob.exchange(nullptr)); }
void FreePixels(TexturePageRequest* r) { KV_FREE(r->pixels.exchange(nullptr)); }

}  // namespace

// Leaves the request in one of four states: reading on a worker, blob ready to decode, ready to
// make the page, or read failed.
void TextureLoadManager::StartRead(TexturePageRequest* r, TextureEntry* entry) {
  char name[kTexturePageFileNameMax + 1];
  if (!TextureGroup_PageFileName(r->texture, name, sizeof name)) {
    entry->loadError = -1;
    r->state.store(kPageReadFailed);
    return;
  }
  KV_FREE(r->fileName);
  const size_t length = std::strlen(name) + 1;
  r->fileName = static_cast<char*>(KV_ALLOC(length));
  std::memcpy(r->fileName, name, length);

  int32_t size = 0;
  uint8_t* blob = nullptr;
  // A file of this name in the save area wins over the one read below, and is read at once even
  // for an asynchronous request.
  if (LoadSave_SaveFileExists(name)) {
    blob = LoadSave_ReadSaveFile(name, &size);
  } else if (r->asynchronous) {
    // The state moves first: a pool without running workers reads on this very thread.
    r->state.store(kPageReading);
    if (!LoadSave_ReadFileAsync(name, FileRead, reinterpret_cast<void*>(intptr_t(r->id)))) {
      entry->loadError = -1;
      r->state.store(kPageReadFailed);
    }
    return;
  } else {
    blob = LoadSave_ReadFile(name, &size);
  }
  if (!blob) {
    entry->loadError = -1;
    r->state.store(kPageReadFailed);
    return;
  }
  r->blobSize.store(size);
  r->blob.store(blob);
  // Only an asynchronous fetch goes by way of the worker decode. Without a fetch no pixels are
  // needed yet, and a synchronous fetch gets its device texture in the prefetch state.
  r->state.store(r->asynchronous && r->fetch ? kPageBlobLoaded : kPageMakePage);
}

// The blob stays in the request during the decode, because MakePage still needs it as the page's
// encoded source. Data in another format skips the worker and goes straight to MakePage.
void TextureLoadManager::StartDecode(TexturePageRequest* r) {
  const uint8_t* blob = r->blob.load();
  const int32_t size = r->blobSize.load();
  const uint32_t magic = Magic(blob, size);
  const bool png = magic == kMagicPng;
  if (!png && magic != kMagicFioq && magic != kMagic2zoq) {
    r->state.store(kPageMakePage);
    return;
  }
  r->decodeKind = png ? 1 : 2;
  r->state.store(kPageDecoding);  // before the job: it may finish before the call returns
  bool started = png ? PNG_DecodeAsync(blob, uint32_t(size), Decoded, r->id, true)
                     : CompactImage_DecodeAsync(blob, uint32_t(size), Decoded, r->id, true);
  // Without a job nothing would ever move the state on from decoding, so the page is made
  // undecoded and prefetched instead.
  if (!started) r->state.store(kPageMakePage);
}

// Takes the blob out of the request: from here either the new page owns it or the failure path
// frees it. On success the state is left alone, for StepPage to choose the next one.
void TextureLoadManager::MakePage(TexturePageRequest* r, TextureEntry* entry) {
  uint8_t* blob = r->blob.exchange(nullptr);
  const int32_t size = r->blobSize.load();
  if (g_DebugConsole) {
    g_DebugConsole->Output("Loaded texture - %s - %d(%08x)\n", r->fileName ? r->fileName : "",
                           size, uint32_t(size));
  }
  TexturePageInfo info{};
  TexturePage* page = TexturePage_CreateFromEncoded(blob, uint32_t(size), &info, 0, true);
  if (!page) {  // not a page format: the texture stays unloaded
    KV_FREE(blob);
    entry->loadError = -1;
    r->state.store(kPageReadFailed);
    return;
  }
  // The creation call only borrows the bytes; this flag makes TexturePage_Free release them with
  // the page.
  page->encodedOwned = true;
  page->textureIndex = r->texture;
  entry->page = page;
  entry->borrowed = 0;
  entry->loadError = 0;
  entry->width = entry->pageWidth = int16_t(page->width);
  entry->height = entry->pageHeight = int16_t(page->height);
  // A page 512 wide stores 1 / 512 = 0.001953125.
  entry->reciprocalWidth = page->width > 0 ? 1.0f / float(page->width) : 1.0f;
  entry->reciprocalHeight = page->height > 0 ? 1.0f / float(page->height) : 1.0f;
}

// Returns true only when called on a request already finished, so the result is set one call
// earlier. A synchronous load without fetch takes five calls: new to start, start to make page,
// make page to done, done to finished, then true.
bool TextureLoadManager::StepPage(TexturePageRequest* r) {
  TextureEntry* entry = Texture_Find(r->texture);
  const int32_t state = r->state.load();
  const bool cancelled = r->cancel;
  switch (state) {
    case kPageNew:
      r->state.store(entry ? kPageStart : kPageInvalid);
      return false;
    case kPageStart:
      // Cancel is tested first, so a cancelled request starts no read. A texture that already has
      // its own page needs no file at all.
      if (cancelled) r->state.store(kPageCancelled);
      else if (!entry) r->state.store(kPageInvalid);
      else if (Resident(entry)) r->state.store(r->fetch ? kPagePrefetch : kPageDone);
      else StartRead(r, entry);
      return false;
    case kPageReading:
    case kPageDecoding:
      // The cancel flag is not looked at here; it takes effect in the state the completion brings.
      return false;  // a worker moves the state on
    case kPageBlobLoaded:
      if (cancelled) {
        FreeBlob(r);
        r->state.store(kPageCancelled);
      } else if (!entry) {
        r->state.store(kPageInvalid);
      } else if (Resident(entry)) {
        FreeBlob(r);
        r->state.store(r->fetch ? kPagePrefetch : kPageDone);
      } else if (!r->blob.load()) {
        entry->loadError = -1;
        r->state.store(kPageReadFailed);
      } else {
        StartDecode(r);
      }
      return false;
    case kPageMakePage:
    case kPageDecoded:
      if (cancelled) {
        FreeBlob(r);
        FreePixels(r);
        r->state.store(kPageCancelled);
      } else if (!entry) {
        r->state.store(kPageInvalid);
      } else if (Resident(entry)) {
        FreeBlob(r);
        FreePixels(r);
        // Another path made the page meanwhile, so this request's data is dropped. A decoded
        // request ends here without a prefetch.
        r->state.store(state == kPageDecoded || !r->fetch ? kPageDone : kPagePrefetch);
      } else if (!r->blob.load()) {
        entry->loadError = -1;
        r->state.store(kPageReadFailed);
      } else {
        // The page is made from the blob even when decoded pixels are at hand, since it needs an
        // encoded source to rebuild its device texture later.
        MakePage(r, entry);
        if (r->state.load() == kPageReadFailed) return false;
        if (state == kPageDecoded) {
          // The device texture straight from the worker's pixels.
          uint8_t* pixels = r->pixels.exchange(nullptr);
          TexturePage_Upload(entry->page, pixels, r->width.load(), r->height.load());
          KV_FREE(pixels);
          r->state.store(kPageDone);
        } else {
          r->state.store(r->fetch ? kPagePrefetch : kPageDone);
        }
      }
      return false;
    case kPagePrefetch:
      // A cancel this late skips only the device texture; the page already made stays with its
      // entry.
      if (cancelled) {
        r->state.store(kPageCancelled);
        return false;
      }
      if (entry && Resident(entry)) TexturePage_Prefetch(entry->page);
      r->state.store(kPageDone);
      return false;
    case kPageDone:
    case kPageCancelled:
      if (entry) TextureGroup_RefreshStatus(entry->group);
      // A cancelled request passes through here too, so success means that the entry exists, not
      // that its page was loaded.
      r->succeeded = entry != nullptr;
      r->state.store(kPageFinished);
      return false;
    case kPageFinished:
      return true;
    default:  // 11 to 14: failures
      if (entry) {
        if (state == kPageReadFailed) entry->loadError = -1;
        TextureGroup_RefreshStatus(entry->group);
      }
      r->succeeded = false;
      r->state.store(kPageFinished);
      return false;
  }
}
