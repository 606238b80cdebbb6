// Reading what a window shows from the window system itself. The OpenGL front buffer is no
// reliable source: Mesa's software rasteriser (all that an X server without a GPU, such as Xvfb,
// offers) hands each swapped frame straight to the X server with a put-image and keeps no front
// buffer of its own, so reading GL_FRONT there gives a blank buffer. The server's copy of the
// window is the picture itself.
#include <bit>
#include <cstdint>

#include "host/window/WindowInternal.h"
// After our own headers (X11's define global names).
#include "host/window/XlibCalls.h"

namespace host {

namespace {

// One channel of a true-colour pixel, scaled to 8 bits whatever the depth of the visual.
uint8_t ChannelOf(unsigned long pixel, unsigned long mask) {
  int shift = std::countr_zero(mask);
  unsigned long largest = mask >> shift;
  unsigned long value = (pixel & mask) >> shift;
  return static_cast<uint8_t>((value * 255 + largest / 2) / largest);
}

ShownPixels ReadImage(const XlibCalls& x, Display* display, ::Window window, int left, int top,
                      int width, int height, uint8_t* rgba) {
  XWindowAttributes attributes;
  if (!x.getWindowAttributes(display, window, &attributes) ||
      attributes.map_state != IsViewable)
    return ShownPixels::Unavailable;
  XImage* image = nullptr;
  int error = 0;
  {
    // An error (the rectangle is not on the screen) only marks the read as failed.
    XErrorsCaught caught(x, display);
    image = x.getImage(display, window, left, top, static_cast<unsigned>(width),
                       static_cast<unsigned>(height), AllPlanes, ZPixmap);
    error = caught.Sync();
  }
  if (!image || error) {
    if (image) XDestroyImage(image);
    return ShownPixels::Unavailable;
  }
  ShownPixels result = ShownPixels::Unavailable;
  if (image->red_mask && image->green_mask && image->blue_mask) {
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column, rgba += 4) {
        unsigned long pixel = XGetPixel(image, column, row);
        rgba[0] = ChannelOf(pixel, image->red_mask);
        rgba[1] = ChannelOf(pixel, image->green_mask);
        rgba[2] = ChannelOf(pixel, image->blue_mask);
        rgba[3] = 0xFF;
      }
    }
    result = ShownPixels::Read;
  }
  XDestroyImage(image);
  return result;
}

}  // namespace

ShownPixels ReadShownWindowPixels(const Window* window, int x, int y, int width, int height,
                                  void* rgba) {
  SDL_Window* sdl = SdlWindowOf(window);
  if (!sdl || width <= 0 || height <= 0) return ShownPixels::Unavailable;
  Display* display = nullptr;
  ::Window xwindow = 0;
  const XlibCalls* xlib = X11WindowOf(sdl, &display, &xwindow) ? LoadXlib() : nullptr;
  if (!xlib) return ShownPixels::NotFromSystem;
  return ReadImage(*xlib, display, xwindow, x, y, width, height, static_cast<uint8_t*>(rgba));
}

}  // namespace host
