// The dialog and high-score built-ins (DialogBuiltins.cpp), registered by the interaction group.
#pragma once
#include "runtime/Files/Function/FunctionTable.h"

// KV_BUILTIN heads both these declarations and their definitions, so the shared handler signature
// is kept in one place.
KV_BUILTIN(F_ShowMessage);
KV_BUILTIN(F_ShowQuestion);
KV_BUILTIN(F_ShowMessageAsync);
KV_BUILTIN(F_ShowQuestionAsync);
KV_BUILTIN(F_HighscoreClear);
KV_BUILTIN(F_HighscoreAdd);
KV_BUILTIN(F_HighscoreValue);
KV_BUILTIN(F_HighscoreName);
// Takes x1, y1, x2, y2 and sets no result.
KV_BUILTIN(F_DrawHighscore);
// Can return a fraction, despite its name.
KV_BUILTIN(F_GetInteger);
KV_BUILTIN(F_GetIntegerAsync);
KV_BUILTIN(F_GetString);
KV_BUILTIN(F_GetStringAsync);
KV_BUILTIN(F_GetLoginAsync);
KV_BUILTIN(F_GetOpenFilename);
KV_BUILTIN(F_GetSaveFilename);
KV_BUILTIN(F_GetOpenFilenameExt);
KV_BUILTIN(F_GetSaveFilenameExt);
