// The queue of answers a test gives the random built-ins, in the order the game asks for them:
// run.Random().Irandom(3).Random(0.25).Choose("b").Shuffle({2, 0, 1}). Each answer is for one
// kind of call; a call of another kind while an answer waits fails the test (the game asked
// for something else than the test expected) and draws. With the queue empty the real generator
// draws. Installed as the runtime's random script for the run's length.
#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Base/RandomScript.h"
#include "runtime/Files/Code/KSL.h"

namespace game_test {

class ScriptedRandom : public RandomScript {
 public:
  ScriptedRandom();
  ~ScriptedRandom() override;

  ScriptedRandom& Random(double result);   // random, random_range
  ScriptedRandom& Irandom(double result);  // irandom, irandom_range
  ScriptedRandom& Choose(const ksl::Value& result);  // one of the values choose is given
  ScriptedRandom& Shuffle(std::initializer_list<int32_t> order);  // order[k]: old position at k
  // Every later randomize seeds the generator with `seed` instead of the clock's.
  ScriptedRandom& RandomizeSeed(uint32_t seed);
  // Answers not yet taken.
  size_t Pending() const { return queue_.size(); }

  bool NextNumber(RandomCall call, double* result) override;
  bool NextChoice(int32_t count, const RValue* const* values, int32_t* picked) override;
  bool NextOrder(int32_t count, int32_t* order) override;
  bool NextSeed(uint32_t* seed) override;

 private:
  enum class Kind { Random, Irandom, Choose, Shuffle };
  struct Answer {
    Kind kind;
    double number = 0;
    ksl::Value value;
    std::vector<int32_t> order;
  };
  // The head answer when it is of that kind; else null (and a failure when one of another
  // kind waits).
  const Answer* Head(Kind kind, const char* call);

  std::deque<Answer> queue_;
  bool seedGiven_ = false;
  uint32_t seed_ = 0;
};

}  // namespace game_test
