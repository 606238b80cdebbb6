// The code records of the data file's code chunk, for code entries that run as bytecode: a
// record's name, its instruction block inside the image and its locals and argument words.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeSource.h"

// Record `index` of the code chunk met in the pre-pass; false when there is no such record, the
// slot is empty or the record does not fit the image.
bool Wad_CodeRecord(int32_t index, WadCodeRecord* out);

// The number of records of that code chunk (0 without one).
int32_t Wad_CodeRecordCount();
// Every record of the code chunk without instructions runs the compiled function its name gives:
// a name the program has no function for is reported as the loader reports an unknown function
// ("Error on load\nUnable to find function %s\n"), which ends the load. False when one was.
bool Wad_CheckCompiledCodeNames();
