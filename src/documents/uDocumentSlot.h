#pragma once
// The application's active-document data, as the document manager moves it. The application keeps
// its current document in ordinary variables (here: the active tournament); the manager parks that
// content in the leaving document's block and puts the arriving document's block back, so code
// always works on the current document through its usual variables and a switch is a move, never
// a copy of the data.

#include <memory>
#include <utility>

// A parked document's data; the slot that made it knows its real type.
class TDocumentBlock {
public:
  virtual ~TDocumentBlock() = default;
};

class TDocumentSlot {
public:
  virtual ~TDocumentSlot() = default;
  // Moves the application's current data out; the application is left with empty data.
  virtual std::unique_ptr<TDocumentBlock> Take() = 0;
  // Moves a document's data in; nullptr leaves (and makes) the application's data empty.
  virtual void Put(std::unique_ptr<TDocumentBlock> block) = 0;
};

// A slot over one variable of a default-constructible, movable type: empty is T{}.
template <class T> class TTypedSlot : public TDocumentSlot {
public:
  struct TBlock : TDocumentBlock {
    explicit TBlock(T value) : Value(std::move(value)) {}
    T Value;
  };

  explicit TTypedSlot(T& variable) : Variable(variable) {}

  std::unique_ptr<TDocumentBlock> Take() override {
    auto block = std::make_unique<TBlock>(std::move(Variable));
    Variable = T{};
    return block;
  }
  void Put(std::unique_ptr<TDocumentBlock> block) override {
    Variable = block ? std::move(static_cast<TBlock&>(*block).Value) : T{};
  }
  // The value parked in a block this slot made; nullptr for an empty block.
  static T* Parked(TDocumentBlock* block) { return block ? &static_cast<TBlock*>(block)->Value : nullptr; }

private:
  T& Variable;
};
