// The loader's own chunk readers (the chunk table holds them); each answers false when the chunk's
// data is bad, after reporting what was wrong.
#pragma once

struct WadChunk;
struct WadCompiledGame;

// Lets the compiled game describe itself (once per load) and answers the description; notes in
// the directories whether there is one and how many code entries it has.
const WadCompiledGame& Wad_DescribeCompiledGame();

// GEN7, GEN8, GENL in the pre-pass; GEN8 in the chunk pass.
bool Wad_PrePassHeader(const WadChunk& chunk);
bool Wad_ReadHeader(const WadChunk& chunk);
void Wad_FreeHeader();

// STRG (pre-pass), KWEN, FEAT, NINE.
bool Wad_ReadStrings(const WadChunk& chunk);
bool Wad_ReadGameEndScripts(const WadChunk& chunk);
bool Wad_ReadFeatures(const WadChunk& chunk);
bool Wad_ReadNineSlice(const WadChunk& chunk);

// CODE in the pre-pass (noted) and in the chunk pass (the fix-up of old bytecode); VARI in the
// pre-pass; FUNC in the chunk pass.
bool Wad_NoteCode(const WadChunk& chunk);
bool Wad_FixUpCode(const WadChunk& chunk);
bool Wad_ReadVariables(const WadChunk& chunk);
bool Wad_ReadFunctions(const WadChunk& chunk);

// TPAG (kept for TXTR) and TXTR.
bool Wad_KeepTexturePages(const WadChunk& chunk);
bool Wad_ReadTextures(const WadChunk& chunk);
void Wad_ResetTextures();
void Wad_FreeTextures();
