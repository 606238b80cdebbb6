// The shader table (one ShaderRecord per shader asset of the data file, a slot may be null; the
// index is the shader's script handle) and the pending and current shader. The batch is always
// flushed before the current shader changes, so batched vertices draw with the shader they were
// queued under. Main thread only.
#pragma once
#include <cstdint>

struct RValue;
struct ShaderRecord;
struct WadChunk;

// The "SHDR" reader: replaces the table with the chunk's records (a record offset of 0 keeps a
// null slot, so handles equal positions) and builds each program.
bool Shader_LoadChunk(const WadChunk& chunk);
// Frees every record and the table; no shader is pending or current afterwards.
void Shader_FreeAll();

int32_t Shader_Count();
ShaderRecord* Shader_Get(int32_t index);
bool Shader_Exists(int32_t index);
int32_t Shader_FindByName(const char* name);
// "<undefined>" for an index out of range or a null slot.
const char* Shader_GetName(int32_t index);

ShaderRecord* Shader_GetPending();
ShaderRecord* Shader_GetCurrent();
bool Shader_PendingDiffers();
// Makes a record (or none) pending; the flag says whether it differs from the current one.
void Shader_SetPending(ShaderRecord* record);
// Flushes the batch and makes the pending shader current, uploading the built-in uniforms;
// a current shader with an error text raises it as a script error.
void Shader_Apply();
// Runs Shader_Apply when the pending shader differs from the current one.
inline void Shader_ApplyIfPending() {
  if (Shader_PendingDiffers()) Shader_Apply();
}

// The fast paths of compiled code.
void Shader_Set(int32_t index);
void Shader_SetUniformF(int32_t argc, RValue* args);
void Shader_SetUniformI(int32_t argc, RValue* args);

// Takes the current shader off the device while the built-in programs draw (clears), and puts
// it back.
void Shader_Suspend();
void Shader_Resume();

// Registers the 18 shader and texture-stage built-ins.
void Shader_RegisterBuiltins();
