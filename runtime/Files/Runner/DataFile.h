// The game data file: finding and reading it, the FORM pre-pass that reads what is needed before
// the window exists, and the chunk pass that hands every chunk to its reader and then binds the
// compiled game code by name.
//
// The image is one memory block that lives from RunnerLoadGame to Wad_Free; assets keep pointers
// into it, so nothing is parsed twice and strings are not copied (except the configuration, game
// and display names, which are kept as copies). The texture pages' and sounds' data are not kept
// in it: they are read from the open data file when used (DataFileBlobs.h).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeSource.h"

// Finds and reads the data file (and options.ini and the debug-information file beside it).
// Returns when an image is loaded; otherwise ends the program with exit code 1.
void RunnerLoadGame();

// The FORM pre-pass ("Get Resolution"): string table, header, code directory, variable table and
// extensions, then the registration of the built-in functions. False when the container is
// malformed or a chunk it reads is bad (the reason has been reported).
bool Wad_PrePass(uint8_t* image, uint32_t size);

// Logs "LoadGameData()" and runs the chunk pass over the loaded image.
bool LoadGameData();
// Every chunk to its reader, then the compiled code bound by name. False when a chunk's tag is
// unknown (after every chunk was read), when a chunk's data is bad, or when a name cannot be
// bound. What the chunks make goes to the collector's load generation; the run's pass
// (LoadGameData) also starts the collector's thread once the global object exists.
bool Wad_ChunkPass(uint8_t* image, uint32_t size, bool startCollectorThread = false);

// Starts the graphics device on the game window and creates the background and sprite textures;
// false when the device fails.
bool Wad_InitGraphics();

// At shutdown: frees the image, the kept names, the loader's tables and the debug information.
void Wad_Free();
// True: Wad_Free keeps the image's block for the next RunnerLoadGame of the process, which reads
// a file of the same size into it (the test runs of one process load one file again and again,
// and a new block of megabytes is mapped, cleared and faulted in before the read fills it).
// False frees a kept block.
void Wad_KeepImageBlock(bool keep);

// The ".kvdebug" file's bytes, whole, as the debugger is sent them (null and 0 without one).
const uint8_t* DebugSideFile_Bytes(uint32_t* size);
// The name of the k-th listed instance creation code from the file's INST list, or null.
const char* DebugSideFile_InstanceCodeName(uint32_t k);

// The debug record of a code index from the ".kvdebug" file, or null.
const uint8_t* Code_DebugRecord(int32_t codeIndex);

// A code index's debug information from its record; false without a record or when the record
// overruns the file.
bool Code_DebugInfoOf(int32_t codeIndex, DebugInfoEntryTable* out);
// The source text of a code index from the file's SCPT list (count, then one text offset per
// code index, 0 for none), or null.
const char* Code_SourceText(int32_t codeIndex);

// Reads a whole file into a new memory-manager block of size + 128 bytes (the tail zeroed);
// null when the file cannot be read or is 4 GB or larger.
uint8_t* Wad_ReadWholeFile(const char* path, uint32_t* size);
// The same into `reuse` (null: a new block) when `reuse` holds exactly size + 128 bytes, which
// `reuseBytes` gives; otherwise `reuse` is freed and a new block read. With `openFile` the file
// is left open and its descriptor stored there (-1 when nothing was read).
uint8_t* Wad_ReadWholeFileInto(const char* path, uint32_t* size, uint8_t* reuse, uint64_t reuseBytes,
                               int* openFile = nullptr);
