// The vertex-format built-ins: thin handlers over VertexFormat.h. Every result is a real,
// preset to -1.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

namespace {

// Gives each handler the same signature, the one Function_Register is handed below. Only `result`
// and the arguments are named for use; self and other are left out.
#define KV_BUILTIN(name)                                                                   \
  void name(RValue* result, KVObjectBase* /*self*/, KVObjectBase* /*other*/, int32_t argc, \
            RValue* args)

// Adds one element for the built-in `name`, reporting why it cannot.
void AddElement(const char* name, int32_t type, int32_t usage) {
  // Errors are reported here and not returned, so the handler's result stays at its preset -1
  // whether the element was added or not.
  switch (VertexFormat_Add(type, usage)) {
    case VertexFormatAddResult::NotStarted:
      Error_Report("%s(): haven't started a new format.", name);
      break;
    case VertexFormatAddResult::TooMany: Error_Report("%s(): Too many elements", name); break;
    case VertexFormatAddResult::BadType: Error_Report("%s(): illegal types", name); break;
    case VertexFormatAddResult::Added: break;
  }
}

KV_BUILTIN(F_VertexFormatBegin) {
  (void)args;
  RValue_FromReal(result, -1);
  if (argc != 0) {
    Error_Report("vertex_format_begin(): Illegal argument count");
    return;
  }
  // Refusal leaves the format under construction as it was, and elements can still be added to it.
  if (!VertexFormat_Begin())
    Error_Report(
        "vertex_format_begin(): Can't start a new format, still creating another one.");
}

KV_BUILTIN(F_VertexFormatDelete) {
  RValue_FromReal(result, -1);
  if (argc < 1) return;
  // An unknown or already deleted id is passed over silently, and the result is -1 either way.
  VertexFormat_Delete(KVGU32(args, 0));
}

KV_BUILTIN(F_VertexFormatEnd) {
  (void)argc;
  (void)args;
  RValue_FromReal(result, -1);
  // Tested first because VertexFormat_End would return 0 here, and that would replace the -1 in
  // the result.
  if (!VertexFormat_IsBuilding()) {
    Error_Report("vertex_format_end(): Can't end format, you haven't started one yet.");
    return;
  }
  // A double holds every 32-bit integer exactly, so the id survives the trip through a real. The
  // first one in a run is 16777216.
  RValue_FromReal(result, double(VertexFormat_End()));
}

// Makes a handler for an element whose type and usage are fixed; script arguments are ignored.
// `name` is used only in error messages.
#define KV_ADD_BUILTIN(handler, name, type, usage) \
  KV_BUILTIN(handler) {                            \
    (void)argc;                                    \
    (void)args;                                    \
    RValue_FromReal(result, -1);                   \
    AddElement(name, type, usage);                 \
  }

// The 2D and 3D positions share usage 1 and differ only in size, 8 and 12 bytes. A 2D position
// followed by a colour therefore makes a 12-byte vertex.
KV_ADD_BUILTIN(F_VertexFormatAddPosition, "vertex_format_add_position", kVertexTypeFloat2, 1)
KV_ADD_BUILTIN(F_VertexFormatAddPosition3D, "vertex_format_add_position_3d", kVertexTypeFloat3, 1)
KV_ADD_BUILTIN(F_VertexFormatAddColour, "vertex_format_add_colour", kVertexTypeColour, 2)
KV_ADD_BUILTIN(F_VertexFormatAddNormal, "vertex_format_add_normal", kVertexTypeFloat3, 3)
KV_ADD_BUILTIN(F_VertexFormatAddTexcoord, "vertex_format_add_textcoord", kVertexTypeFloat2, 4)

KV_BUILTIN(F_VertexFormatAddCustom) {
  RValue_FromReal(result, -1);
  // A missing argument reads as 0, which is outside both ranges below and so ends in an error
  // report.
  int32_t type = argc > 0 ? KVGI32(args, 0) : 0;
  int32_t usage = argc > 1 ? KVGI32(args, 1) : 0;
  // Arguments are checked before the format state, so a bad type is reported as such even when no
  // format has been started.
  if (type < 1 || type > 6) {
    Error_Report("vertex_format_add_custom(): illegal types");
    return;
  }
  if (usage < 1 || usage > 14) {
    Error_Report("vertex_format_add_custom(): illegal usage");
    return;
  }
  // The change comes before the element is stored, so such elements are numbered together with
  // real texture coordinates: one added after a single texture coordinate gets index 1.
  if (usage == 5 || usage == 6) usage = 4;  // blend weights and indices ride as coordinates
  AddElement("vertex_format_add_custom", type, usage);
}

}  // namespace

// Colour and texture coordinate are each registered under two names with one handler, so an error
// raised through either name shows the one given to KV_ADD_BUILTIN.
void VertexFormat_RegisterBuiltins() {
  Function_Register("vertex_format_begin", F_VertexFormatBegin, 0);
  Function_Register("vertex_format_delete", F_VertexFormatDelete, 1);
  Function_Register("vertex_format_end", F_VertexFormatEnd, 0);
  Function_Register("vertex_format_add_position", F_VertexFormatAddPosition, 0);
  Function_Register("vertex_format_add_position_3d", F_VertexFormatAddPosition3D, 0);
  Function_Register("vertex_format_add_colour", F_VertexFormatAddColour, 0);
  Function_Register("vertex_format_add_color", F_VertexFormatAddColour, 0);
  Function_Register("vertex_format_add_normal", F_VertexFormatAddNormal, 0);
  Function_Register("vertex_format_add_textcoord", F_VertexFormatAddTexcoord, 0);
  Function_Register("vertex_format_add_texcoord", F_VertexFormatAddTexcoord, 0);
  Function_Register("vertex_format_add_custom", F_VertexFormatAddCustom, 2);
}
