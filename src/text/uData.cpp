/*
 * Stores items in one block of equal slots, either owned object pointers or plain records copied
 * bytewise. Insertion goes through InsertNew and SetCount, which grows the block by Reallocate;
 * removing an item closes the gap with memmove and keeps the capacity. In owning mode each slot
 * below Count holds null or the only owning pointer to its object, while slots from Count on may
 * hold leftovers and must not be read.
 */
#include "text/uData.h"

#include <algorithm>
#include <cstring>

#include "text/uStrings.h"

namespace {

// Finds the smallest s with 2^s >= size: 12 gives 4, a 16-byte slot, while 0 and 1 give 0. The
// 64-bit shift keeps sizes above 2^30 from overflowing.
std::int32_t ShiftFor(std::int32_t size) {
  std::int32_t s = 0;
  while ((std::int64_t{1} << s) < size) ++s;
  return s;
}

std::int32_t GrownCapacity(std::int32_t capacity, std::int32_t needed) {
  std::size_t wanted = static_cast<std::size_t>(needed);
  return GrowCapacity(static_cast<std::size_t>(capacity), wanted) ? static_cast<std::int32_t>(wanted) : capacity;
}

} // namespace

TData::TData(bool zeroNew) : ZeroNew(zeroNew), FSlotShift(ShiftFor(FItemSize)) {}

TData::~TData() { Clear(); }

void TData::SetItemSize(std::int32_t n) {
  // Must run while FOwnsObjects is still true, or Clear would release the block without destroying
  // the objects.
  if (FOwnsObjects) Clear();
  FOwnsObjects = false;
  n = std::max<std::int32_t>(n, 0);
  if (n == FItemSize) return;
  Clear();
  FItemSize = n;
  FSlotShift = ShiftFor(n);
}

void TData::Clear() {
  if (FOwnsObjects)
    for (std::int32_t i = 0; i < Count; ++i) DestroyObject(i);
  FData.reset();
  Count = Capacity = Index = 0;
}

void TData::Reallocate(std::int32_t newCapacity) {
  if (newCapacity == 0) {
    FData.reset();
  } else {
    const std::size_t bytes = static_cast<std::size_t>(newCapacity) << FSlotShift;
    auto block = std::make_unique_for_overwrite<std::byte[]>(bytes);
    const std::int32_t keep = std::min(Capacity, newCapacity);
    if (keep > 0) std::memcpy(block.get(), FData.get(), static_cast<std::size_t>(keep) << FSlotShift);
    FData = std::move(block);
  }
  Capacity = newCapacity;
}

void TData::SetCount(std::int32_t n) {
  n = std::max<std::int32_t>(n, 0);
  if (FOwnsObjects)
    for (std::int32_t i = n; i < Count; ++i) DestroyObject(i);
  const std::int32_t wanted = GrownCapacity(Capacity, n);
  if (wanted != Capacity) Reallocate(wanted);
  // Owned slots must never hold stale pointers, so they are zeroed whatever ZeroNew says.
  if (n > Count && (ZeroNew || FOwnsObjects))
    std::memset(Slot(Count), 0, static_cast<std::size_t>(n - Count) << FSlotShift);
  Count = n;
}

void* TData::InsertNew(std::int32_t i) {
  if (i < 0) i = 0;
  const std::int32_t old = Count;
  // An i past the end creates a gap as well: with Count 3, inserting at 5 makes Count 6, and slots
  // 3 and 4 are filler.
  SetCount(std::max(i, Count) + 1);
  if (i < old) std::memmove(Slot(i + 1), Slot(i), static_cast<std::size_t>(old - i) << FSlotShift);
  // After the move slot i still holds its old pointer; left there, two slots would own one object.
  if (ZeroNew || FOwnsObjects) std::memset(Slot(i), 0, static_cast<std::size_t>(1) << FSlotShift);
  return FItemSize == 0 ? nullptr : Slot(i);
}

void TData::Delete(std::int32_t i) {
  if (i < 0 || i >= Count) return;
  if (FOwnsObjects) DestroyObject(i);
  if (i < Count - 1) std::memmove(Slot(i), Slot(i + 1), static_cast<std::size_t>(Count - 1 - i) << FSlotShift);
  --Count;
}

void TData::Set(std::int32_t i, const void* source) {
  // Owning lists refuse raw bytes, which would overwrite an owned pointer and leak its object.
  if (i < 0 || i >= Count || FOwnsObjects || FItemSize == 0) return;
  std::memcpy(Slot(i), source, static_cast<std::size_t>(FItemSize));
}

void* TData::Get(std::int32_t i) const { return i < 0 || i >= Count ? nullptr : Slot(i); }

void* TData::First() {
  Index = 0;
  return Get(0);
}

void* TData::Next(void* current) {
  ++Index;
  if (current == nullptr || Count == 0) return nullptr;
  auto* next = static_cast<std::byte*>(current) + SlotSize();
  return next < Slot(Count) ? next : nullptr;
}

void TData::InsertObject(std::int32_t i, std::unique_ptr<TDataObject> object) {
  if (!FOwnsObjects) return;
  if (i < 0) i = 0;
  // The slot is made before the release, so if the allocation throws, the unique_ptr still frees
  // the object.
  void* slot = InsertNew(i);
  TDataObject* raw = object.release();
  std::memcpy(slot, &raw, sizeof raw);
}

TDataObject* TData::Object(std::int32_t i) const {
  if (!FOwnsObjects) return nullptr;
  const void* slot = Get(i);
  if (slot == nullptr) return nullptr;
  TDataObject* raw = nullptr;
  std::memcpy(&raw, slot, sizeof raw);
  return raw;
}

std::unique_ptr<TDataObject> TData::Extract(std::int32_t i) {
  std::unique_ptr<TDataObject> object(Object(i));
  if (object) std::memset(Slot(i), 0, sizeof(TDataObject*));
  if (i >= 0 && i < Count) {
    if (i < Count - 1) std::memmove(Slot(i), Slot(i + 1), static_cast<std::size_t>(Count - 1 - i) << FSlotShift);
    --Count;
  }
  return object;
}

void TData::DestroyObject(std::int32_t i) {
  TDataObject* raw = Object(i);
  // Cleared before the destructor runs, so a look into the list from there finds null instead of a
  // half-destroyed object.
  std::memset(Slot(i), 0, sizeof raw);
  std::unique_ptr<TDataObject> owned(raw);
}
