// The extraction behind zip_unzip.
#pragma once
#include <cstdint>

// Extracts every file entry of the archive into the destination folder (both paths already
// resolved), creating folders as needed, through the save area's write rules. An entry whose name
// is absolute or has a ".." part is refused, so nothing lands outside the destination. Answers the
// archive's number of entries (folders and refused entries included); 0 when it does not open.
int32_t Command_Unzip(const char* archivePath, const char* destinationFolder);

// True when an entry name stays inside the folder it is extracted to: not absolute (no leading
// separator, no drive letter) and no ".." part between separators ('/' or '\\').
bool Unzip_IsSafeEntryName(const char* name);
