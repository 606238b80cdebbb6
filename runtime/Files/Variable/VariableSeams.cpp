/*
 * Defines the hook table and settings the variables read, with start values.
 */
#include "runtime/Files/Variable/VariableSeams.h"

VariableServices g_VariableServices;

int32_t Display_AAMask = 0;
float Display_MeasuredFPS = 0.0f;
int32_t Font_TexturePageSize = 1024;
int32_t Event_DataMap = -1;
RValue AudioBus_Main = {{0}, 0, KIND_UNDEFINED};
