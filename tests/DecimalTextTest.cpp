#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/DecimalText.h"

namespace {

struct DecimalCase {
    const char* text;
    double value;
    std::size_t consumed;
};

class DecimalPrefix : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalPrefix, ReadsLikeStrtodInTheCLocale) {
    const DecimalCase& c = GetParam();
    std::size_t consumed = 99;
    const double value = ReadDecimalPrefix(c.text, &consumed);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
}

// Values and counts as glibc's strtod gives them for the same texts in the
// "C" locale (checked through ctypes), the header's examples among them.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalPrefix,
    testing::Values(DecimalCase{"16200.0", 16200.0, 7}, DecimalCase{"  12.5abc", 12.5, 6},
                    DecimalCase{"45:15N", 45.0, 2}, DecimalCase{"-1.5e1", -15.0, 6},
                    DecimalCase{"+7", 7.0, 2}, DecimalCase{"12.", 12.0, 3},
                    DecimalCase{".5", 0.5, 2}, DecimalCase{"1e", 1.0, 1},
                    DecimalCase{"1e+x", 1.0, 1}, DecimalCase{"", 0.0, 0},
                    DecimalCase{"abc", 0.0, 0}, DecimalCase{"-", 0.0, 0},
                    DecimalCase{"+-5", 0.0, 0}, DecimalCase{".", 0.0, 0}, DecimalCase{"e5", 0.0, 0},
                    DecimalCase{"0x10", 16.0, 4}, DecimalCase{"0x", 0.0, 1},
                    DecimalCase{"1e-400", 0.0, 6}, DecimalCase{"\t\n 3", 3.0, 4}));

TEST(DecimalPrefixOverflow, GivesInfinityLikeStrtod) {
    EXPECT_EQ(ReadDecimalPrefix("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadDecimalPrefix("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadDecimalPrefix("0.000001e-999"), 0.0);
    EXPECT_TRUE(std::signbit(ReadDecimalPrefix("-1e-999")));
}

TEST(DecimalPrefixOverflow, TakesInfAndNanAsStrtodDoes) {
    EXPECT_EQ(ReadDecimalPrefix("inf"), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(ReadDecimalPrefix("nan")));
}

}  // namespace
