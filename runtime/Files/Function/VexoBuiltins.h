// The handlers of the OS services' working built-ins (VexoBuiltins.cpp), for their
// registration table (VexoRegister.cpp).
#pragma once
#include "runtime/Files/Function/FunctionTable.h"

// What ksl_release_mode switches: start-up fills it with Runner_SetReleaseMode when it brings
// the runtime up (Runner_Init); null before, when the built-in changes nothing.
extern void (*g_ReleaseModeSwitch)(bool flag);

KV_BUILTIN(F_ApplicationSurfaceEnable);
KV_BUILTIN(F_ApplicationSurfaceIsEnabled);
KV_BUILTIN(F_ApplicationSurfaceDrawEnable);
KV_BUILTIN(F_ApplicationGetPosition);
KV_BUILTIN(F_CodeIsCompiled);
KV_BUILTIN(F_KslReleaseMode);
KV_BUILTIN(F_DeviceMouseXToGui);
KV_BUILTIN(F_DeviceMouseYToGui);
KV_BUILTIN(F_DeviceMouseRawX);
KV_BUILTIN(F_DeviceMouseRawY);
KV_BUILTIN(F_DeviceTilt);
KV_BUILTIN(F_DeviceIsKeypadOpen);
KV_BUILTIN(F_GetTimer);
KV_BUILTIN(F_OsGetConfig);
KV_BUILTIN(F_OsGetInfo);
KV_BUILTIN(F_OsGetLanguage);
KV_BUILTIN(F_OsGetRegion);
KV_BUILTIN(F_OsIsNetworkConnected);
KV_BUILTIN(F_OsIsPaused);
KV_BUILTIN(F_WindowHasFocusOs);
KV_BUILTIN(F_DisplayGetDpiX);
KV_BUILTIN(F_DisplayGetDpiY);
KV_BUILTIN(F_DisplayGetGuiWidth);
KV_BUILTIN(F_DisplayGetGuiHeight);
KV_BUILTIN(F_DisplaySetGuiSize);
KV_BUILTIN(F_DisplaySetGuiMaximise);
KV_BUILTIN(F_UrlOpen);
KV_BUILTIN(F_UrlOpenFirst);
KV_BUILTIN(F_UrlGetDomain);
KV_BUILTIN(F_Base64Encode);
KV_BUILTIN(F_Base64Decode);
KV_BUILTIN(F_AnalyticsEvent);
KV_BUILTIN(F_AnalyticsEventExt);
KV_BUILTIN(F_ShopLeaveRating);
KV_BUILTIN(F_OsPowersaveEnable);
KV_BUILTIN(F_OsLockOrientation);
KV_BUILTIN(F_OsSetOrientationLock);
KV_BUILTIN(F_VexoGetDevice);
KV_BUILTIN(F_DisplayGetOrientation);
KV_BUILTIN(F_ExtensionStubString);
// The input recorder (VexoRecording.cpp).
KV_BUILTIN(F_PwtInputPlayback);
KV_BUILTIN(F_PwtRecordInputPlayback);
KV_BUILTIN(F_PwtSaveInputPlayback);
KV_BUILTIN(F_CloudFileSave);
KV_BUILTIN(F_CloudStringSave);
KV_BUILTIN(F_CloudSynchronise);
