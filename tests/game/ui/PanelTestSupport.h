// What the popup, item panel and menu tests share: arrays and item records made as game code
// makes them, and item slots of a container shown as a player would hover them.
#pragma once
#include <string>

#include "tests/game/ui/ButtonTestSupport.h"

namespace game_test {

constexpr int32_t kObjInvBtn = 90;

inline ksl::Value ArrayOf(std::initializer_list<ksl::Value> values) {
  ksl::Value array = CallBuiltin("array_create", {int32_t(values.size()), 0});
  int32_t i = 0;
  for (const ksl::Value& v : values) CallBuiltin("array_set", {array, i++, v});
  return array;
}

// A slot record: item number, name, icon frame, description, category and rarity; the rest 0.
inline ksl::Value ItemRecord(double item, const char* name, const char* description, double category = 0,
                             double rarity = 0, double frame = 1) {
  ksl::Value record = CallBuiltin("array_create", {17, 0});
  CallBuiltin("array_set", {record, 0, item});
  CallBuiltin("array_set", {record, 1, name});
  CallBuiltin("array_set", {record, 2, frame});
  CallBuiltin("array_set", {record, 3, description});
  CallBuiltin("array_set", {record, 7, category});
  CallBuiltin("array_set", {record, 8, 10});
  CallBuiltin("array_set", {record, 16, rarity});
  return record;
}

class PanelRun : public ButtonRun {
 protected:
  // A hovered, active slot button of a container at (x, y).
  CInstance* Slot(double container, double index, double x = 100, double y = 100) {
    CInstance* slot = Make(kObjInvBtn, x, y);
    Set(slot, "alignment", container);
    Set(slot, "type", index);
    Set(slot, "active", true);
    Set(slot, "mouseover", true);
    Set(slot, "mouseover_time", 0);
    Set(slot, "pc_item_LMB_menu", false);
    Set(slot, "pc_item_RMB_menu", false);
    return slot;
  }
  // The arguments of each panel asked for since the mark, as the log holds them.
  std::vector<std::vector<ksl::Value>> Panels() const {
    std::vector<std::vector<ksl::Value>> panels;
    for (const LoggedCall& c : CallsOf("draw_tooltip")) panels.push_back(c.args);
    return panels;
  }
  std::vector<std::string> Outlined() const {
    std::vector<std::string> texts;
    for (const LoggedCall& c : CallsOf("draw_text_outline")) texts.push_back(c.args.size() > 4 ? c.args[4].Text() : "");
    return texts;
  }
};

}  // namespace game_test
