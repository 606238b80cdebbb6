// The command line: its UTF-8 text and the tokenizer, which fills the list of every token met
// and the launch settings the options set (runtime/Platform/LaunchSettings.h).
//
// Limits: a token holds at most kCommandLineTokenMax bytes (longer ones are cut, with a message)
// and the argument list at most kCommandLineArgumentLimit tokens (later ones are still applied as
// options but not listed, with a message). Nothing is ever written past either.
#pragma once
#include <cstdint>

#include "runtime/Platform/LaunchSettings.h"

constexpr int32_t kCommandLineTokenMax = 4095;  // bytes; the token buffer adds the terminator

// The UTF-8 command line the next parse reads (a memory-manager block); the restart replaces it.
extern char* CommandLineText;

// Reads the next token of `text` from `position` into the token buffer and appends a copy to
// CommandLineArguments; returns the position of the byte that ended it. When only separators
// (bytes 1 to 32) or nothing remain, the buffer is left empty and nothing is appended.
int32_t Runner_NextToken(int32_t position, const char* text);
// The token buffer: the latest token.
const char* Runner_Token();

// Resets the per-parse settings and applies every option of `text`. A null text leaves only the
// defaults (the argument list is kept); any other text first empties the argument list.
void Runner_ParseCommandLine(const char* text);

// Debug mode on ("-debug", and the options file's "Debug" key).
void Runner_EnableDebugMode();

// A command-line text whose tokens are the arguments: each written between double quotes.
// A double quote cannot be part of a token, so one inside an argument is dropped (with a
// message). A memory-manager block.
char* CommandLine_FromArguments(int argc, const char* const* argv);

// Frees the argument list, the command-line text and the settings' texts (process end).
void CommandLine_Free();
