// checkJsonLimits: depth counted on brackets outside strings only (escaped quotes included),
// the boundary at exactly the limit, and the size limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/json_limits.h"

namespace engine {
namespace {

TEST(JsonLimitsTest, DepthCountsOnlyBracketsOutsideStrings) {
  struct Case {
    std::string text;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"[[[]]]", true},
      {"[[[[]]]]", false},
      {R"(["[[[[[[", {"a": "{{{{"}])", true},
      {R"(["\"[[[[["])", true},
      {R"(["\\", [[[]]]])", false},   // the escaped backslash does not hide the closing quote
      {R"([[[]],[[]],[[]]])", true},  // siblings do not add up
  };
  for (const Case& c : cases)
    EXPECT_EQ(checkJsonLimits(c.text, 100, 3).empty(), c.accepted) << c.text;
  EXPECT_EQ(checkJsonLimits("[[[[]]]]", 100, 3), "nesting deeper than 3 levels");
}

TEST(JsonLimitsTest, TextLongerThanTheLimitIsRefused) {
  EXPECT_TRUE(checkJsonLimits(std::string(10, ' '), 10, 3).empty());
  EXPECT_EQ(checkJsonLimits(std::string(11, ' '), 10, 3), "file larger than 10 bytes");
}

}  // namespace
}  // namespace engine
