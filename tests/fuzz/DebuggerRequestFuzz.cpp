// Fuzz target of the debugger's request reader: the input is one debugger packet (magic, 44,
// length, command, then the request) as the game's debug link hands it on, with handles issued
// for one struct and one array so that good handles are there to be found. The reply is written
// and sent nowhere. Seeds: requests of every command (fuzz_seeds debugger_request).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Debug/DebugCommands.h"
#include "runtime/Files/Debug/DebugHandles.h"
#include "runtime/Files/Networking/NetworkFraming.h"
#include "runtime/Platform/Thread.h"
#include "tests/fuzz/FuzzIntrinsics.h"
#include "tests/fuzz/FuzzTarget.h"

KV_FUZZ_TARGET(debugger_request) {
  if (size < kDebugPacketMinimum || size > 1 << 20) return 0;
  static const bool ready = [] {
    Error_SetHandler([](const char*) {});
    Thread_InitMainThread();  // the game reads requests on its main thread, where watches run
    FuzzIntrinsics_Register();  // so a watch can raise
    DebugHandle_For(Struct_Create());
    DebugHandle_For(Array_CreateEmpty());
    return true;
  }();
  (void)ready;
  // A block of exactly the packet's size, so a read past its end is caught.
  auto* packet = static_cast<uint8_t*>(std::malloc(size));
  std::memcpy(packet, data, size);
  Debug_ProcessRequest(ReadWord(packet + 12), nullptr, packet, int32_t(size));
  std::free(packet);
  return 0;
}
