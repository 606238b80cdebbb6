/*
 * Reads a request for pictures into the moments that concern one test. Each ';'-separated entry is
 * split at its first colon, its road matched against the test, and its moment read as a frame
 * number or as a step with an optional frame offset. Malformed entries become messages while the
 * rest are still read, so one request can yield both.
 */
#include "tests/game/harness/Shots.h"

#include <fnmatch.h>

#include <cctype>

namespace playthrough {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool AllDigits(std::string_view s) {
  // Nine digits at most keeps the later std::stoi in range: 999999999 fits a 32-bit int, while ten
  // digits might not.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A parameterised test's '/' reads as the '_' of its folder's name.
std::string Slashless(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '/') c = '_';
  }
  return out;
}

// A road names the test, its suite, or a pattern of them with '*' and '?' (as --gtest_filter's).
bool NamesRoad(std::string_view road, std::string_view test) {
  const std::string r = Slashless(road), t = Slashless(test);
  return r == t.substr(0, t.find('.')) || fnmatch(r.c_str(), t.c_str(), 0) == 0;
}

}  // namespace

std::string StepKey(std::string_view name) {
  if (name.size() > 4 && name.substr(name.size() - 4) == ".png") name.remove_suffix(4);
  // The length test ensures that something is left once ten characters go: "screen_05_map" gives
  // "map", while a bare "screen_05_" keeps its prefix.
  if (name.size() > 10 && name.substr(0, 7) == "screen_" && std::isdigit(static_cast<unsigned char>(name[7])) &&
      std::isdigit(static_cast<unsigned char>(name[8])) && name[9] == '_') {
    name.remove_prefix(10);
  }
  std::string key(name);
  for (char& c : key) {
    const auto u = static_cast<unsigned char>(c);
    c = std::isalnum(u) ? char(std::tolower(u)) : '_';
  }
  return key;
}

ShotsAsked ShotsFor(std::string_view spec, std::string_view test) {
  ShotsAsked asked;
  while (!spec.empty()) {
    const size_t end = spec.find(';');
    const std::string_view entry = Trimmed(spec.substr(0, end));
    spec = end == std::string_view::npos ? std::string_view() : spec.substr(end + 1);
    if (entry.empty()) continue;
    const size_t colon = entry.find(':');
    const std::string_view road = colon == std::string_view::npos ? std::string_view() : Trimmed(entry.substr(0, colon));
    const std::string_view moment = colon == std::string_view::npos ? std::string_view() : Trimmed(entry.substr(colon + 1));
    // Checked before the road is matched, so a malformed entry is reported whichever test is
    // asking.
    if (road.empty() || moment.empty()) {
      asked.faults.push_back("KV_SHOT entry \"" + std::string(entry) + "\" is not <road>:<frame or step>");
      continue;
    }
    if (!NamesRoad(road, test)) continue;
    ShotMoment shot;
    shot.asked = std::string(moment);
    if (AllDigits(moment)) {
      shot.frame = std::stoi(std::string(moment));
    } else {
      std::string_view step = moment;
      // The last '+' counts only when digits follow it: "bank+3" gives step "bank" and after 3,
      // whereas "a+b" stays one name and folds to "a_b".
      const size_t plus = moment.rfind('+');
      if (plus != std::string_view::npos && AllDigits(Trimmed(moment.substr(plus + 1)))) {
        shot.after = std::stoi(std::string(Trimmed(moment.substr(plus + 1))));
        step = Trimmed(moment.substr(0, plus));
      }
      shot.step = StepKey(step);
      if (shot.step.empty()) {
        asked.faults.push_back("KV_SHOT entry \"" + std::string(entry) + "\" names no step");
        continue;
      }
    }
    // A step leaves frame at -1, so frame 0 is a valid request: "120" gives shot_frame_120.png,
    // "bank+3" gives shot_bank_plus_3.png.
    shot.file = "shot_" + (shot.frame >= 0 ? "frame_" + std::to_string(shot.frame)
                                           : shot.step + (shot.after > 0 ? "_plus_" + std::to_string(shot.after) : "")) +
                ".png";
    asked.moments.push_back(std::move(shot));
  }
  return asked;
}

}  // namespace playthrough
