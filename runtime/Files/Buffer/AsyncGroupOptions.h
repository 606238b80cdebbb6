// The options of buffer_async_group_option. Only "temprloc" (a write grant) and "accountindex"
// (reset by every submitted group) matter here; the others belong to other platforms' save-data
// services and are only kept.
#pragma once
#include <cstdint>

struct AsyncGroupOptions {
  char* subtitle = nullptr;
  char* slotTitle = nullptr;
  char* ps4TitleId = nullptr;
  char* ps4Fingerprint = nullptr;
  char* ps5TitleId = nullptr;
  char* ps5Fingerprint = nullptr;
  bool showDialog = true;
  int32_t savePadIndex = -1;
  int32_t saveSlotSize = -1;
  int32_t vitaOutOfSpaceMessage = 0;
  int32_t accountIndex = -1;
  int32_t psCreateBackup = 0;
  bool ps5NoSpaceDialog = true;
  bool ps5RetrySaveWhenNoSpace = true;
};
extern AsyncGroupOptions g_AsyncGroupOptions;

void AsyncGroupOptions_ResetAccountIndex();
// Frees the texts and restores every initial value.
void AsyncGroupOptions_Reset();
