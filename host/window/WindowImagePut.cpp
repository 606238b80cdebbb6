// A picture put into a window through the X server's shared-memory image (MIT-SHM): the texels
// are written once into memory the server reads, and each rectangle is one request. A window whose
// server or visual cannot take them (not X11, no shared memory, a remote server, pixels that are
// not 32-bit blue-green-red) is left to the caller's own way.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/HostLibrary.h"
#include "host/window/WindowInternal.h"
// After our own headers (X11's define global names).
#include "host/window/XlibCalls.h"
#include <X11/extensions/XShm.h>

namespace host {

namespace {

struct ShmCalls {
  decltype(&XShmQueryExtension) queryExtension;
  decltype(&XShmCreateImage) createImage;
  decltype(&XShmAttach) attach;
  decltype(&XShmDetach) detach;
  decltype(&XShmPutImage) putImage;
};

bool FillShm(ShmCalls* calls) {
  CallTableLoader loader("libXext.so.6");
  loader.Find(&calls->queryExtension, "XShmQueryExtension");
  loader.Find(&calls->createImage, "XShmCreateImage");
  loader.Find(&calls->attach, "XShmAttach");
  loader.Find(&calls->detach, "XShmDetach");
  loader.Find(&calls->putImage, "XShmPutImage");
  return loader.Loaded("window", "frames shown in part are copied");
}

const ShmCalls* LoadShm() { return LoadedOnce<ShmCalls, FillShm>(); }

// One window's image, of its client size.
struct Put {
  const Window* window = nullptr;
  Display* display = nullptr;
  ::Window xwindow = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  bool refused = false;  // the window cannot take puts: asked no more
};

// Used by the thread that presents; windows are made and closed only while none presents
// (SetBeforeWindowsChange).
std::vector<Put> g_Puts;

void DropImage(const XlibCalls& x, const ShmCalls& shm, Put& put) {
  if (!put.image) return;
  {
    XErrorsCaught caught(x, put.display);
    shm.detach(put.display, &put.segment);
    caught.Sync();
  }
  XDestroyImage(put.image);  // frees the image alone: its data is the segment
  shmdt(put.segment.shmaddr);
  put.image = nullptr;
  put.segment = {};
}

// The visual's pixels are 32 bits of blue, green and red bytes in memory: a BGRA picture's texels.
bool TakesBgra(const XImage* image) {
  return image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
         image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
}

// A new image of the size, in a segment the server has attached; false when it cannot be made.
bool MakeImage(const XlibCalls& x, const ShmCalls& shm, Put& put, int width, int height) {
  XWindowAttributes attributes;
  if (!x.getWindowAttributes(put.display, put.xwindow, &attributes)) return false;
  put.image = shm.createImage(put.display, attributes.visual, unsigned(attributes.depth), ZPixmap, nullptr,
                              &put.segment, unsigned(width), unsigned(height));
  if (!put.image) return false;
  const size_t bytes = size_t(put.image->bytes_per_line) * size_t(height);
  const int id = TakesBgra(put.image) ? shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600) : -1;
  void* memory = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
  if (memory == reinterpret_cast<void*>(-1)) {
    if (id >= 0) shmctl(id, IPC_RMID, nullptr);
    XDestroyImage(put.image);
    put.image = nullptr;
    return false;
  }
  put.segment.shmid = id;
  put.segment.shmaddr = put.image->data = static_cast<char*>(memory);
  put.segment.readOnly = False;
  int error = 0;
  {
    // A server on another machine refuses the segment.
    XErrorsCaught caught(x, put.display);
    shm.attach(put.display, &put.segment);
    error = caught.Sync();
  }
  // Gone once both ends detach: nothing is left behind if the process ends.
  shmctl(id, IPC_RMID, nullptr);
  if (error) {
    XDestroyImage(put.image);
    shmdt(memory);
    put.image = nullptr;
    put.segment = {};
    return false;
  }
  return true;
}

Put* FindPut(const Window* window) {
  const auto at = std::find_if(g_Puts.begin(), g_Puts.end(), [&](const Put& p) { return p.window == window; });
  return at == g_Puts.end() ? nullptr : &*at;
}

}  // namespace

uint8_t* WindowPutTexels(const Window* window, int width, int height, size_t* pitch) {
  if (width <= 0 || height <= 0) return nullptr;
  Put* put = FindPut(window);
  if (put && put->refused) return nullptr;
  const XlibCalls* x = LoadXlib();
  const ShmCalls* shm = x ? LoadShm() : nullptr;
  if (!put) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    g_Puts.push_back({});
    put = &g_Puts.back();
    put->window = window;
    if (!shm || !X11WindowOf(SdlWindowOf(window), &display, &xwindow) || !shm->queryExtension(display)) {
      put->refused = true;
      return nullptr;
    }
    put->display = display;
    put->xwindow = xwindow;
    put->gc = x->createGC(display, xwindow, 0, nullptr);
  }
  if (put->image && (put->image->width != width || put->image->height != height)) DropImage(*x, *shm, *put);
  if (!put->image && !MakeImage(*x, *shm, *put, width, height)) {
    put->refused = true;
    return nullptr;
  }
  *pitch = size_t(put->image->bytes_per_line);
  return reinterpret_cast<uint8_t*>(put->image->data);
}

bool PutWindowRects(const Window* window, const DisplayRect* rects, int count) {
  Put* put = FindPut(window);
  if (!put || !put->image) return false;
  const XlibCalls& x = *LoadXlib();
  const ShmCalls& shm = *LoadShm();
  int error = 0;
  {
    XErrorsCaught caught(x, put->display);
    for (int i = 0; i < count; ++i) {
      const DisplayRect& r = rects[i];
      shm.putImage(put->display, put->xwindow, put->gc, put->image, r.x, r.y, r.x, r.y, unsigned(r.width),
                   unsigned(r.height), False);
    }
    // The server has read the segment once this returns: the texels may be written again.
    error = caught.Sync();
  }
  if (error) {
    DropImage(x, shm, *put);
    put->refused = true;
    return false;
  }
  return true;
}

void ForgetWindowPut(const Window* window) {
  Put* put = FindPut(window);
  if (!put) return;
  if (put->display) {
    const XlibCalls& x = *LoadXlib();
    DropImage(x, *LoadShm(), *put);
    if (put->gc) x.freeGC(put->display, put->gc);
  }
  g_Puts.erase(g_Puts.begin() + (put - g_Puts.data()));
}

}  // namespace host
