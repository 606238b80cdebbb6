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

// The forms that end the game, for faults no script may catch: the text put into context but
// raised as no script exception (a run that never finishes, a stack overflow), and a finished
// report shown as it stands (an uncaught exception's). The script error handler fills them with
// the receiver; before that they go where reports go.
void Error_ReportFatal(const char* text);
void Error_ShowFatal(const char* text);
void Error_SetFatalHandlers(ErrorHandler report, ErrorHandler show);
