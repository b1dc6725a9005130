// Tuple: value equality (absent pairs included), the fixed hash code and the text form.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_map>

#include "game/foundation/tuple.h"

namespace game {
namespace {

// Absence is tested at two levels: a whole pair may be absent, and so may an item inside it. In
// both, two absent values are equal and an absent one differs from a present one.
TEST(TupleTest, EqualityComparesBothItems) {
  using Pair = Tuple<std::string, int>;
  EXPECT_EQ(Pair("click_ok", 1), Pair("click_ok", 1));
  EXPECT_FALSE(Pair("click_ok", 1) == Pair("click_ok", 2));
  EXPECT_FALSE(Pair("click_ok", 1) == Pair("click_no", 1));
  const std::optional<Pair> absent;
  EXPECT_TRUE(equals(absent, absent));
  EXPECT_FALSE(equals(absent, std::optional<Pair>(Pair("a", 0))));
  EXPECT_FALSE(equals(std::optional<Pair>(Pair("a", 0)), absent));
  using Maybe = Tuple<std::optional<int>, std::optional<int>>;
  EXPECT_EQ(Maybe(std::nullopt, 2), Maybe(std::nullopt, 2));  // two absent items are equal
}

TEST(TupleTest, HashCodeIs8993Plus23H1PlusH2) {
  // An int hashes to its own value, so this is 8993 + 23 + 2 = 9018. The weight 23 makes the order
  // of the items count.
  EXPECT_EQ((Tuple<int, int>(1, 2).hashCode()), 8993 + 23 * 1 + 2);
  EXPECT_EQ((Tuple<int, int>(-4, 0).hashCode()), 8993 - 92);
  // An absent item contributes 0.
  EXPECT_EQ((Tuple<std::optional<int>, int>(std::nullopt, 5).hashCode()), 8993 + 5);
  // Wraps like 32-bit arithmetic instead of overflowing.
  EXPECT_EQ((Tuple<int, int>(0x7fffffff, 0).hashCode()),
            static_cast<std::int32_t>(8993u + 23u * 0x7fffffffu));
  // The map needs both the hash and equality of Tuple; at() throws if a key built separately
  // doesn't find the entry.
  std::unordered_map<Tuple<int, int>, int> table{{{1, 2}, 3}};
  EXPECT_EQ(table.at(Tuple<int, int>(1, 2)), 3);
}

TEST(TupleTest, TextFormNamesBothItems) {
  EXPECT_EQ((Tuple<std::string, float>("lose_heart", 0.5f).toString()), "Tuple(lose_heart, 0.5)");
  // An absent item prints as nothing, but its separator stays.
  EXPECT_EQ((Tuple<int, std::optional<int>>(3, std::nullopt).toString()), "Tuple(3, )");
  const Tuple<int, int> pair(4, 5);
  EXPECT_EQ(pair.Item1(), 4);
  EXPECT_EQ(pair.Item2(), 5);
}

}  // namespace
}  // namespace game
