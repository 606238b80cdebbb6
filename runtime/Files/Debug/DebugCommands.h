// The debugger's request commands, the game-information reply and the dumps they write. Every
// writer appends to the reply buffer; every reader reads a bounded request.
#pragma once
#include <cstdint>

class CInstance;
class IBuffer;
class KVObjectBase;
class kvSocket;
struct RValue;
struct VMExec;
namespace dbg {
struct Reader;
}

// Packets carrying request commands (1, 7, 8, 10 to 13, 16 to 18) and batches (19).
void Debug_ProcessRequest(uint32_t command, kvSocket* connection, const uint8_t* bytes, int32_t size);
// One request command; an unknown number is logged and reads and writes nothing.
void Debug_ReadCommand(uint32_t command, IBuffer* reply, dbg::Reader* request);
// Command 2.
void Debug_SendGameInfo(kvSocket* connection, IBuffer* reply);

// The update's sections (flags: 0x01 instances, 0x02 render state, 0x04 textures, 0x08 globals,
// 0x10 locals, 0x20 self's record, 0x40 call stack).
void WriteStatusDump(IBuffer* b, int32_t flags);
void WriteStatusDumpShort(IBuffer* b, int32_t flags);
void WriteInstance(IBuffer* b, CInstance* instance);
void WriteCallStack(IBuffer* b, VMExec* exec, bool wanted);
void WriteInstanceList(IBuffer* b, bool include);
void WriteGlobalVariables(IBuffer* b, bool include);
void WriteInstanceVariables(IBuffer* b, CInstance* instance, bool include);
void WriteObjectMembers(IBuffer* b, KVObjectBase* object, bool include);
void Debug_WriteOutputText(IBuffer* b);
void Debug_WriteTexturesAndSurfaces(IBuffer* b, bool include);
void Debug_WriteErrorText(IBuffer* b);

// Data-structure pages by kind (0 list, 1 map, 2 stack, 3 queue, 4 priority, 5 grid) and the
// edits of one element; false when refused.
void Debug_WriteDSPage(IBuffer* b, int32_t kind, int32_t index, int32_t start);
bool Debug_SetDSValue(int32_t kind, int32_t index, int32_t position, int32_t row, const RValue* value);
