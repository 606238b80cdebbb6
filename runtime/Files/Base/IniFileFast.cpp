#include "runtime/Files/Base/IniFileFast.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/Files/Base/IniFile.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Platform/MemoryManager.h"

IniFile* g_IniFile = nullptr;

char* Ini_CloseFast() {
  if (!g_IniFile) return nullptr;
  char* text = g_IniFile->WriteOut();
  delete g_IniFile;
  g_IniFile = nullptr;
  return text;
}

void Ini_OpenFast(const char* name) {
  if (!name || !*name) return;
  KV_FREE(Ini_CloseFast());
  g_IniFile = new IniFile(name);
}

bool Ini_OpenFromStringFast(const char* text) {
  KV_FREE(Ini_CloseFast());
  g_IniFile = new IniFile(nullptr);
  return g_IniFile->OpenFromString(text ? text : "");
}

double Ini_ReadRealFast(const char* section, const char* key, double defaultValue) {
  if (!g_IniFile) {
    Error_Report("Trying to read from undefined INI file");
    return defaultValue;
  }
  const IniKey* found = g_IniFile->FindKey(section, key);
  return found ? std::atof(found->value) : defaultValue;
}

bool Ini_WriteRealFast(const char* section, const char* key, double value) {
  if (!g_IniFile) {
    Error_Report("Trying to write to undefined INI file");
    return false;
  }
  char text[256];
  std::snprintf(text, sizeof text, "%f", value);
  return g_IniFile->WriteKey(section, key, text);
}
