// Watches: expressions that the tool compiled to bytecode, with fix-ups that bind names to this
// run's variable slots, function ids and texts. Each is patched into a private copy, checked as
// any bytecode is before it runs, and run once with errors silenced; a failed one is the text
// "Unable to evaluate".
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class IBuffer;
namespace dbg {
struct Reader;
}

// A text of a request: uint32 n (the terminator counted), then n bytes. A memory-manager block.
char* Debug_ReadText(dbg::Reader* reader);
// Command 10.
void Debug_EvaluateWatches(dbg::Reader* request, IBuffer* reply);
// One compiled watch (a breakpoint's condition: function ids 4 bytes after their offsets).
RValue Debug_EvaluateCondition(dbg::Reader* reader, bool condition);
