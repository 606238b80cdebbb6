// The string built-ins that change case and filter characters. Case follows the user's default
// locale, read once into a locale object of its own: the process-wide C locale is never changed,
// so other threads' number formatting and parsing are unaffected while a case change runs.
#include <locale>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathStringsSupport.h"

namespace math_builtins {

namespace {

// The user's default locale; when that is the plain "C" locale (which maps only ASCII), the
// UTF-8 one, so that accented and other non-ASCII letters change case too.
std::locale UserLocale() {
  try {
    std::locale user("");
    if (user.name() != "C" && user.name() != "POSIX") return user;
  } catch (const std::exception&) {
  }
  try {
    return std::locale("C.UTF-8");
  } catch (const std::exception&) {
    return std::locale::classic();
  }
}

// Case mapping of 16-bit code points; ASCII from tables made once with the same locale.
class CaseMapper {
 public:
  CaseMapper() : locale_(UserLocale()), ctype_(&std::use_facet<std::ctype<wchar_t>>(locale_)) {
    for (uint32_t c = 0; c < 128; ++c) {
      lower_[c] = MapWide(c, false);
      upper_[c] = MapWide(c, true);
    }
  }

  uint32_t Map(uint32_t c, bool toUpper) const {
    if (c < 128) return toUpper ? upper_[c] : lower_[c];
    return MapWide(c, toUpper);
  }

 private:
  uint32_t MapWide(uint32_t c, bool toUpper) const {
    const auto wide = static_cast<wchar_t>(c);
    if (toUpper) {
      return ctype_->is(std::ctype_base::lower, wide) ? static_cast<uint32_t>(ctype_->toupper(wide)) : c;
    }
    return ctype_->is(std::ctype_base::upper, wide) ? static_cast<uint32_t>(ctype_->tolower(wide)) : c;
  }

  std::locale locale_;
  const std::ctype<wchar_t>* ctype_;
  uint32_t lower_[128] = {};
  uint32_t upper_[128] = {};
};

const CaseMapper& Mapper() {
  static const CaseMapper mapper;
  return mapper;
}

// One character changes to at most twice its bytes (a one-byte letter can map to a two-byte
// one; a two-byte one to at most three); characters above U+FFFF are copied as they are.
void SetCaseChanged(RValue* result, const char* text, bool toUpper) {
  const CaseMapper& mapper = Mapper();
  const int64_t length = Text_ByteLength(text);
  char* block = StringResult_Allocate(2 * length);
  if (block == nullptr) return;
  char* out = block;
  for (const char* p = text; *p != '\0';) {
    const char* start = p;
    const uint32_t codePoint = UTF8_DecodeChar(&p);
    if (codePoint > 0xFFFF) {
      for (const char* q = start; q < p; ++q) *out++ = *q;
    } else {
      UTF8_PutChar(&out, mapper.Map(codePoint, toUpper));
    }
  }
  *out = '\0';
  StringResult_AdoptWritten(result, block, static_cast<int32_t>(out - block), 2 * length);
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetterOrDigit(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }

// Keeps the one-byte characters that pass the test (the "C" locale's classification);
// characters of more than one byte are dropped.
void SetFiltered(RValue* result, const char* text, bool (*keep)(char)) {
  const int64_t length = Text_ByteLength(text);
  char* block = StringResult_Allocate(length);
  if (block == nullptr) return;
  char* out = block;
  for (const char* p = text; *p != '\0'; p += Text_CharSize(p)) {
    if (keep(*p)) *out++ = *p;
  }
  *out = '\0';
  StringResult_AdoptWritten(result, block, static_cast<int32_t>(out - block), length);
}

}  // namespace

KV_BUILTIN(F_StringLower) { SetCaseChanged(result, KVGS(args, 0), false); }
KV_BUILTIN(F_StringUpper) { SetCaseChanged(result, KVGS(args, 0), true); }

KV_BUILTIN(F_StringLetters) { SetFiltered(result, KVGS(args, 0), IsAsciiLetter); }
KV_BUILTIN(F_StringDigits) { SetFiltered(result, KVGS(args, 0), IsAsciiDigit); }
KV_BUILTIN(F_StringLettersdigits) { SetFiltered(result, KVGS(args, 0), IsAsciiLetterOrDigit); }

}  // namespace math_builtins
