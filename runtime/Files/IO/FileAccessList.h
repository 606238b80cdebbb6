// File access grants: the files and folders outside the bundle and the save area that the user
// chose in a file dialog, or that an extension or a buffer group's option granted. One list for
// reading and one for writing; new entries go to the front and stay until the lists are cleared.
//
// Invariants that keep the sandbox closed: a grant is stored in its absolute, link-free form
// (PathText.h, host::ResolvePath); an empty or relative grant, and a folder grant of "/" itself,
// are refused, so no grant opens the whole disk. A path is compared in the same resolved form, so
// "..", "." and symbolic links cannot lead a granted path elsewhere. A folder grant matches the
// folder and what lies inside it, only at a separator ("/data" holds "/data/x", never
// "/dataX/y"); a file grant matches exactly that file. Comparisons are byte for byte, case
// included: different letter case is a different file here.
#pragma once
#include <cstdint>

struct FileAccessEntry {
  FileAccessEntry* next;
  char* path;           // own copy, resolved; folders end in "/"
  int32_t isDirectory;  // nonzero: the folder and everything inside it
};

struct FileAccessList {
  FileAccessEntry* head = nullptr;
};

extern FileAccessList g_FileReadGrants;
extern FileAccessList g_FileWriteGrants;

// Pushes a grant for the path; false (nothing added) when the path is refused.
bool FileAccessList_Add(FileAccessList* list, const char* path, bool isDirectory);
// Adds the grant only when the list does not already grant the path (the extensions' entry).
bool FileAccessList_Grant(FileAccessList* list, const char* path, bool isDirectory);
// True when a folder grant holds the path or a file grant is the path. The path may be written
// in any form: it is resolved first.
bool FileAccessList_Matches(const FileAccessList* list, const char* path);
// As FileAccessList_Matches, folder grants only.
bool FileAccessList_MatchesDir(const FileAccessList* list, const char* path);
// The same on a path that is already absolute and resolved (the path rules hold it so).
bool FileAccessList_MatchesResolved(const FileAccessList* list, const char* resolvedPath,
                                    bool foldersOnly);
// Frees every entry (shutdown and tests).
void FileAccessList_Clear(FileAccessList* list);

// The absolute, link-free form of a script or system path (relative names taken from the current
// directory); false when it cannot be made.
bool FileAccess_ResolvePath(const char* path, char* out, int32_t capacity);
