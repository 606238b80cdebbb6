// The path table: every path of the game under its index (the path id scripts use), the paths of
// the data file's "PATH" chunk and those made at run time, each with its name. The table owns the
// paths and their names. Deleting leaves a hole that is never reused; a run-time path is named
// "__newpath<index>". Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Path/Path_Class.h"

struct WadChunk;

// An empty table (start-up, before the data file is read).
void Path_Init();
// The "PATH" chunk: a slot count and one record offset per slot (0: an empty slot); a record is
// name offset, kind, closed, precision, point count and 12-byte points (x, y, speed). False, with
// the reason reported, for a record outside the file.
bool Path_Load(const WadChunk& chunk);
// A new default path at the end; its index.
int32_t Path_Add();
// A copy of a path at the end; its index, or -1 for no such path.
int32_t Path_Duplicate(int32_t index);
// Makes path `target` a copy of path `source` (an empty target slot gets a path without a name).
bool Path_Assign(int32_t target, int32_t source);
bool Path_Delete(int32_t index);
// The path, or null for an index out of range or an empty slot.
CPath* Path_Get(int32_t index);
bool Path_Exists(int32_t index);
// The slot's name; "<undefined>" for no path, null for a slot that Path_Assign filled.
const char* Path_GetName(int32_t index);
// The lowest index whose name is `name` byte for byte; -1 when none.
int32_t Path_FindByName(const char* name);
// The number of filled slots.
int32_t Path_Count();
// Deletes every path and name and the table (each data-file load, and when the game is released).
void Path_FreeAll();
