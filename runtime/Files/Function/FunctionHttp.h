// The HTTP built-ins and what they hand to the request layer: the header text of a header map and
// the three result handlers that turn a finished request into its event map (event 62).
#pragma once
#include <cstdint>

class HTTP_REQ_CONTEXT;

// Registers http_post_string, http_get, http_get_file, http_request,
// http_get_request_crossorigin and http_set_request_crossorigin, in that order (the file group
// calls it after the INI names).
void FunctionHttp_Register();

// The header lines "key: value" CR LF of every entry of the map, in the map's order (a map index
// that names no map gives the empty text); a memory-manager text. A key "Content-Length" (any
// case) lowers *bodyLength to its value; the line of a key spelt exactly so carries the result.
// A key "Cookie" (any case) sets *noCookies.
char* Http_BuildHeaders(int32_t mapIndex, int32_t* bodyLength, bool* noCookies);

// Result handlers. String: the reply as text (user data, when set, is a memory-manager block that
// is freed). File: the reply written to the resolved path in the user data (freed). Buffer: the
// reply copied into the buffer whose index the user data holds.
int32_t Http_StringResult(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapOut);
int32_t Http_FileResult(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapOut);
int32_t Http_BufferResult(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapOut);
