/*
 * Holds one table of callable functions, keyed by upper-case name, and dispatches calls to them.
 * The AddFunction overloads fill a TFunction and pass it to Store; FindFunction and
 * RegisteredFunctions first make sure the built-in entries exist and then hand out pointers into
 * the table. CallFunction joins lookup and call and turns a failed lookup into an empty vector.
 */
#include "evaluator/uNamespace.h"

#include <algorithm>
#include <unordered_map>

#include "evaluator/uGoniometricFunctions.h"
#include "evaluator/uLogicFunctions.h"
#include "evaluator/uMathFunctions.h"
#include "evaluator/uPhysicsFunctions.h"
#include "evaluator/uStatisticsFunctions.h"

TVector VariableX;

namespace {

// Maps ASCII letters only and ignores the locale, so the bytes of other UTF-8 characters stay
// intact and names differing in the case of such letters remain distinct.
std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Created on first use, so a unit can register functions even while static objects are still being
// initialized. The large bucket count avoids rehashing as entries are added.
std::unordered_map<std::string, TFunction>& Table() {
  static std::unordered_map<std::string, TFunction> table(10240);
  return table;
}

void Store(TFunction f) {
  // The key has to be built before f is moved from. insert_or_assign overwrites an existing entry
  // in place, so pointers handed out earlier stay valid and then show the new function.
  std::string key = Upper(f.Name);
  Table().insert_or_assign(std::move(key), std::move(f));
}

// Leaves every Code pointer null; the calling overload must set the one that belongs to argCount,
// because Call uses it unchecked.
TFunction Entry(std::string_view nameSpace, std::string_view name, std::int32_t argCount, std::string_view description) {
  TFunction f;
  f.Name = name;
  f.Namespace = nameSpace;
  f.ArgCount = argCount;
  f.Description = description;
  return f;
}

bool Registered = false;

} // namespace

// The size test guards the indexing: a wrong number of arguments gives an empty vector. Functions
// for any number get the span as it is, even when empty, and must handle that themselves.
TVector TFunction::Call(std::span<const TVector> args) const {
  switch (ArgCount) {
  case 0: return args.empty() ? Code0() : TVector{};
  case 1: return args.size() == 1 ? Code1(args[0]) : TVector{};
  case 2: return args.size() == 2 ? Code2(args[0], args[1]) : TVector{};
  case 3: return args.size() == 3 ? Code3(args[0], args[1], args[2]) : TVector{};
  default: return CodeN(args);
  }
}

void AddFunction(std::string_view nameSpace, std::string_view name, TFunction0 code, std::string_view description) {
  TFunction f = Entry(nameSpace, name, 0, description);
  f.Code0 = code;
  Store(std::move(f));
}

void AddFunction(std::string_view nameSpace, std::string_view name, TFunction1 code, std::string_view description) {
  TFunction f = Entry(nameSpace, name, 1, description);
  f.Code1 = code;
  Store(std::move(f));
}

void AddFunction(std::string_view nameSpace, std::string_view name, TFunction2 code, std::string_view description) {
  TFunction f = Entry(nameSpace, name, 2, description);
  f.Code2 = code;
  Store(std::move(f));
}

void AddFunction(std::string_view nameSpace, std::string_view name, TFunction3 code, std::string_view description) {
  TFunction f = Entry(nameSpace, name, 3, description);
  f.Code3 = code;
  Store(std::move(f));
}

void AddFunction(std::string_view nameSpace, std::string_view name, TFunctionN code, std::string_view description) {
  TFunction f = Entry(nameSpace, name, -1, description);
  f.CodeN = code;
  Store(std::move(f));
}

// A name has a single entry, so it cannot be overloaded by argument count: "sin" with count 2
// gives nullptr because Sin takes one. The table keeps ownership of the result.
const TFunction* FindFunction(std::string_view name, std::int32_t count) {
  RegisterAllFunctions();
  const auto it = Table().find(Upper(name));
  if (it == Table().end()) return nullptr;
  const TFunction& f = it->second;
  return count == -1 || f.ArgCount == -1 || f.ArgCount == count ? &f : nullptr;
}

TVector CallFunction(std::string_view name, std::span<const TVector> args) {
  const TFunction* f = FindFunction(name, static_cast<std::int32_t>(args.size()));
  return f == nullptr ? TVector{} : f->Call(args);
}

std::vector<const TFunction*> RegisteredFunctions() {
  RegisterAllFunctions();
  std::vector<const TFunction*> list;
  for (const auto& [key, f] : Table()) list.push_back(&f);
  std::sort(list.begin(), list.end(), [](const TFunction* a, const TFunction* b) {
    // The hash table has no useful order of its own. Upper-case names are unique in it, so this
    // comparison leaves no ties and the list comes out the same each time.
    return a->Namespace != b->Namespace ? a->Namespace < b->Namespace : Upper(a->Name) < Upper(b->Name);
  });
  return list;
}

void RegisterAllFunctions() {
  if (Registered) return;
  // Set before the calls below, so a lookup made during registration would return at once instead
  // of recursing.
  Registered = true;
  // A namespace registered earlier by another unit keeps its own entries unless a name collides;
  // the built-in ones are registered in a fixed order so a collision resolves the same way each run.
  RegisterMathFunctions();
  RegisterLogicFunctions();
  RegisterGoniometricFunctions();
  RegisterStatisticsFunctions();
  RegisterPhysicsFunctions();
}
