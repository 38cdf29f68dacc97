/*
 * Registers Gravity, which accepts any number of arguments but reads only the first; without one
 * it returns the standard value.
 */
#include "evaluator/uPhysicsFunctions.h"

#include "evaluator/uNamespace.h"

namespace {

TVector FGravity(std::span<const TVector> args) {
  constexpr long double Standard = 9.80665L;
  if (args.empty()) return {Standard};
  const long double r = Scalar(args[0]);
  // The negated test rejects NaN along with zero and negative radii.
  if (!(r > 0)) return {};
  return {Standard / (r / 6378000.0L)};
}

} // namespace

void RegisterPhysicsFunctions() {
  AddFunction("Physics", "Gravity", FGravity, "(Radius) https://en.wikipedia.org/wiki/Gravity_of_Earth");
}
