#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "text/uSorts.h"

namespace {

std::vector<std::int32_t> Iota(std::size_t n) {
  std::vector<std::int32_t> v(n);
  std::iota(v.begin(), v.end(), 0);
  return v;
}

// The stable order of keys: positions by key, ties by position.
template <typename TKey> std::vector<std::int32_t> ExpectedStableOrder(const std::vector<TKey>& keys) {
  std::vector<std::int32_t> order = Iota(keys.size());
  std::stable_sort(order.begin(), order.end(),
                   [&](std::int32_t a, std::int32_t b) { return keys[a] < keys[b]; });
  return order;
}

} // namespace

TEST(SortSigned, StableWithAndWithoutReverse) {
  std::vector<std::int32_t> keys = {3, 1, 3, 1};
  std::vector<std::int32_t> index = Iota(4);
  SortSigned(true, false, index, keys, 4);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{1, 1, 3, 3}));
  EXPECT_EQ(index, (std::vector<std::int32_t>{1, 3, 0, 2}));
  keys = {3, 1, 3, 1};
  index = Iota(4);
  SortSigned(true, true, index, keys, 4);
  EXPECT_EQ(index, (std::vector<std::int32_t>{2, 0, 3, 1}));
  EXPECT_EQ(keys, (std::vector<std::int32_t>{3, 3, 1, 1}));
}

TEST(SortSigned, EveryStableSizeGivesTheStableOrder) {
  // Around the insertion/merge switch (71/72) and the larger sizes, with many equal keys and the
  // extremes of the key type.
  std::mt19937 random(7);
  for (std::size_t n : {2u, 3u, 71u, 72u, 73u, 500u, 511u, 512u, 5000u, 70000u}) {
    std::vector<std::int32_t> keys(n);
    for (auto& k : keys) k = static_cast<std::int32_t>(random() % 9) - 4;
    keys[0] = std::numeric_limits<std::int32_t>::min();
    keys[n - 1] = std::numeric_limits<std::int32_t>::max();
    const auto expected = ExpectedStableOrder(keys);
    std::vector<std::int32_t> index = Iota(n);
    auto sortedKeys = keys;
    SortSigned(true, false, index, sortedKeys, static_cast<std::int32_t>(n));
    ASSERT_EQ(index, expected) << n;
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(sortedKeys[i], keys[index[i]]) << n;
  }
}

TEST(SortSigned, UnstableSortsAndKeepsPairs) {
  std::mt19937 random(11);
  for (std::size_t n : {1u, 2u, 3u, 4u, 10u, 1000u, 20000u}) {
    std::vector<std::int32_t> keys(n);
    for (auto& k : keys) k = static_cast<std::int32_t>(random() % 50);
    const auto original = keys;
    std::vector<std::int32_t> index = Iota(n);
    SortSigned(false, false, index, keys, static_cast<std::int32_t>(n));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << n;
    auto seen = index;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, Iota(n)) << n;
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(keys[i], original[index[i]]);
  }
  // Already sorted, reversed and constant inputs.
  for (int pattern = 0; pattern < 3; ++pattern) {
    std::vector<std::int32_t> keys(100000);
    for (std::size_t i = 0; i < keys.size(); ++i)
      keys[i] = pattern == 0   ? static_cast<std::int32_t>(i)
                : pattern == 1 ? -static_cast<std::int32_t>(i)
                               : 5;
    std::vector<std::int32_t> index = Iota(keys.size());
    SortSigned(false, false, index, keys);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << pattern;
  }
}

TEST(SortSigned, SmallAndOversizedCounts) {
  std::vector<std::int32_t> keys = {5};
  std::vector<std::int32_t> index = {9};
  SortSigned(true, true, index, keys, 1);
  SortSigned(false, true, index, keys, 1);
  EXPECT_EQ(index, (std::vector<std::int32_t>{9}));
  keys = {3, 2, 1};
  index = {0, 1, 2};
  SortSigned(true, false, index, keys, 0);
  SortSigned(true, false, index, keys, -5);
  EXPECT_EQ(index, (std::vector<std::int32_t>{0, 1, 2}));
  SortSigned(true, false, index, keys, 2); // only the first two
  EXPECT_EQ(index, (std::vector<std::int32_t>{1, 0, 2}));
  std::vector<std::int32_t> shortKeys = {2, 1};
  index = {0, 1, 2};
  SortSigned(false, false, index, shortKeys, 99); // limited to the shorter array
  EXPECT_EQ(index, (std::vector<std::int32_t>{1, 0, 2}));
}

TEST(SortUnsignedAndFloat, KeyTypesCompareByValue) {
  std::vector<std::uint32_t> keys = {4294967295u, 0u, 7u};
  std::vector<std::int32_t> index = Iota(3);
  SortUnsigned(false, false, index, keys);
  EXPECT_EQ(index, (std::vector<std::int32_t>{1, 2, 0}));
  std::vector<std::uint32_t> many(1000);
  for (std::size_t i = 0; i < many.size(); ++i)
    many[i] = static_cast<std::uint32_t>((i * 2654435761u) % 7) * 0x40000000u;
  const auto expected = ExpectedStableOrder(many);
  index = Iota(many.size());
  SortUnsigned(true, true, index, many);
  std::reverse(index.begin(), index.end());
  EXPECT_EQ(index, expected);

  std::vector<double> real = {0.5, -1e300, 0.25, 0.5, -0.0, 0.0};
  const auto expectedReal = ExpectedStableOrder(real);
  index = Iota(real.size());
  SortFloat(true, false, index, real);
  EXPECT_EQ(index, expectedReal);
  std::vector<double> bigReal(300);
  for (std::size_t i = 0; i < bigReal.size(); ++i) bigReal[i] = static_cast<double>(i % 13) / 4.0;
  const auto expectedBig = ExpectedStableOrder(bigReal);
  index = Iota(bigReal.size());
  SortFloat(true, false, index, bigReal);
  EXPECT_EQ(index, expectedBig);
}

TEST(StableSorts, SeveralKeysLeastSignificantFirstGiveLexicographicOrder) {
  std::mt19937 random(3);
  const std::size_t n = 3000;
  std::vector<std::int32_t> score(n);
  std::vector<std::uint32_t> buchholz(n);
  std::vector<double> rating(n);
  for (std::size_t i = 0; i < n; ++i) {
    score[i] = static_cast<std::int32_t>(random() % 10) * 5;
    buchholz[i] = random() % 20;
    rating[i] = static_cast<double>(random() % 30) * 10.5;
  }
  std::vector<std::int32_t> index = Iota(n);
  std::vector<double> k3(n);
  std::vector<std::uint32_t> k2(n);
  std::vector<std::int32_t> k1(n);
  for (std::size_t i = 0; i < n; ++i) k3[i] = rating[index[i]];
  SortFloat(true, false, index, k3);
  for (std::size_t i = 0; i < n; ++i) k2[i] = buchholz[index[i]];
  SortUnsigned(true, false, index, k2);
  for (std::size_t i = 0; i < n; ++i) k1[i] = score[index[i]];
  SortSigned(true, false, index, k1);
  std::vector<std::int32_t> expected = Iota(n);
  std::stable_sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
    return std::tie(score[a], buchholz[a], rating[a]) < std::tie(score[b], buchholz[b], rating[b]);
  });
  EXPECT_EQ(index, expected);
}

TEST(SortByCompare, StableAndReversed) {
  const std::vector<int> values = {2, 1, 2, 1, 0};
  std::vector<std::int32_t> index = Iota(values.size());
  const auto byValue = [&](std::int32_t a, std::int32_t b) { return values[a] - values[b]; };
  SortByCompare(index, 5, byValue, false);
  EXPECT_EQ(index, (std::vector<std::int32_t>{4, 1, 3, 0, 2}));
  index = Iota(values.size());
  SortByCompare(index, 5, byValue, true);
  EXPECT_EQ(index, (std::vector<std::int32_t>{2, 0, 3, 1, 4}));

  // A big sort drops the buffer, a comparison that sorts again gets its own.
  std::vector<std::int32_t> big(300000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::int32_t>(big.size() - 1 - i);
  SortByCompare(
      big, static_cast<std::int32_t>(big.size()),
      [](std::int32_t a, std::int32_t b) { return a < b ? -1 : a > b; }, false);
  EXPECT_EQ(big, Iota(big.size()));
  int nested = 0;
  index = Iota(values.size());
  SortByCompare(
      index, 5,
      [&](std::int32_t a, std::int32_t b) {
        std::vector<std::int32_t> inner = {1, 0};
        SortByCompare(
            inner, 2, [](std::int32_t x, std::int32_t y) { return x - y; }, false);
        nested += inner[0] == 0;
        return byValue(a, b);
      },
      false);
  EXPECT_EQ(index, (std::vector<std::int32_t>{4, 1, 3, 0, 2}));
  EXPECT_GT(nested, 0);
}

TEST(SortStrings, LocaleCollationStableAndReversed) {
  SetSortLocale("cs_CZ.UTF-8");
  // Czech: "ch" sorts after "h", "č" after "c".
  const std::vector<std::string> names = {"chata", "hrad", "čaj", "cena", "Adam", "adam"};
  std::vector<std::int32_t> index = Iota(names.size());
  SortStrings(index, names, static_cast<std::int32_t>(names.size()), false);
  EXPECT_EQ(index, (std::vector<std::int32_t>{5, 4, 3, 2, 1, 0}));
  SetSortLocale("en_US");
  index = Iota(names.size());
  SortStrings(index, names, static_cast<std::int32_t>(names.size()), false);
  EXPECT_EQ(index, (std::vector<std::int32_t>{5, 4, 2, 3, 0, 1})); // "č" is a "c" with an accent here

  // Equal strings keep their order (reversed with Reverse), for the key path of larger sorts too.
  for (std::size_t n : {6u, 200u}) {
    std::vector<std::string> strings(n);
    for (std::size_t i = 0; i < n; ++i) strings[i] = i % 2 ? "b" : std::string("a\0z", 3);
    std::vector<std::int32_t> expected = Iota(n);
    std::stable_partition(expected.begin(), expected.end(), [](std::int32_t i) { return i % 2 == 0; });
    index = Iota(n);
    SortStrings(index, strings, static_cast<std::int32_t>(n), false);
    EXPECT_EQ(index, expected) << n;
    index = Iota(n);
    SortStrings(index, strings, static_cast<std::int32_t>(n), true);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(index, expected) << n;
  }
  // Index values outside the strings sort as empty texts.
  index = {1, 7, 0};
  const std::vector<std::string> two = {"b", "a"};
  SortStrings(index, two, 3, false);
  EXPECT_EQ(index, (std::vector<std::int32_t>{7, 1, 0}));
  EXPECT_EQ(CompareStringsLocale("a", "B"), -1);
  EXPECT_EQ(CompareStringsLocale("b", "b"), 0);
  SetSortLocale({});
}
