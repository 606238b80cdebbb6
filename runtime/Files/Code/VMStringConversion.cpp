/*
 * Wraps the three Value_Parse calls so that a caller gets the result directly and learns of a
 * failure through a flag. That flag alone tells the 0 of an unreadable text from a text that
 * really reads as 0.
 */
#include "runtime/Files/Code/VMStringConversion.h"

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ValueParse.h"

// A null pointer may not be passed for %s, so the report shows an empty text instead.
static const char* Printable(const char* text) { return text ? text : ""; }

double VM_StringToReal(const char* text, bool report, bool* failed) {
  *failed = false;
  double number = 0.0;
  if (Value_ParseReal(text, &number)) return number;
  *failed = true;
  if (report) Error_Report("unable to convert string \"%s\" to float", Printable(text));
  return 0.0;
}

int64_t VM_StringToInt64(const char* text, bool report, bool* failed) {
  *failed = false;
  int64_t number = 0;
  if (Value_ParseInt64(text, &number)) return number;
  *failed = true;
  if (report) Error_Report("unable to convert string \"%s\" to int64", Printable(text));
  return 0;
}

bool VM_StringToBool(const char* text, bool report, bool* failed) {
  *failed = false;
  bool flag = false;
  if (Value_ParseBool(text, &flag)) return flag;
  *failed = true;
  if (report) Error_Report("unable to convert string \"%s\" to bool", Printable(text));
  return false;
}
