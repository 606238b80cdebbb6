// Input layouts of a program, one per vertex format drawn with it, made on first use and found
// again through the last one used; and the names of the vertex input usages.
#include "host/gpu/GpuDevice.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

using namespace host::gpu;

namespace {

// Turns a vertex format id into a device input layout that suits one shader program. A lookup
// tries the program's last used entry, then scans its cache, and on a miss describes the format's
// elements and asks the device for a layout. Three built-in formats have fixed descriptions, while
// custom ones are matched against the program's inputs. The cache lives in the program itself, so
// two programs drawing the same format each hold their own layout.
constexpr int32_t kCustomFormatBit = 0x1000000;
constexpr int32_t kMaxElements = 16;

const char* const kUsageNames[] = {"INVALID",     "POSITION",     "COLOR", "NORMAL",  "TEXCOORD",
                                   "BLENDWEIGHT", "BLENDINDICES", "PSIZE", "TANGENT", "BINORMAL",
                                   "TESSFACTOR",  "POSITIONT",    "FOG",   "DEPTH"};
constexpr int32_t kUsageNameCount = sizeof kUsageNames / sizeof kUsageNames[0];

// The elements of a format drawn with this program; the count of elements written.
int32_t DescribeFormat(const ShaderProgram* p, int32_t formatId, InputElementDesc* out) {
  // The built-in ids equal the vertex size in bytes: for 36, position 12 + normal 12 + colour 4 +
  // texture coordinates 8, which gives the offsets 0, 12, 24 and 28.
  switch (formatId) {
    case 16:
      out[0] = {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0};
      out[1] = {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12};
      return 2;
    case 24:
      out[0] = {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0};
      out[1] = {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 8};
      out[2] = {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12};
      return 3;
    case 36:
      out[0] = {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0};
      out[1] = {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12};
      out[2] = {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 24};
      out[3] = {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 28};
      return 4;
    default:
      break;
  }
  const ShaderVertexElement* elements = nullptr;
  int32_t elementCount = 0;
  // A return of 0 means the format is unknown, and MakeLayout then gives up without asking the
  // device.
  if (!(formatId & kCustomFormatBit) || !g_ShaderFindVertexFormat ||
      !g_ShaderFindVertexFormat(formatId, &elements, &elementCount))
    return 0;
  // Each input of the program takes the format's element of the same usage and index.
  int32_t count = 0;
  // Elements follow the order of the program's inputs, not of the format. An input without a match
  // is left out, and the bound keeps writes within the caller's array of 16.
  for (int32_t i = 0; i < p->inputCount && count < kMaxElements; ++i) {
    for (int32_t e = 0; e < elementCount; ++e) {
      const ShaderVertexElement& element = elements[e];
      if (element.usage != p->inputs[i].usage ||
          element.semanticIndex != p->inputs[i].semanticIndex)
        continue;
      out[count++] = {ShaderM_SemanticOfUsage(element.usage), uint32_t(element.semanticIndex),
                      element.format, 0, element.offset};
      // The first match wins, so a duplicate usage and index later in the format is ignored.
      break;
    }
  }
  return count;
}

bool SameSemantic(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = (*a >= 'a' && *a <= 'z') ? char(*a - 32) : *a;
    char y = (*b >= 'a' && *b <= 'z') ? char(*b - 32) : *b;
    if (x != y) return false;
  }
  // Equal only if both strings ended together; this keeps "POSITION" from matching "POSITIONT".
  return *a == *b;
}

InputLayout* MakeLayout(const ShaderProgram* p, int32_t formatId) {
  InputElementDesc elements[kMaxElements];
  int32_t count = DescribeFormat(p, formatId, elements);
  if (count == 0 || !g_Display.device) return nullptr;
  InputLayout* layout = nullptr;
  if (Failed(CreateInputLayout(g_Display.device, elements, uint32_t(count), &layout))) {
    if (g_DebugConsole)
      g_DebugConsole->Output(
          "Could not generate input layout (is there a mismatch between your shader and vertex "
          "format?)\n");
    return nullptr;
  }
  return layout;
}

}  // namespace

int32_t ShaderM_UsageFromSemantic(const char* semanticName) {
  if (semanticName) {
    // The search stops at 12, so "DEPTH" (13), like a null or unknown name, comes back as 4,
    // texture coordinates.
    for (int32_t usage = kUsagePosition; usage <= kUsageFog; ++usage) {
      if (SameSemantic(semanticName, kUsageNames[usage])) return usage;
    }
  }
  return kUsageTexCoord;
}

const char* ShaderM_SemanticOfUsage(int32_t usage) {
  return usage >= 0 && usage < kUsageNameCount ? kUsageNames[usage] : kUsageNames[0];
}

InputLayout* ShaderProgram_GetInputLayout(ShaderProgram* p, int32_t formatId) {
  if (!p) return nullptr;
  // A lastLayout of -1 must skip this shortcut, since it is no valid index.
  if (p->lastLayout >= 0 && p->layouts[p->lastLayout].formatId == formatId)
    return p->layouts[p->lastLayout].layout;
  for (int32_t i = 0; i < p->layoutCount; ++i) {
    if (p->layouts[i].formatId == formatId) {
      p->lastLayout = i;
      return p->layouts[i].layout;
    }
  }
  // Cached also when it could not be made, so the failure is reported once.
  p->layouts = static_cast<ShaderInputLayoutEntry*>(
      KV_REALLOC(p->layouts, sizeof(ShaderInputLayoutEntry) * size_t(p->layoutCount + 1)));
  p->layouts[p->layoutCount] = {formatId, MakeLayout(p, formatId)};
  // The new entry takes the old count as its index: with two entries cached, lastLayout becomes 2
  // and layoutCount 3.
  p->lastLayout = p->layoutCount++;
  return p->layouts[p->lastLayout].layout;
}
