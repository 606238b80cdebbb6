/*
 * Defines the loaded-file globals, which start null, zero or empty.
 */
#include "runtime/Files/Code/CodeSource.h"

uint8_t* DataFileImage = nullptr;
uint32_t DataFileSize = 0;
DataStringTable g_DataStrings;
CodeSourceHooks g_CodeSource;
