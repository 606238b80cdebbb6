// SDL's virtual game controllers for tests: six axes and fifteen buttons in SDL's controller
// order, with a product name and USB ids from which SDL takes the controller's type.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace virtual_pads {

// Attaches and opens one; null (with SDL's error) when SDL refuses.
inline SDL_Joystick* AttachController(const char* name = nullptr, uint16_t vendor = 0, uint16_t product = 0) {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = 6;
  desc.nbuttons = 15;
  desc.name = name;
  desc.vendor_id = vendor;
  desc.product_id = product;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
}

}  // namespace virtual_pads
