/*
 * Calls a native function whose signature is known only at run time, by casting its address to the
 * function type of the same shape. Templates generate one wrapper per shape and put them into
 * tables at compile time. DLL_CallNative turns the string flags into a bit mask, Pick uses count
 * and mask to find the wrapper, and the wrapper unpacks the two argument arrays into a real call.
 */
#include "runtime/Files/Extension/DLLCallForms.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

using Text = const char*;

// Chooses both the parameter's type and the array it is read from. The two arrays share one index,
// so neither is packed.
template <unsigned IsText>
struct Arg;
template <>
struct Arg<0> {
  using Type = double;
  static double Get(const double* numbers, const Text*, size_t i) { return numbers[i]; }
};
template <>
struct Arg<1> {
  using Type = Text;
  static Text Get(const double*, const Text* texts, size_t i) { return texts[i]; }
};

template <typename R>
using Form = R (*)(void* entry, const double* numbers, const Text* texts);

// Mixed form: bit i of Bits says argument i is a text.
template <typename R, unsigned Bits, size_t... I>
R CallMixed(void* entry, [[maybe_unused]] const double* numbers, [[maybe_unused]] const Text* texts,
            std::index_sequence<I...>) {
  using Function = R (*)(typename Arg<(Bits >> I) & 1u>::Type...);
  // With three arguments and Bits 5 (binary 101) the function type takes text, double, text, and
  // the call passes texts[0], numbers[1], texts[2].
  return reinterpret_cast<Function>(entry)(Arg<(Bits >> I) & 1u>::Get(numbers, texts, I)...);
}
template <typename R, size_t N, unsigned Bits>
R Mixed(void* entry, const double* numbers, const Text* texts) {
  return CallMixed<R, Bits>(entry, numbers, texts, std::make_index_sequence<N>{});
}
template <typename R, size_t N, size_t... B>
constexpr std::array<Form<R>, sizeof...(B)> MixedRow(std::index_sequence<B...>) {
  // Element B is the wrapper for mask B, so the mask serves directly as the index.
  return {&Mixed<R, N, unsigned(B)>...};
}
template <typename R, size_t N>
constexpr auto kMixed = MixedRow<R, N>(std::make_index_sequence<size_t(1) << N>{});

// Numbers-only form: N doubles.
template <size_t>
using Double = double;
template <typename R, size_t... I>
R CallNumbers(void* entry, const double* numbers, std::index_sequence<I...>) {
  using Function = R (*)(Double<I>...);
  return reinterpret_cast<Function>(entry)(numbers[I]...);
}
template <typename R, size_t N>
R Numbers(void* entry, const double* numbers, const Text*) {
  return CallNumbers<R>(entry, numbers, std::make_index_sequence<N>{});
}
template <typename R, size_t... N>
constexpr std::array<Form<R>, sizeof...(N)> NumbersRow(std::index_sequence<N...>) {
  // Element 0 takes 5 doubles and element 11 takes 16, matching the `argCount - 5` in Pick.
  return {&Numbers<R, N + 5>...};
}
template <typename R>
constexpr auto kNumbers = NumbersRow<R>(std::make_index_sequence<12>{});

// The count must not be negative, and no bit at or above it may be set, or the index would leave
// the table; DLL_CallNative ensures both.
template <typename R>
Form<R> Pick(int32_t argCount, unsigned bits) {
  switch (argCount) {
    case 0:
      return kMixed<R, 0>[bits];
    case 1:
      return kMixed<R, 1>[bits];
    case 2:
      return kMixed<R, 2>[bits];
    case 3:
      return kMixed<R, 3>[bits];
    case 4:
      return kMixed<R, 4>[bits];
    default:
      return bits == 0 && argCount <= 16 ? kNumbers<R>[size_t(argCount - 5)] : nullptr;
  }
}

}  // namespace

bool DLL_CallNative(void* entry, int32_t argCount, const int32_t* argIsString,
                    const double* numbers, const char* const* texts, bool resultIsString,
                    DLLCallResult* result) {
  // Checked before the loop, which also keeps the shift below within the mask's width.
  if (argCount < 0 || argCount > 16) return false;
  unsigned bits = 0;
  for (int32_t i = 0; i < argCount; ++i) {
    if (argIsString[i] != 0) bits |= 1u << i;
  }
  // The result's type is part of the signature, so it selects the table too. Only the matching
  // member of `result` is written.
  if (resultIsString) {
    Form<Text> call = Pick<Text>(argCount, bits);
    if (call == nullptr) return false;
    result->text = call(entry, numbers, texts);
  } else {
    Form<double> call = Pick<double>(argCount, bits);
    if (call == nullptr) return false;
    result->number = call(entry, numbers, texts);
  }
  return true;
}
