#include "game/ui/LocLine.h"

#include <cmath>

#include "runtime/Files/Code/KSL.h"

namespace loc {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The number a text begins with (after blanks), as the runtime's `real` reads it; false when
// the text does not begin with one.
bool LeadingNumber(const std::string& text, double* out) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  return Value_ParseReal(text.c_str() + start, out) && std::isfinite(*out);
}

// Cuts the text to its first `count` UTF-8 characters.
void CutToCharacters(std::string& text, int32_t count) {
  int32_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // a continuation byte
    if (seen++ == count) {
      text.resize(i);
      return;
    }
  }
}

void Typography(std::string& text, bool japanese) {
  ReplaceAll(text, "\xE2\x80\x9C", "\"");       // left double quotation mark
  ReplaceAll(text, "\xE2\x80\x9D", "\"");       // right double quotation mark
  ReplaceAll(text, "\xE2\x80\xA6", "...");      // ellipsis
  ReplaceAll(text, "\xE2\x80\x95", "\xE3\x83\xBC");  // horizontal bar -> prolonged sound mark
  if (!japanese) return;
  ReplaceAll(text, "\xE2\x9A\xA1", "");  // high voltage sign
  ReplaceAll(text, "\xE2\x97\x8B", "");  // white circle
  // Every size tag ends in one blank, never two.
  ReplaceAll(text, "_lg] ", "_lg]");
  ReplaceAll(text, "_lg]", "_lg] ");
  ReplaceAll(text, "_sm] ", "_sm]");
  ReplaceAll(text, "_sm]", "_sm] ");
}

}  // namespace

Line ReadLine(std::string_view line, bool japanese) {
  Line out;
  const size_t equals = line.find('=');
  const size_t comment = line.find("//");
  if (equals == std::string_view::npos || (comment != std::string_view::npos && comment < equals)) return out;
  // The id is what stands before the blank in front of "=".
  if (equals < 2) return out;
  const std::string idPart(line.substr(0, equals - 1));
  double id = 0;
  if (!LeadingNumber(idPart, &id) || id < 0) {
    out.kind = Line::kBadId;
    out.text = idPart;
    return out;
  }
  if (id >= kTextCount) return out;
  out.id = static_cast<int32_t>(id);

  const size_t open = line.find('"');
  const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
  if (close != std::string_view::npos) out.text.assign(line.substr(open + 1, close - open - 1));
  ReplaceAll(out.text, "\\n", "\n");
  CutToCharacters(out.text, kMaxTextLength);

  if (!out.text.empty() && out.text[0] == '@') {
    double target = 0;
    if (LeadingNumber(out.text.substr(1), &target) && target > 0 && target < kTextCount) {
      out.kind = Line::kReference;
      out.reference = static_cast<int32_t>(target);
      out.text.clear();
      return out;
    }
  }
  Typography(out.text, japanese);
  out.kind = Line::kText;
  return out;
}

}  // namespace loc
