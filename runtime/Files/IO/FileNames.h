// File-name splitting for filename_* and for other subsystems. "/" and "\" both separate. Every
// result is a new memory-manager text; none of these touches the disk except File_GetPath and
// File_GetDirectory for a bare name, which they look up in the save area and then the bundle.
#pragma once

// The part after the last separator, or the whole path.
char* File_GetName(const char* path);
// From the last "." of the name part (the dot included), or "".
char* File_GetExtension(const char* path);
// A drive prefix such as "C:", or "".
char* File_GetDrive(const char* path);
// Up to and including the last separator; a bare name is looked up (save area, then bundle) and
// the folder of the file found is used, ending in "/"; "" when it is found nowhere. A null path
// raises "null string passed to filename_path".
char* File_GetPath(const char* path);
// As File_GetPath without the trailing separator; "null string passed to filename_dir".
char* File_GetDirectory(const char* path);
// The path with its extension replaced: up to its last "." and then `extension` as it is; for a
// name without ".", the path, a "." and the extension (no "." added when the extension is empty
// or begins with one). A null path gives "".
char* File_ChangeExtension(const char* path, const char* extension);
