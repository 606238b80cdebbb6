// Faults the device can be told to show, so that the runtime's handling of device loss and of
// refused calls can be exercised on machines where they never happen. All off by default.
#pragma once
#include "host/gpu/GpuTypes.h"

namespace host::gpu {

struct FaultInjection {
  bool rejectFeatureLevel11_1 = false;  // CreateDevice answers E_INVALIDARG to a list with 11_1
  bool failHardwareDevice = false;      // CreateDevice fails for DriverType::Hardware
  HRESULT nextPresentResult = S_OK;     // returned once by the next Present instead of drawing
  HRESULT nextResizeResult = S_OK;      // returned once by the next ResizeBuffers
  HRESULT removedReason = DXGI_ERROR_DEVICE_RESET;  // reason reported after an injected loss
  bool refuseFullscreen = false;                    // fullscreen is unavailable (window occluded)
  bool ignoreClipControl = false;  // new devices flip y and depth in their programs instead
  bool ignoreClipsByInstance = false;  // new devices draw a draw again once a clip rectangle
  bool refuseWindowPuts = false;       // a picture shown in part is copied, as to a remote server
};

FaultInjection& Faults();

}  // namespace host::gpu
