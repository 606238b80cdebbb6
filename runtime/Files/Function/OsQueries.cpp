/*
 * Answers queries about display, locale, machine and graphics adapter, mostly by asking the host
 * layer afresh on each call. The platform number and the adapter information also depend on
 * g_OsFacts, so a change there shows at the next call. The machine id is given out only as a hash
 * mixed with the game's own identity.
 */
#include "runtime/Files/Function/OsQueries.h"

#include <cstdio>
#include <cstring>

#include "host/os/HostOs.h"
#include "runtime/Files/Buffer/Sha1.h"
#include "runtime/Files/Function/OsFacts.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"

// Read at each OS_MachineId call, so a new path takes effect at the next one.
const char* g_OsMachineIdPath = host::kMachineIdPath;

namespace {

constexpr double kDefaultDpi = 96.0;
constexpr const char* kUnknownMachine = "NOT SUPPORTED";

struct LocaleParts {
  char language[16];
  char region[16];
};

// Read every time: the environment is the process's and tests change it.
LocaleParts ReadLocale() {
  LocaleParts parts;
  host::SplitLocale(host::LocaleName(), parts.language, sizeof parts.language, parts.region,
                    sizeof parts.region);
  return parts;
}

double Dpi(bool vertical) {
  float x = 0, y = 0;
  // A failed query gives 96 for either axis.
  if (!host::DisplayDpi(&x, &y)) return kDefaultDpi;
  return vertical ? y : x;
}

}  // namespace

double OS_DisplayWidth() { return GR_D3D_GetDisplayWidth(); }
double OS_DisplayHeight() { return GR_D3D_GetDisplayHeight(); }
double OS_DpiX() { return Dpi(false); }
double OS_DpiY() { return Dpi(true); }
int32_t OS_DeviceKind() { return OS_DEVICE_NONE; }
bool OS_NetworkConnected() { return host::NetworkLinkUp(); }

// The copy is needed because ReadLocale's result is gone after the statement. The returned text
// lasts until the next call on the same thread; OS_Region has its own buffer, so both can be held
// together.
const char* OS_Language() {
  static thread_local char language[16];
  std::memcpy(language, ReadLocale().language, sizeof language);
  return language;
}

const char* OS_Region() {
  static thread_local char region[16];
  std::memcpy(region, ReadLocale().region, sizeof region);
  return region;
}

double OS_Version() { return host::KernelVersion(); }
int32_t OS_Platform() { return g_OsFacts.type; }

// Writes 40 hex digits and a terminator, so a capacity below 41 cuts the text short. A capacity of
// 0 or less leaves `out` untouched, and an unreadable id gives the fallback text.
void OS_MachineId(char* out, int32_t capacity) {
  if (capacity <= 0) return;
  char id[256];
  if (!host::ReadMachineId(g_OsMachineIdPath, id, sizeof id)) {
    std::snprintf(out, static_cast<size_t>(capacity), "%s", kUnknownMachine);
    return;
  }
  char key[64];
  const int keyLength = std::snprintf(key, sizeof key, "kv application id %d:", g_WadHeader.gameId);
  Sha1Context context;
  Sha1_Init(&context);
  // The game's id and identifier are hashed ahead of the machine id, so games that differ in them
  // get different results on one machine.
  Sha1_Update(&context, key, static_cast<size_t>(keyLength));
  Sha1_Update(&context, g_WadHeader.identifier, sizeof g_WadHeader.identifier);
  Sha1_Update(&context, id, std::strlen(id));
  Sha1_Final(&context);
  // The raw id is cleared only after the hash has taken it in.
  std::memset(id, 0, sizeof id);
  char hex[41];
  Sha1_ToHex(context.intermediate, hex);
  std::snprintf(out, static_cast<size_t>(capacity), "%s", hex);
}

// Returns -1 both when information is switched off and when no map could be made. The lock is held
// until the map is filled, so other holders of it do not see a partial one.
int32_t OS_GraphicsInfo() {
  if (!g_OsFacts.infoAvailable) return -1;
  DsMutexLock lock;
  const int32_t map = DS_MapCreateIndex(0);
  if (map < 0) return -1;
  // A description a test set stands in for the device; else the running device's facts.
  if (g_OsFacts.hasAdapter) {
    // Only the description is given in this case; the vendor, device and memory keys are absent.
    // With neither a set description nor a device, the map comes back empty.
    DS_MapAddString(map, "video_adapter_description", g_OsFacts.adapterDescription.c_str());
  } else if (g_Display.device != nullptr) {
    const host::gpu::AdapterDesc& a = g_Display.adapter;
    DS_MapAddString(map, "video_adapter_description", a.description);
    DS_MapAddReal(map, "video_adapter_vendorid", a.vendorId);
    DS_MapAddReal(map, "video_adapter_deviceid", a.deviceId);
    DS_MapAddReal(map, "video_adapter_subsysid", a.subSysId);
    DS_MapAddReal(map, "video_adapter_revision", a.revision);
    // Memory sizes become doubles, exact up to 2^53.
    DS_MapAddReal(map, "video_adapter_dedicatedvideomemory", double(a.dedicatedVideoMemory));
    DS_MapAddReal(map, "video_adapter_dedicatedsystemmemory", double(a.dedicatedSystemMemory));
    DS_MapAddReal(map, "video_adapter_sharedsystemmemory", double(a.sharedSystemMemory));
    DS_MapAddReal(map, "video_d3d11_device", 0);
    DS_MapAddReal(map, "video_d3d11_context", 0);
    DS_MapAddReal(map, "video_d3d11_swapchain", 0);
  }
  return map;
}
