/*
 * Answers the runtime's random calls from a queue that a test fills in advance. The chaining
 * methods add answers at the back, and the Next methods check the front one through Head, copy its
 * result out and drop it. They return false when they have no scripted result, be it for an empty
 * queue or after a reported mismatch. The constructor registers the object in g_RandomScript.
 */
#include "tests/game/harness/ScriptedRandom.h"

#include <gtest/gtest.h>

#include "runtime/Files/Code/ValueOperators.h"

namespace game_test {

namespace {

const char* KindName(int kind) {
  static const char* const kNames[] = {"random", "irandom", "choose", "a shuffle"};
  // Indexed by the value of Kind, so the names must keep that enum's order.
  return kNames[kind];
}

}  // namespace

ScriptedRandom::ScriptedRandom() { g_RandomScript = this; }

ScriptedRandom::~ScriptedRandom() {
  // If a script built later has taken over the global, its registration stays.
  if (g_RandomScript == this) g_RandomScript = nullptr;
}

ScriptedRandom& ScriptedRandom::Random(double result) {
  queue_.push_back({Kind::Random, result, {}, {}});
  return *this;
}

ScriptedRandom& ScriptedRandom::Irandom(double result) {
  queue_.push_back({Kind::Irandom, result, {}, {}});
  return *this;
}

ScriptedRandom& ScriptedRandom::Choose(const ksl::Value& result) {
  queue_.push_back({Kind::Choose, 0, result, {}});
  return *this;
}

ScriptedRandom& ScriptedRandom::Shuffle(std::initializer_list<int32_t> order) {
  queue_.push_back({Kind::Shuffle, 0, {}, order});
  return *this;
}

const ScriptedRandom::Answer* ScriptedRandom::Head(Kind kind, const char* call) {
  if (queue_.empty()) return nullptr;
  const Answer& head = queue_.front();
  if (head.kind != kind) {
    ADD_FAILURE() << "the game called " << call << " while the next scripted answer is for "
                  << KindName(int(head.kind));
    // The answer stays queued: with a Choose in front, an irandom call fails the test and the
    // Choose still waits.
    return nullptr;
  }
  return &head;
}

bool ScriptedRandom::NextNumber(RandomCall call, double* result) {
  const bool irandom = call == RandomCall::Irandom;
  const Answer* head = Head(irandom ? Kind::Irandom : Kind::Random, irandom ? "irandom" : "random");
  if (head == nullptr) return false;
  *result = head->number;
  // head points into the queue, so its number is read before the pop.
  queue_.pop_front();
  return true;
}

bool ScriptedRandom::NextChoice(int32_t count, const RValue* const* values, int32_t* picked) {
  const Answer* head = Head(Kind::Choose, "choose");
  if (head == nullptr) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (RValue_Equal(values[i], head->value.Raw())) {
      *picked = i;
      queue_.pop_front();
      return true;
    }
  }
  ADD_FAILURE() << "choose was not given the scripted value " << head->value.Text();
  // Unlike a call of the wrong kind, an unmatched value uses up its answer.
  queue_.pop_front();
  return false;
}

bool ScriptedRandom::NextOrder(int32_t count, int32_t* order) {
  const Answer* head = Head(Kind::Shuffle, "a shuffle");
  if (head == nullptr) return false;
  bool fits = int32_t(head->order.size()) == count;
  if (fits) {
    for (int32_t k = 0; k < count; ++k) order[k] = head->order[size_t(k)];
  } else {
    ADD_FAILURE() << "a shuffle of " << count << " elements met a scripted order of "
                  << head->order.size();
  }
  queue_.pop_front();
  return fits;
}

}  // namespace game_test
