// The runtime error report that every value operation and built-in uses. The text is formatted
// into a 1,024-byte buffer and handed to the error routine. Callers must leave their own result
// defined: the report may return (it does while errors are silenced).
#pragma once

void Error_Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Error_ReportText(const char* text);

// Silencing: while set, reports format nothing and only raise the silenced-error flag, which a
// probing caller clears before and tests after its conversion.
extern bool g_ErrorSilenced;
extern bool g_SilencedErrorOccurred;

// The routine that receives the formatted text (the script error handler once it exists).
using ErrorHandler = void (*)(const char* text);
void Error_SetHandler(ErrorHandler handler);
