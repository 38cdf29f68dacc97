#pragma once
// A growable array of fixed-size items kept contiguously, each item in a slot whose size is the item
// size rounded up to a power of two (so an item's address is a shift away). It either owns objects
// (each slot holds one owned object) or holds plain, trivially copyable records of a chosen size.

#include <cstddef>
#include <cstdint>
#include <memory>

// The base of every object a TData may own; the list destroys its objects through this.
class TDataObject {
public:
  virtual ~TDataObject() = default;
};

class TData {
public:
  explicit TData(bool zeroNew = true);
  ~TData();
  TData(const TData&) = delete;
  TData& operator=(const TData&) = delete;

  // Switches to plain records of n bytes (OwnsObjects becomes false); a new size clears the list.
  void SetItemSize(std::int32_t n);
  // Frees the owned objects, releases the memory.
  void Clear();
  // Grows or shrinks the item count; grown slots are zero-filled when ZeroNew.
  void SetCount(std::int32_t n);
  // Makes room at i (Count becomes max(i, Count) + 1) and returns slot i (nullptr for item size 0).
  void* InsertNew(std::int32_t i);
  void* Add() { return InsertNew(Count); }
  // Removes item i (ignored outside 0 .. Count - 1); an owned object is destroyed with it.
  void Delete(std::int32_t i);
  // Copies ItemSize bytes from source into slot i (ignored outside 0 .. Count - 1).
  void Set(std::int32_t i, const void* source);
  // Address of slot i, nullptr outside 0 .. Count - 1. Valid until the capacity changes.
  void* Get(std::int32_t i) const;
  void* First();
  void* Last() const { return Get(Count - 1); }
  // Moves a running iteration one slot on; nullptr past the last item.
  void* Next(void* current);

  // Owning mode: appends or inserts an object the list then owns.
  void AddObject(std::unique_ptr<TDataObject> object) { InsertObject(Count, std::move(object)); }
  void InsertObject(std::int32_t i, std::unique_ptr<TDataObject> object);
  // The owned object of item i, nullptr when absent.
  TDataObject* Object(std::int32_t i) const;
  template <class T> T* ObjectAs(std::int32_t i) const { return static_cast<T*>(Object(i)); }
  // Takes item i out of the list, handing its object to the caller.
  std::unique_ptr<TDataObject> Extract(std::int32_t i);

  bool ZeroNew;
  std::int32_t ItemSize() const { return FItemSize; }
  std::int32_t SlotShift() const { return FSlotShift; }
  std::int32_t SlotSize() const { return std::int32_t{1} << FSlotShift; }
  std::int32_t Count = 0;
  std::int32_t Capacity = 0;
  std::int32_t Index = 0;
  bool OwnsObjects() const { return FOwnsObjects; }

private:
  std::byte* Slot(std::int32_t i) const { return FData.get() + (static_cast<std::size_t>(i) << FSlotShift); }
  void Reallocate(std::int32_t newCapacity);
  void DestroyObject(std::int32_t i);

  std::unique_ptr<std::byte[]> FData;
  std::int32_t FItemSize = sizeof(TDataObject*);
  std::int32_t FSlotShift = 0;
  bool FOwnsObjects = true;
};
