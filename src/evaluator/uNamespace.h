#pragma once
// The process-wide registry of every operator and named function of expressions. Names are matched
// without regard to letter case; registering a name again replaces the earlier entry.
//
// Adding functions from another unit (for example the rating functions of the "Chess" namespace):
//
//   TVector Expected(const TVector& a, const TVector& b) { ... }
//   TVector Performance(std::span<const TVector> args) { ... }   // any number of arguments
//   void RegisterChessFunctions() {
//     AddFunction("Chess", "Expected", Expected, "(Rating;OpponentRating) https://...");
//     AddFunction("Chess", "Performance", Performance, "https://...");
//   }
//
// The argument count comes from the shape of the function passed (0 to 3 vectors, or a span for any
// number). Call the registration once at start, before the first evaluation; it may run before or after
// the built-in namespaces are registered. Registration is not thread-safe (main thread only).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "evaluator/uVector.h"

using TFunction0 = TVector (*)();
using TFunction1 = TVector (*)(const TVector& a);
using TFunction2 = TVector (*)(const TVector& a, const TVector& b);
using TFunction3 = TVector (*)(const TVector& a, const TVector& b, const TVector& c);
using TFunctionN = TVector (*)(std::span<const TVector> args);

struct TFunction {
  std::string Name;
  std::string Namespace;      // for display only
  std::int32_t ArgCount = 0;  // 0 to 3, or -1 for any number
  TFunction0 Code0 = nullptr; // exactly one Code is set, by ArgCount
  TFunction1 Code1 = nullptr;
  TFunction2 Code2 = nullptr;
  TFunction3 Code3 = nullptr;
  TFunctionN CodeN = nullptr;
  std::string Description;

  TVector Call(std::span<const TVector> args) const;
};

void AddFunction(std::string_view nameSpace, std::string_view name, TFunction0 code, std::string_view description);
void AddFunction(std::string_view nameSpace, std::string_view name, TFunction1 code, std::string_view description);
void AddFunction(std::string_view nameSpace, std::string_view name, TFunction2 code, std::string_view description);
void AddFunction(std::string_view nameSpace, std::string_view name, TFunction3 code, std::string_view description);
void AddFunction(std::string_view nameSpace, std::string_view name, TFunctionN code, std::string_view description);

// The entry of that name when count is -1, or it takes any number, or exactly count arguments.
const TFunction* FindFunction(std::string_view name, std::int32_t count = -1);
// The function's result, or the empty vector when no entry of that name takes args.size() arguments.
TVector CallFunction(std::string_view name, std::span<const TVector> args);
// Every registered entry, ordered by namespace and name (for help lists).
std::vector<const TFunction*> RegisteredFunctions();

// Registers the built-in namespaces once; later calls do nothing. Lookups call it themselves, so it
// need not be called explicitly, but doing so at start keeps the first evaluation cheap.
void RegisterAllFunctions();

// The program-wide variable "x"; nothing in the program sets it.
extern TVector VariableX;
