#include "runtime/Files/Buffer/AsyncGroupOptions.h"

#include <cstring>
#include <initializer_list>

#include "runtime/Files/Buffer/AsyncSaveLoad.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/IO/FileAccessList.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

AsyncGroupOptions g_AsyncGroupOptions;

namespace {

void ReplaceText(char** slot, const char* text) {
  KV_FREE(*slot);
  *slot = KVC_StrDup(text);
}

// The title and fingerprint options: an empty text only clears the old one.
void ReplaceOrClear(char** slot, const char* text) {
  KV_FREE(*slot);
  *slot = *text ? KVC_StrDup(text) : nullptr;
}

}  // namespace

void AsyncGroupOptions_ResetAccountIndex() { g_AsyncGroupOptions.accountIndex = -1; }

void AsyncGroupOptions_Reset() {
  AsyncGroupOptions& options = g_AsyncGroupOptions;
  for (char** text : {&options.subtitle, &options.slotTitle, &options.ps4TitleId,
                      &options.ps4Fingerprint, &options.ps5TitleId, &options.ps5Fingerprint}) {
    KV_FREE(*text);
  }
  options = AsyncGroupOptions{};
}

void F_BUFFER_Async_Group_Option(RValue* result, KVObjectBase*, KVObjectBase*, int32_t,
                                 RValue* args) {
  AsyncGroupOptions& options = g_AsyncGroupOptions;
  const char* option = KVGS(args, 0);
  const auto is = [option](const char* name) { return std::strcmp(option, name) == 0; };
  double answer = 1;
  if (is("subtitle")) {
    ReplaceText(&options.subtitle, KVGS(args, 1));
  } else if (is("slottitle")) {
    ReplaceText(&options.slotTitle, KVGS(args, 1));
  } else if (is("ps4_titleid")) {
    ReplaceOrClear(&options.ps4TitleId, KVGS(args, 1));
  } else if (is("ps4_fingerprint")) {
    ReplaceOrClear(&options.ps4Fingerprint, KVGS(args, 1));
  } else if (is("ps5_titleid")) {
    ReplaceOrClear(&options.ps5TitleId, KVGS(args, 1));
  } else if (is("ps5_fingerprint")) {
    ReplaceOrClear(&options.ps5Fingerprint, KVGS(args, 1));
  } else if (is("showdialog")) {
    options.showDialog = KVGB(args, 1);
  } else {
    answer = 0;
    if (is("temprloc")) {
      FileAccessList_Add(&g_FileWriteGrants, KVGS(args, 1), true);
    } else if (is("savepadindex")) {
      options.savePadIndex = KVGI32(args, 1);
    } else if (is("saveslotsize")) {
      options.saveSlotSize = KVGI32(args, 1);
    } else if (is("vita_outofspace_msg")) {
      options.vitaOutOfSpaceMessage = KVGI32(args, 1);
    } else if (is("accountindex")) {
      options.accountIndex = KVGI32(args, 1);
    } else if (is("ps_create_backup")) {
      options.psCreateBackup = KVGI32(args, 1);
    } else if (is("ps5_nospace_dialog")) {
      options.ps5NoSpaceDialog = KVGI32(args, 1) != 0;
    } else if (is("ps5_retrysavewhennospace")) {
      options.ps5RetrySaveWhenNoSpace = KVGI32(args, 1) != 0;
    } else if (g_DebugConsole) {
      g_DebugConsole->Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", option);
    }
  }
  RValue_AssignReal(result, answer);
}
