// Path text without the disk: separators, absolute forms with "." and ".." taken away, and the
// "inside a folder" test on which every rule of the file sandbox rests. A script path may use "/"
// or "\" as its separator; every path these routines produce uses "/".
#pragma once
#include <cstddef>

// Room for any path the file layer builds.
constexpr size_t kPathCapacity = 4096;

inline bool Path_IsSeparator(char c) { return c == '/' || c == '\\'; }

// The absolute form of `name`: "\" read as "/", a relative name joined to `base` (an absolute
// folder), repeated separators and "." taken away, ".." taking away the component before it
// (never climbing above "/"). No trailing "/" except for "/" itself. False when the result does
// not fit, or when a relative name meets a base that is not absolute.
bool Path_MakeAbsolute(const char* name, const char* base, char* out, size_t capacity);

// True when `path` is `folder` itself or lies inside it. `folder` ends in "/"; the test is a byte
// prefix test that can only match at a separator, so "/data/" holds "/data/x" but not "/dataX/y".
bool Path_IsInside(const char* path, const char* folder);

// The part of `path` after `folder` (a folder that Path_IsInside accepted): "" for the folder
// itself.
const char* Path_AfterFolder(const char* path, const char* folder);

// out = first + second (out must not overlap either); false (out empty) when it does not fit.
bool Path_Concat(char* out, size_t capacity, const char* first, const char* second);
