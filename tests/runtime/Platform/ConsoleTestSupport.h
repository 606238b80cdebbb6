// Consoles for tests: one that keeps every line written to it, and one that stands in for a
// console (the debug, release or output console) while it lives, collecting its text; the
// console it stood in for comes back after.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Platform/Console.h"

struct LineConsole : tagIConsole {
  void Output(const char* format, ...) override {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    lines.emplace_back(buffer);
  }
  bool Has(const std::string& line) const {
    for (const std::string& l : lines) {
      if (l == line) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
};

class ConsoleCapture : public tagIConsole {
 public:
  explicit ConsoleCapture(tagIConsole*& console) : console_(console), previous_(console) { console = this; }
  ~ConsoleCapture() override { console_ = previous_; }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text += line;
  }
  std::string text;

 private:
  tagIConsole*& console_;
  tagIConsole* previous_;
};
