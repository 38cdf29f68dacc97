#include <gtest/gtest.h>

#include <cstring>

#include "text/uData.h"

namespace {

struct TCounted : TDataObject {
  explicit TCounted(int& alive) : Alive(alive) { ++Alive; }
  ~TCounted() override { --Alive; }
  int& Alive;
};

TEST(TData, SlotSizeIsItemSizeRoundedUpToPowerOfTwo) {
  TData data;
  for (auto [item, slot] : {std::pair{24, 32}, {20, 32}, {4, 4}, {1, 1}, {33, 64}}) {
    data.SetItemSize(item);
    EXPECT_EQ(data.SlotSize(), slot) << item;
    EXPECT_FALSE(data.OwnsObjects());
  }
}

TEST(TData, CapacityGrowsByPowersOfTwoFromEight) {
  TData data;
  data.SetItemSize(4);
  data.Add();
  EXPECT_EQ(data.Capacity, 8);
  for (int i = 0; i < 8; ++i) data.Add();
  EXPECT_EQ(data.Count, 9);
  EXPECT_EQ(data.Capacity, 16);
  data.SetCount(0);
  EXPECT_EQ(data.Capacity, 0);
}

TEST(TData, RecordsInsertDeleteAndIterate) {
  TData data;
  data.SetItemSize(sizeof(int));
  data.Add();
  data.Add();
  const int ten = 10, thirty = 30;
  data.Set(0, &ten);
  data.Set(1, &thirty);
  data.Set(2, &ten); // outside: ignored
  *static_cast<int*>(data.InsertNew(1)) = 20;
  std::vector<int> seen;
  for (void* p = data.First(); p != nullptr; p = data.Next(p)) seen.push_back(*static_cast<int*>(p));
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));

  data.Delete(5); // beyond Count: nothing
  data.Delete(2); // the last: only Count drops
  EXPECT_EQ(data.Count, 2);
  EXPECT_EQ(data.Get(2), nullptr);
  data.Delete(0);
  EXPECT_EQ(*static_cast<int*>(data.Get(0)), 20);

  // Inserting beyond the end zero-fills the gap.
  data.InsertNew(3);
  EXPECT_EQ(data.Count, 4);
  EXPECT_EQ(*static_cast<int*>(data.Get(2)), 0);
}

TEST(TData, OwnedObjectsAreFreedOnDeleteClearAndDestruction) {
  int alive = 0;
  {
    TData data;
    for (int i = 0; i < 3; ++i) data.AddObject(std::make_unique<TCounted>(alive));
    EXPECT_EQ(alive, 3);
    data.Delete(1);
    EXPECT_EQ(alive, 2);
    auto taken = data.Extract(0);
    EXPECT_EQ(data.Count, 1);
    taken.reset();
    EXPECT_EQ(alive, 1);
    data.AddObject(std::make_unique<TCounted>(alive));
    data.Clear();
    EXPECT_EQ(alive, 0);
    data.AddObject(std::make_unique<TCounted>(alive));
  }
  EXPECT_EQ(alive, 0);
}

} // namespace
