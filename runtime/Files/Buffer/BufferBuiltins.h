// The script-facing buffer built-ins: thin handlers that convert their arguments, look the buffer
// up in the buffer table (Buffer_Manager.h), call one IBuffer operation and turn its result into a
// script value or an error report.
#pragma once

// Makes the buffer locks and registers the buffer built-ins in their fixed order (the "Buffers.."
// group of the start-up registration).
void Buffer_RegisterBuiltins();
