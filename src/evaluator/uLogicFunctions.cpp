/*
 * Registers the constants false and true and the bitwise operations. Fold turns a step on two
 * operands into a function over any number of arguments, applied from left to right.
 */
#include "evaluator/uLogicFunctions.h"

#include <string>

#include "evaluator/uNamespace.h"

namespace {

const std::string Wiki = "https://en.wikipedia.org/wiki/";

// One argument comes back unchanged, without being rounded to an integer. With more, the order
// matters for shifts: shl(1;2;3) is (1 << 2) << 3 = 32.
template <TVector (*Op)(const TVector&, const TVector&)> TVector Fold(std::span<const TVector> args) {
  if (args.empty()) return {};
  TVector r = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) r = Op(r, args[i]);
  return r;
}

// The complement covers all 64 bits, so the result is not limited to 0 and 1: nor(1;2) is ~3 = -4.
TVector NorStep(const TVector& a, const TVector& b) {
  TVector r = Or(a, b);
  for (long double& x : r) x = static_cast<long double>(~RoundToInt64(x));
  return r;
}

TVector FFalse() { return {0}; }
TVector FTrue() { return {1}; }

} // namespace

void RegisterLogicFunctions() {
  AddFunction("Logic", "false", FFalse, Wiki + "Boolean_data_type");
  AddFunction("Logic", "true", FTrue, Wiki + "Boolean_data_type");
  AddFunction("Logic", "shl", Fold<ShiftLeft>, Wiki + "Logical_shift");
  AddFunction("Logic", "shr", Fold<ShiftRight>, Wiki + "Logical_shift");
  AddFunction("Logic", "and", Fold<And>, Wiki + "Bitwise_operation#AND");
  AddFunction("Logic", "or", Fold<Or>, Wiki + "Bitwise_operation#OR");
  AddFunction("Logic", "nor", Fold<NorStep>, Wiki + "Logical_NOR");
  AddFunction("Logic", "xor", Fold<Xor>, Wiki + "Bitwise_operation#XOR");
  AddFunction("Logic", "xnor", Fold<Xnor>, Wiki + "XNOR_gate");
}
