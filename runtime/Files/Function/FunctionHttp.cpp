// The HTTP built-ins: argument checks and the request of each; the work is in the request layer
// (runtime/Files/IO/HttpRequest.h).
#include "runtime/Files/Function/FunctionHttp.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/IO/HttpRequest.h"
#include "runtime/Files/IO/LoadSaveFOpen.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b))) {
      return false;
    }
  }
  // The loop ends at the shorter text, so equality needs both to end there: "Cookie" against
  // "Cookies" compares the terminator with "s" and fails.
  return *a == *b;
}

// Exactly these prefixes: an upper-case scheme is refused as well.
bool IsHttpUrl(const char* url) {
  return std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0;
}

// The URL argument of every HTTP built-in; null (result -1) when it is not an http URL.
const char* TakeUrl(RValue* result, RValue* args) {
  // Set before the URL is checked, so a refused URL turns it on too.
  g_HttpErrorsEnabled = true;
  RValue_AssignReal(result, -1);
  const char* url = KVGS(args, 0);
  return IsHttpUrl(url) ? url : nullptr;
}

// The kinds that http_request takes as a buffer index when they come as its body.
bool IsNumberKind(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL: return true;
    default: return false;
  }
}

// Strings go in as their plain characters; other kinds are formatted by AppendValue. Header keys
// and values both pass through here.
void AppendValueText(TextBuilder* text, const RValue* value) {
  if (RValue_Kind(value) == KIND_STRING) {
    const char* string = RValue_AsStringOrEmpty(value);
    text->Append(string, static_cast<int32_t>(std::strlen(string)));
  } else {
    text->AppendValue(value);
  }
}

void AppendText(TextBuilder* text, const char* string) {
  text->Append(string, static_cast<int32_t>(std::strlen(string)));
}

KV_BUILTIN(F_HttpPostString) {
  const char* url = TakeUrl(result, args);
  if (!url) return;
  const char* body = KVGS(args, 1);
  RValue_AssignReal(result, LoadSave_HttpPost(url, body, Http_StringResult, nullptr, nullptr));
}

KV_BUILTIN(F_HttpGet) {
  const char* url = TakeUrl(result, args);
  if (!url) return;
  RValue_AssignReal(result, LoadSave_HttpGet(url, Http_StringResult, nullptr, nullptr));
}

KV_BUILTIN(F_HttpGetFile) {
  const char* url = TakeUrl(result, args);
  if (!url) return;
  char path[kPathCapacity];
  LoadSave_ResolveWritePath(path, sizeof path, KVGS(args, 1));
  if (*path) File_CreateDirectoriesFor(path);
  // The request gets a heap copy of the path, because the local array is gone once this handler
  // returns.
  RValue_AssignReal(result, LoadSave_HttpGet(url, Http_FileResult, nullptr, KVC_StrDup(path)));
}

KV_BUILTIN(F_HttpRequest) {
  const char* url = TakeUrl(result, args);
  if (!url) return;
  const char* method = KVGS(args, 1);
  const int32_t headerMap = KVGI32(args, 2);
  const RValue* bodyArgument = argc > 3 ? &args[3] : nullptr;

  // The body argument decides both what is sent and where the reply goes. A string or a filled
  // buffer is sent and the reply comes back as text. An empty buffer is not sent but receives the
  // reply. Other kinds, or a number without a buffer, send no body.
  const void* body = nullptr;
  int32_t available = 0;
  AsyncResultCallback handler = Http_StringResult;
  void* userData = nullptr;
  if (bodyArgument && RValue_Kind(bodyArgument) == KIND_STRING) {
    const char* text = RValue_AsString(bodyArgument);
    if (text) {
      body = text;
      available = static_cast<int32_t>(std::strlen(text));
    }
  } else if (bodyArgument && IsNumberKind(bodyArgument)) {
    const int32_t bufferIndex = RValue_ToInt32(bodyArgument);
    if (IBuffer* buffer = Buffer_Get(bufferIndex)) {
      if (buffer->UsedSize() != 0) {
        body = buffer->Data();
        available = buffer->UsedSize();
      } else {
        buffer->AddAsyncRef();  // held until the reply is copied in
        handler = Http_BufferResult;
        // The index travels inside the pointer, not the buffer's address, so Http_BufferResult has
        // to turn it back into an index.
        userData = reinterpret_cast<void*>(static_cast<intptr_t>(bufferIndex));
      }
    }
  }
  // Goes in as the body's size and may come back smaller from Http_BuildHeaders, so the headers
  // must be built before the request is made.
  int32_t length = available;
  bool noCookies = false;
  char* headers = Http_BuildHeaders(headerMap, &length, &noCookies);
  // Never more than the body holds: a larger or negative Content-Length sends the whole body.
  if (length < 0 || length > available) length = available;
  const int32_t id = LoadSave_HttpRequest(url, method, headers, body, handler, nullptr, userData,
                                          length, noCookies);
  // The header text belongs to this handler on every path, even when the map does not exist and
  // the text is empty.
  KV_FREE(headers);
  RValue_AssignReal(result, id);
}

KV_BUILTIN(F_HttpGetRequestCrossOrigin) { RValue_SetString(result, ""); }

KV_BUILTIN(F_HttpSetRequestCrossOrigin) {}

constexpr BuiltinTableEntry kHttpBuiltins[] = {
    {"http_post_string", F_HttpPostString, 2},
    {"http_get", F_HttpGet, 1},
    {"http_get_file", F_HttpGetFile, 2},
    {"http_request", F_HttpRequest, 4},
    {"http_get_request_crossorigin", F_HttpGetRequestCrossOrigin, 0},
    {"http_set_request_crossorigin", F_HttpSetRequestCrossOrigin, 1},
};

}  // namespace

void FunctionHttp_Register() { Function_RegisterTable(kHttpBuiltins); }

// Writes each map entry as "key: value" and a line break, and answers a heap string the caller
// must free with KV_FREE. For an unknown map the string is empty and both outputs keep their
// values.
char* Http_BuildHeaders(int32_t mapIndex, int32_t* bodyLength, bool* noCookies) {
  // Held until the function returns, so it covers the lookup as well as the whole walk over the
  // entries.
  DsMutexLock lock;
  CDS_Map* map = DS_FindMap(mapIndex);
  if (!map) return KVC_StrDup("");
  TextBuilder text;
  text.Reserve(64);
  map->ForEachEntry([&](CDS_MapEntry* entry) {
    TextBuilder key;
    AppendValueText(&key, &entry->key);
    TextBuilder value;
    AppendValueText(&value, &entry->value);
    // A key of another kind is still written as a header but gets no special treatment.
    const bool stringKey = RValue_Kind(&entry->key) == KIND_STRING;
    bool exactLength = false;
    if (stringKey && EqualsIgnoringCase(key.Text(), "Content-Length")) {
      const long long declared = std::strtoll(value.Text(), nullptr, 10);
      // The declared length can only lower the body's: with 10 bytes, 4 becomes 4 and 50 leaves
      // 10. Text that is no number reads as 0. Only the lower bound needs clamping, since a
      // smaller value than an int32 cannot exceed its upper one.
      if (declared < *bodyLength)
        *bodyLength = static_cast<int32_t>(declared < INT32_MIN ? INT32_MIN : declared);
      // Only this exact spelling has its value replaced by the length in effect. "content-length"
      // limits the body as well but is written as the script gave it.
      exactLength = std::strcmp(key.Text(), "Content-Length") == 0;
    }
    // Only raises the flag; the Cookie header itself is still written below.
    if (stringKey && EqualsIgnoringCase(key.Text(), "Cookie")) *noCookies = true;
    AppendText(&text, key.Text());
    AppendText(&text, ": ");
    if (exactLength) {
      TextBuilder number;
      RValue length;
      length.flags = 0;
      RValue_FromReal(&length, *bodyLength);
      number.AppendValue(&length);
      AppendText(&text, number.Text());
    } else {
      AppendText(&text, value.Text());
    }
    AppendText(&text, "\r\n");
  });
  return KVC_StrDup(text.Text());
}
