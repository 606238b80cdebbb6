/*
 * Routes runtime error text through three replaceable function pointers that start out at the
 * release console, so a report made before a handler is installed still has a destination. Giving
 * a setter null restores that default, which is why the pointers are called without a check.
 */
#include "runtime/Files/Code/ErrorReport.h"

#include <cstdarg>
#include <cstdio>

#include "runtime/Platform/Console.h"

bool g_ErrorSilenced = false;
bool g_SilencedErrorOccurred = false;

static void WriteToReleaseConsole(const char* text) {
  // Without a release console the text is dropped.
  if (g_ReleaseConsole) g_ReleaseConsole->Output("%s\n", text);
}

static ErrorHandler g_ErrorHandler = WriteToReleaseConsole;
static ErrorHandler g_FatalReportHandler = WriteToReleaseConsole;
static ErrorHandler g_FatalShowHandler = WriteToReleaseConsole;

void Error_SetHandler(ErrorHandler handler) {
  g_ErrorHandler = handler ? handler : WriteToReleaseConsole;
}

void Error_SetFatalHandlers(ErrorHandler report, ErrorHandler show) {
  g_FatalReportHandler = report ? report : WriteToReleaseConsole;
  g_FatalShowHandler = show ? show : WriteToReleaseConsole;
}

void Error_ReportFatal(const char* text) { g_FatalReportHandler(text ? text : ""); }
void Error_ShowFatal(const char* text) { g_FatalShowHandler(text ? text : ""); }

void Error_Report(const char* format, ...) {
  if (g_ErrorSilenced) {
    g_SilencedErrorOccurred = true;
    return;
  }
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 1,023 characters plus the terminator.
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  g_ErrorHandler(buffer);
}

void Error_ReportText(const char* text) {
  if (g_ErrorSilenced) {
    g_SilencedErrorOccurred = true;
    return;
  }
  g_ErrorHandler(text ? text : "");
}
