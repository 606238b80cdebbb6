// The one open INI file of the script INI functions and the direct entry points that compiled
// game code calls in place of the built-ins. At most one INI file is open; opening another (by
// name or from a text) first closes the open one, writing it when it changed.
#pragma once
#include <cstdint>

class IniFile;

// The open INI file, or null.
extern IniFile* g_IniFile;

// ini_open: a non-empty name closes the open file and opens this one; an empty name does nothing.
void Ini_OpenFast(const char* name);
// ini_open_from_string: closes the open file and makes a nameless one from the text; true when
// the parse succeeded.
bool Ini_OpenFromStringFast(const char* text);
// ini_close: writes the open file when it changed and frees it; its whole text as a new block, or
// null when none was open.
char* Ini_CloseFast();
// ini_read_real: the key's value as atof reads it, else the default. With no INI file open the
// script error "Trying to read from undefined INI file" is raised (the default is answered when
// the error returns).
double Ini_ReadRealFast(const char* section, const char* key, double defaultValue);
// ini_write_real: the value as "%f"; "Trying to write to undefined INI file" when none is open.
bool Ini_WriteRealFast(const char* section, const char* key, double value);
