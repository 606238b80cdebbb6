// A native extension library for the extension tests: one function per call form (mixed numbers
// and texts up to four arguments, numbers only up to sixteen, text results, the value signature),
// an initialise entry that checks the runner interface, a callback registration, and the init
// and final functions of a run, which write files through the runner interface.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Extension/KVExtensionAbi.h"

class CInstance;

namespace {

KVRunnerInterface g_Runner;
double g_InitState = 0;  // 0 not called, 1 table as expected, -1 wrong size or slot 31 set
double g_Registrations = 0;
char g_Text[256];

const char* Shown(const char* text) { return text != nullptr ? text : "<null>"; }

// Writes `text` to a file of that name in the save area, through the runner's path rules.
double WriteSaveFile(const char* name, const char* text) {
  if (g_InitState != 1) return -1;
  char path[1024];
  if (!g_Runner.WritePathResolve(path, sizeof path, name)) return -1;
  std::error_code ignored;  // the save area is made when first written
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return -1;
  std::fputs(text, file);
  std::fclose(file);
  return 1;
}

}  // namespace

extern "C" {

void KVExtensionInitialise(const KVRunnerInterface* runner, size_t size) {
  const bool expected =
      size == 792 && sizeof(KVRunnerInterface) == 792 && runner->Reserved31 == nullptr;
  g_InitState = expected ? 1 : -1;
  if (expected) g_Runner = *runner;
}

void RegisterCallbacks(void*, void*, void*, void*) { g_Registrations += 1; }

// The pre-graphics call of the runner's options file.
char g_PreGraphics[256] = "<not called>";
void PreGraphicsInitialisation(const char* argument) {
  std::snprintf(g_PreGraphics, sizeof g_PreGraphics, "%s", Shown(argument));
}
const char* kv_pre_graphics() { return g_PreGraphics; }

double kv_init_state() { return g_InitState; }
double kv_registrations() { return g_Registrations; }

double kv_zero() { return 42; }
double kv_add(double a, double b) { return a + b; }
// Each argument in its own decimal place, so a swapped or misread one shows.
double kv_mix(const char* s, double n, const char* t, double m) {
  if (s == nullptr || t == nullptr) return -1;
  return double(std::strlen(s)) * 1000 + n * 100 + double(std::strlen(t)) * 10 + m;
}
double kv_is_null(const char* s) { return s == nullptr ? 1 : 0; }
const char* kv_concat(const char* a, const char* b) {
  std::snprintf(g_Text, sizeof g_Text, "%s+%s", Shown(a), Shown(b));
  return g_Text;
}
const char* kv_null_text() { return nullptr; }
double kv_five(double a, double b, double c, double d, double e) {
  return a + 10 * b + 100 * c + 1000 * d + 10000 * e;
}
double kv_sixteen(double a0, double a1, double a2, double a3, double a4, double a5, double a6,
                  double a7, double a8, double a9, double a10, double a11, double a12, double a13,
                  double a14, double a15) {
  const double a[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
  double sum = 0;
  for (int i = 0; i < 16; ++i) sum += a[i] * (i + 1);
  return sum;
}
const char* kv_seven_text(double a, double b, double c, double d, double e, double f, double g) {
  std::snprintf(g_Text, sizeof g_Text, "%g %g %g %g %g %g %g", a, b, c, d, e, f, g);
  return g_Text;
}

// The run's init and final functions: files in the save area, the first holding an option.
double kv_run_start() {
  if (g_InitState != 1) return -1;
  const char* greeting = g_Runner.ExtensionOptionString("TestExt", "greeting");
  char text[256];
  std::snprintf(text, sizeof text, "start %s %g", greeting,
                g_Runner.ExtensionOptionReal("TestExt", "rate"));
  return WriteSaveFile("ext_start.txt", text);
}
double kv_run_end() { return WriteSaveFile("ext_end.txt", "end"); }

}  // extern "C"

// The value signature: the values as they stand; the result is the argument count and the
// first argument's number, written by the function itself.
void kv_values(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  result.kind = KIND_NUMBER;
  result.flags = 0;
  result.real = argc * 100 + (argc > 0 && args[0].kind == KIND_NUMBER ? args[0].real : 0);
}
